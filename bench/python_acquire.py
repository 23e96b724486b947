#!/usr/bin/python3
"""An acquisition through the Python module against the same acquisition through the C++
SDK, on the same driver, side by side in one run.

    /usr/bin/python3 bench/python_acquire.py [BUILD_DIR]

Each case sets up one kestrix.AnalogIO here and one kestrix::Control in a child process
(bench/python_acquire/cpp_side.cpp, built as BUILD_DIR/bench/python_acquire_cpp) with the
same settings; both keep their control for the ITERATIONS pairs of a repetition, and
each of the REPETITIONS starts both afresh. Every iteration times one
acquisition on each side, in alternating order: here, from the call of Acquire() until
the channels' samples are in hand as the module hands them back (each record's Data, a
numpy view), or, in the second figure, as one 2-D array (read(), one copy); in the child,
from run() until its channels' views are in hand. The figure is the median of the
per-iteration ratios Python / C++ of each repetition, and then the median over the
repetitions; the spread of the repetitions' ratios is printed beside it.
"""
import os
import pathlib
import statistics
import subprocess
import sys
import time

from timing import paired

REPETITIONS = 5
ITERATIONS = 15
WARM_UP = 3
RATE = 100_000
HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
# The simulated board in virtual time: the tests' board, which converts 100 samples per
# check (a thousand polls for 10^5 samples), and the same board converting the whole scan
# at its first check. (The scripted driver answers no device query unless a test scripts
# it, so no host runs an acquisition on it as it is.)
DRIVERS = {"100/check": f"sim:{ROOT / 'tests' / 'cli' / 'virtual.json'}",
           "one check": f"sim:{HERE / 'python_acquire' / 'one_check.json'}"}
CASES = [(board, k, 100_000 // k) for board in DRIVERS for k in (1, 16)]


def channel_string(channels):
    return "0" if channels == 1 else f"0:{channels - 1}"


class CppSide:
    """The child process's control: one acquisition per request."""

    def __init__(self, build, driver, channels, samples):
        program = os.path.join(build, "bench", "python_acquire_cpp")
        self.child = subprocess.Popen([program, driver, channel_string(channels), str(samples),
                                       str(RATE)],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def __call__(self):
        self.child.stdin.write("run\n")
        self.child.stdin.flush()
        ns = int(self.child.stdout.readline())
        if ns < 0:
            sys.exit("the C++ side's run was not good")
        return ns * 1e-9

    def close(self):
        self.child.stdin.close()
        self.child.wait()


def python_side(kestrix, driver, channels, samples, hand_back):
    daq = kestrix.AnalogIO(driver)
    daq.ChannelString = channel_string(channels)
    daq.IOType, daq.NumSamples, daq.Rate = 1, samples, RATE

    def run():
        begin = time.perf_counter()
        daq.Acquire()
        data = hand_back(daq)
        seconds = time.perf_counter() - begin
        if len(data) != channels or data[0].shape != (samples,):
            sys.exit("the Python side's data has another shape")
        return seconds

    return daq, run


def views(daq):
    records = daq.Channels
    return [records[key].Data for key in records]


def two_d(daq):
    return daq.read()


def repetition(kestrix, build, driver, channels, samples, hand_back):
    cpp = CppSide(build, driver, channels, samples)
    daq, py = python_side(kestrix, driver, channels, samples, hand_back)
    for _ in range(WARM_UP):
        cpp()
        py()
    result = paired(py, cpp, ITERATIONS)
    daq.release()
    cpp.close()
    return result


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "default")
    sys.path.insert(0, os.path.join(build, "python"))
    import kestrix

    print(f"Python / C++: medians of {REPETITIONS} repetitions of {ITERATIONS} pairs, "
          "alternating order")
    for board, channels, samples in CASES:
        for name, hand_back in (("Data views", views), ("read()", two_d)):
            reps = [repetition(kestrix, build, DRIVERS[board], channels, samples, hand_back)
                    for _ in range(REPETITIONS)]
            ratios = [r.ratio for r in reps]
            py = statistics.median(statistics.median(r.job) for r in reps) * 1e3
            cpp = statistics.median(statistics.median(r.yardstick) for r in reps) * 1e3
            print(f"{board:>9} {channels:>2} x {samples:>6} {name:>10}: {py:6.3f} ms against "
                  f"{cpp:6.3f} ms, ratio {statistics.median(ratios):.2f} "
                  f"({min(ratios):.2f} to {max(ratios):.2f})", flush=True)

if __name__ == "__main__":
    main()
