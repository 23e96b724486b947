"""What reading an acquisition costs in Python, against the acquisition itself.

    PYTHONPATH=build/default/python /usr/bin/python3 bench/python_read.py

16 channels x 1 000 000 samples on the simulated board in virtual time (the acquisition's
time is then the control's and the board's own work, without waiting for the samples):
reading every channel's Data (views, no copy), daq.read() (the 2-D form), and one memcpy
of the same bytes for comparison.
"""

import json
import pathlib
import tempfile
import time

import numpy as np

import kestrix

CHANNELS, SAMPLES, REPEATS = 16, 1_000_000, 5


def best(f, repeats=REPEATS):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    config = {"clock": "virtual", "samplesPerCheck": CHANNELS * SAMPLES,
              "boards": [{"device": 1, "type": 206,
                          "inputs": [{"channel": c, "signal": "sine", "amplitude": 5,
                                      "frequency": 10 + c} for c in range(CHANNELS)]}]}
    with tempfile.TemporaryDirectory() as temp:
        path = pathlib.Path(temp) / "board.json"
        path.write_text(json.dumps(config))
        with kestrix.AnalogIO(f"sim:{path}") as daq:
            daq.ChannelString = f"0:{CHANNELS - 1}"
            daq.IOType, daq.NumSamples, daq.Rate = 1, SAMPLES, 1_000_000
            acquire = best(daq.Acquire, 3)
            keys = list(daq.Channels)
            views = best(lambda: [daq.Channels[k].Data for k in keys])
            two_d = best(daq.read)
            result = daq.read()
            target = np.empty_like(result)
            memcpy = best(lambda: np.copyto(target, result))
    real_time = CHANNELS * SAMPLES / 1_000_000
    print(f"acquisition, {CHANNELS} x {SAMPLES} samples (virtual time): {acquire * 1e3:9.2f} ms "
          f"(in real time at 1 MS/s: {real_time:.0f} s)")
    print(f"all {CHANNELS} Data views:                       {views * 1e6:9.2f} us "
          f"= {100 * views / acquire:.4f} % of the acquisition")
    print(f"daq.read() 2-D, {result.nbytes / 2**20:.0f} MiB:                   {two_d * 1e3:9.2f} ms "
          f"= {two_d / memcpy:.2f} x one memcpy ({memcpy * 1e3:.2f} ms)")


if __name__ == "__main__":
    main()
