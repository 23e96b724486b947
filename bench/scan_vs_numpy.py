#!/usr/bin/python3
"""The completed scan of kx_bench on the scripted driver (buffers, fill, demultiplex,
scale, store) against the same job in numpy from a raw int16 buffer, in numpy's fastest
one-pass form: the results allocated once, then np.multiply(raw[:, c], s, out=out[c])
for every channel (no temporaries; the offset is 0).

Run with Debian's own python3 and python3-numpy:
    /usr/bin/python3 bench/scan_vs_numpy.py [build/default/bench/kx_bench]

Both sides run with fresh pages (every large buffer a new mapping, memory returned to
the system between iterations). Ours runs as kx_bench in a child process, numpy here,
one after the other for every size and repetition, so that the machine's load reaches
both alike; the figure per size is the median over the repetitions of ours / numpy,
each the median of its iterations.
"""

import ctypes
import json
import statistics
import subprocess
import sys
import time

REPETITIONS = 5
ITERATIONS = 9
SIZES = [(k, n) for k in (1, 4, 16, 64) for n in (100_000, 1_000_000, 10_000_000)
         if k * n <= 160_000_000]

try:
    import numpy as np
except ImportError:
    print("skipped: numpy is missing (Debian's /usr/bin/python3 with python3-numpy)")
    sys.exit(0)

LIBC = ctypes.CDLL("libc.so.6")
M_TRIM_THRESHOLD, M_MMAP_THRESHOLD, M_MMAP_MAX = -1, -3, -4


def fresh_pages():
    """The allocator state of kx_bench's fresh pages."""
    LIBC.mallopt(M_MMAP_MAX, 1 << 16)
    LIBC.mallopt(M_MMAP_THRESHOLD, 128 * 1024)
    LIBC.mallopt(M_TRIM_THRESHOLD, 128 * 1024)
    LIBC.malloc_trim(0)


def numpy_ms(k, n):
    # The scripted driver's samples in scan order: element j holds j modulo 32768.
    raw = (np.arange(k * n, dtype=np.int64) % 32768).astype(np.int16).reshape(n, k)
    s = 1.0 / 1000.0
    times = []
    for _ in range(ITERATIONS + 2):
        begin = time.perf_counter()
        volts = np.empty((k, n))
        for c in range(k):
            np.multiply(raw[:, c], s, out=volts[c])
        times.append(time.perf_counter() - begin)
        del volts
        LIBC.malloc_trim(0)
    return statistics.median(times[2:]) * 1e3


def ours_ms(bench, k, n):
    name = f"BM_Scan/board:0/channels:{k}/samples:{n}/"
    out = subprocess.run([bench, f"--benchmark_filter=^{name}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["benchmarks"][0]["job_ms"]


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/default/bench/kx_bench"
    fresh_pages()
    print(f"numpy {np.__version__}; ratio = ours / numpy (below 1: ours faster)")
    print(f"{'channels':>8} {'samples':>10} {'ours ms':>9} {'numpy ms':>9} {'ratio':>6}")
    for k, n in SIZES:
        ours, theirs, ratios = [], [], []
        for _ in range(REPETITIONS):
            a = ours_ms(bench, k, n)
            b = numpy_ms(k, n)
            ours.append(a)
            theirs.append(b)
            ratios.append(a / b)
        print(f"{k:>8} {n:>10} {statistics.median(ours):>9.2f} "
              f"{statistics.median(theirs):>9.2f} {statistics.median(ratios):>6.2f}")


if __name__ == "__main__":
    main()
