"""Waits for the analog trigger on the first channel (rising through 1 V), then acquires
a block of two channels; the DataAcquired callback summarises it. Ctrl-C stops the wait
(KeyboardInterrupt), and the board is cleared."""

import kestrix

with kestrix.AnalogIO() as daq:
    daq.ChannelString = "0:1"
    daq.IOType, daq.NumSamples, daq.Rate = 1, 500, 20000
    daq.WaitForTrigger, daq.TriggerType, daq.TriggerSource = 1, 1, 1  # analog, first channel
    daq.TriggerEdge, daq.TriggerLevel = 0, 1.0  # rising through 1 V

    def summary() -> None:
        first = daq.Channels["0"].Data
        print(f"triggered: {first.size} samples, first {first[0]:.3f} V, mean {first.mean():.3f} V")

    daq.on("DataAcquired", summary)
    try:
        daq.Acquire()
    except KeyboardInterrupt:
        print("stopped:", daq.status)
