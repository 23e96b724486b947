"""`kestrix record` on a board in virtual time, whole process, against yardsticks.

Each format's recording of CHANNELS x SAMPLES (per channel) from bench/record/board.json
runs beside its yardstick in one run, REPEAT times in turn, each a fresh process writing
a fresh file on the same disk (OUT_DIR):
  .csv  against record_anchor csv: the same recording formatted with std::to_chars
  .h5   against record_anchor raw: the same recording's float64 bytes with write(2)
  .sr   its memory only (sigrok sessions have no yardstick here)
It prints the medians of wall time and peak resident memory (wait4), the ratio of the
medians of each pair, and then the peak memory of a recording ten times shorter, to show
that memory does not grow with the length.

  /usr/bin/python3 bench/record.py BUILD_DIR [CHANNELS SAMPLES REPEAT OUT_DIR]
"""
import os
import statistics
import sys

from timing import run_process

build = sys.argv[1]
channels, samples, repeat = (int(a) for a in (sys.argv[2:5] or ["16", "10000000", "5"]))
out = sys.argv[5] if len(sys.argv) > 5 else "/tmp/kx-record"
rate = 1600000
here = os.path.dirname(os.path.abspath(__file__))
driver = "sim:" + os.path.join(here, "record", "board.json")
os.makedirs(out, exist_ok=True)


def measure(argv, file):
    """Wall seconds and peak resident MiB of one process writing a fresh FILE."""
    if os.path.exists(file):
        os.remove(file)
    wall, rss = run_process(argv)
    size = os.path.getsize(file)
    os.remove(file)
    return wall, rss, size


def record(suffix, n):
    file = os.path.join(out, "kestrix" + suffix)
    return [os.path.join(build, "kestrix"), "record", "--driver", driver, "--set",
            f"ChannelString=0:{channels - 1}", "--set", f"Rate={rate}", "--samples", str(n),
            "--output", file], file


def anchor(kind, n):
    file = os.path.join(out, "anchor." + kind)
    return [os.path.join(build, "bench", "record_anchor"), driver, str(channels), str(n),
            str(rate), kind, file], file


pairs = [(".csv", "csv"), (".h5", "raw"), (".sr", None)]
print(f"{channels} channels x {samples} samples per channel, {repeat} runs of each, "
      f"files in {out}")
for suffix, kind in pairs:
    ours, yard = [], []
    for _ in range(repeat):
        ours.append(measure(*record(suffix, samples)))
        if kind:
            yard.append(measure(*anchor(kind, samples)))
    wall = statistics.median(w for w, _, _ in ours)
    rss = statistics.median(r for _, r, _ in ours)
    line = (f"  {suffix:4} wall {wall:7.3f} s, peak {rss:6.1f} MiB, "
            f"file {ours[0][2] / 2**20:8.1f} MiB")
    if kind:
        yard_wall = statistics.median(w for w, _, _ in yard)
        line += (f"; yardstick ({kind}) {yard_wall:7.3f} s, {yard[0][2] / 2**20:8.1f} MiB; "
                 f"ratio {wall / yard_wall:.2f}")
    short = measure(*record(suffix, max(1, samples // 10)))
    line += f"; peak at a tenth of the length {short[1]:.1f} MiB"
    print(line, flush=True)
