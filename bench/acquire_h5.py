"""The peak memory of `kestrix acquire` writing a large waveform of noise to HDF5, against
the raw buffer plus the results (2 + 8 bytes per sample): the file is written in chunks
straight to its temporary beside the target, so the peak is the run's buffers and little
more. Noise is the hardest case for the writer's compression, which then holds the most.

  /usr/bin/python3 bench/acquire_h5.py BUILD_DIR [CHANNELS SAMPLES REPEAT OUT_DIR]

CHANNELS is at most 8, the noise inputs of bench/acquire_h5/noise.json. Each run is a
fresh process writing a fresh file; the script prints the median and the least of the
peak resident memory and of the wall time, and the peak against raw + results.
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from timing import run_process  # noqa: E402

build = sys.argv[1]
channels, samples, repeat = (int(a) for a in (sys.argv[2:5] or ["8", "2000000", "5"]))
out = sys.argv[5] if len(sys.argv) > 5 else "/tmp/kx-acquire-h5"
here = os.path.dirname(os.path.abspath(__file__))
driver = "sim:" + os.path.join(here, "acquire_h5", "noise.json")
os.makedirs(out, exist_ok=True)
target = os.path.join(out, "run.h5")
argv = [os.path.join(build, "kestrix"), "acquire", "--driver", driver, "--set", "IOType=1",
        "--set", f"ChannelString=0:{channels - 1}", "--set", f"NumSamples={samples}",
        "--set", "Rate=100000", "--output", target]

runs = []
for _ in range(repeat):
    if os.path.exists(target):
        os.remove(target)
    runs.append(run_process(argv))
walls, peaks = zip(*runs)
raw_and_results = channels * samples * (2 + 8) / 2**20
print(f"{channels} x {samples} of noise to HDF5 ({os.path.getsize(target) / 2**20:.1f} MiB), "
      f"{repeat} runs; raw + results {raw_and_results:.1f} MiB")
print(f"  wall median {statistics.median(walls):.3f} s (min {min(walls):.3f}); peak memory "
      f"median {statistics.median(peaks):.1f} MiB (min {min(peaks):.1f})")
print(f"  peak memory / (raw + results): {statistics.median(peaks) / raw_and_results:.3f}")
