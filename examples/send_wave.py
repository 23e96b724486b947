"""Sends two periods of a sine on output 0 from a float32 numpy array, and is told by the
DataSent event when the output has ended."""

import numpy as np

import kestrix

with kestrix.AnalogIO() as daq:
    daq.IOFunction, daq.IOType = 1, 1  # send a waveform
    daq.ChannelString = "0"
    daq.Rate, daq.NumIterations = 1000, 2  # 1000 updates per second, played twice
    daq.on("DataSent", lambda: print("DataSent:", daq.status))
    wave = (2.5 * np.sin(np.linspace(0, 2 * np.pi, 100, endpoint=False))).astype(np.float32)
    print("Send returned", daq.Send(wave))
    print(f"{daq.Channels['0'].Data.size} samples every {daq.Channels['0'].DeltaT} s")
