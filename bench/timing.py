"""The timing the benchmark scripts share: a whole process's wall time and peak memory,
and a job paired with its yardstick in one run (alternating order, median of the ratios),
as docs/performance.md measures every figure."""
import os
import statistics
import sys
import time


def run_process(argv):
    """Wall seconds and peak resident MiB of one process, its output discarded; exits
    the script when the process fails."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.dup2(null, 2)
        os.execv(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed")
    return wall, usage.ru_maxrss / 1024


class Paired:
    """The times of a job and of its yardstick, taken in the same iterations, and the
    ratio of each iteration's pair."""

    def __init__(self, job, yardstick, ratios):
        self.job, self.yardstick, self.ratios = job, yardstick, ratios

    @property
    def ratio(self):
        return statistics.median(self.ratios)

    def line(self, unit=1e3, name="ms"):
        """The medians of both sides, the median ratio and the best one."""
        return (f"{statistics.median(self.job) * unit:8.3f} {name} against "
                f"{statistics.median(self.yardstick) * unit:8.3f} {name}: ratio "
                f"{self.ratio:.2f} (best {min(self.ratios):.2f})")


def paired(job, yardstick, iterations):
    """Runs `job` and `yardstick` (each returns the seconds it measured) once each per
    iteration, the one that goes first alternating, so that the machine's load reaches
    both alike."""
    jobs, yards, ratios = [], [], []
    for i in range(iterations):
        if i % 2 == 0:
            a = job()
            b = yardstick()
        else:
            b = yardstick()
            a = job()
        jobs.append(a)
        yards.append(b)
        ratios.append(a / b)
    return Paired(jobs, yards, ratios)
