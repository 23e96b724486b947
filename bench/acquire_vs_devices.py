#!/usr/bin/python3
"""`kestrix acquire` of 1 000 samples on a virtual-time board against `kestrix devices`,
the same program's cheapest command, as whole processes.

    /usr/bin/python3 bench/acquire_vs_devices.py [build/default/kestrix]

Both run on the tests' virtual-time board (tests/cli/virtual.json, 100 samples per
check), one after the other for every repetition (A B A B), so that the machine's load
reaches both alike. The figure is the median over the repetitions of acquire / devices;
the medians of each and the spread of the ratios are printed beside it.
"""

import os
import pathlib
import statistics
import subprocess
import sys
import time

REPETITIONS = 31
ROOT = pathlib.Path(__file__).resolve().parent.parent
CONFIG = ROOT / "tests" / "cli" / "virtual.json"
DRIVER = ["--driver", f"sim:{CONFIG}"]
ACQUIRE = ["acquire", *DRIVER, "--set", "IOType=1", "--set", "ChannelString=0", "--set",
           "NumSamples=1000", "--set", "Rate=1000"]
DEVICES = ["devices", *DRIVER]


def seconds(program, args, env):
    begin = time.perf_counter()
    subprocess.run([program, *args], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - begin


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "default" / "kestrix")
    env = dict(os.environ)
    seconds(program, ACQUIRE, env)
    seconds(program, DEVICES, env)
    acquire, devices, ratios = [], [], []
    for _ in range(REPETITIONS):
        a = seconds(program, ACQUIRE, env)
        d = seconds(program, DEVICES, env)
        acquire.append(a)
        devices.append(d)
        ratios.append(a / d)
    print(f"acquire of 1000 virtual-time samples: {statistics.median(acquire) * 1e3:.2f} ms; "
          f"devices: {statistics.median(devices) * 1e3:.2f} ms (medians of {REPETITIONS})")
    print(f"ratio acquire / devices: median {statistics.median(ratios):.2f} "
          f"(min {min(ratios):.2f}, max {max(ratios):.2f})")


if __name__ == "__main__":
    main()
