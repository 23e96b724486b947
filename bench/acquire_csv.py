"""`kestrix acquire` of a large waveform to a CSV file, whole process, against a yardstick.

The yardstick (bench/acquire_csv/anchor.cpp, built as build/.../bench/acquire_csv_anchor)
runs the same acquisition on the same simulated board and formats the table with
std::to_chars straight from the records' arrays in 1 MB writes. The two run in turn,
REPEAT times each, each a fresh process writing a fresh file; the script checks once
that both wrote the same bytes, and prints medians and minimums of the wall time and of
the peak resident memory (from wait4), with the ratios, and the memory against the raw
buffer plus the results (2 + 8 bytes per sample).

  /usr/bin/python3 bench/acquire_csv.py BUILD_DIR [CHANNELS SAMPLES REPEAT OUT_DIR]
"""
import filecmp
import os
import statistics
import sys

from timing import run_process

build = sys.argv[1]
channels, samples, repeat = (int(a) for a in (sys.argv[2:5] or ["16", "1000000", "5"]))
out = sys.argv[5] if len(sys.argv) > 5 else "/tmp/kx-acquire-csv"
rate = 100000
here = os.path.dirname(os.path.abspath(__file__))
driver = "sim:" + os.path.join(here, "acquire_csv", "board.json")
os.makedirs(out, exist_ok=True)


ours_file, anchor_file = os.path.join(out, "kestrix.csv"), os.path.join(out, "anchor.csv")
ours = [os.path.join(build, "kestrix"), "acquire", "--driver", driver, "--set", "IOType=1",
        "--set", f"ChannelString=0:{channels - 1}", "--set", f"NumSamples={samples}",
        "--set", f"Rate={rate}", "--csv", ours_file]
anchor = [os.path.join(build, "bench", "acquire_csv_anchor"), driver, str(channels),
          str(samples), str(rate), anchor_file]
results = {"kestrix": [], "anchor": []}
for _ in range(repeat):
    for name, argv, file in (("kestrix", ours, ours_file), ("anchor", anchor, anchor_file)):
        if os.path.exists(file):
            os.remove(file)
        results[name].append(run_process(argv))
if not filecmp.cmp(ours_file, anchor_file, shallow=False):
    sys.exit("kestrix and the yardstick wrote different bytes")

raw_and_results = channels * samples * (2 + 8) / 2**20
print(f"{channels} x {samples} to CSV ({os.path.getsize(ours_file) / 2**20:.1f} MiB), "
      f"{repeat} runs each; raw + results {raw_and_results:.1f} MiB")
for name in results:
    walls, rss = zip(*results[name])
    print(f"  {name:8} wall median {statistics.median(walls):6.3f} s (min {min(walls):.3f})"
          f"  peak memory median {statistics.median(rss):7.1f} MiB (min {min(rss):.1f})")
ratio = [a[0] / b[0] for a, b in zip(results["kestrix"], results["anchor"])]
print(f"  wall time kestrix / yardstick: median {statistics.median(ratio):.2f} "
      f"(min {min(ratio):.2f}, max {max(ratio):.2f})")
peak = statistics.median(r for _, r in results["kestrix"])
print(f"  peak memory kestrix / (raw + results): {peak / raw_and_results:.2f}")
