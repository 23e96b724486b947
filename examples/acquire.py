import kestrix

with kestrix.AnalogIO() as daq:  # the driver library: the simulated board unless set up
    daq.ChannelString = "0:3"
    daq.IOType, daq.NumSamples, daq.Rate = 1, 1000, 10000  # a waveform, 1000 per channel
    daq.Acquire()
    data, times = daq.read(), daq.times()  # channels x samples, and when each was taken
    print(daq, daq.status, data.shape, sep="\n")
    for row, key in enumerate(daq.Channels):
        print(f"ch{key}: peak {data[row].max():.3f} V at {times[row, data[row].argmax()]:.4f} s")
