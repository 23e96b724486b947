"""Waiting: other threads run while the control yields, and Ctrl-C ends a wait through
the host-side stop."""

import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

from conftest import NO_TRIGGER, waveform

kestrix = pytest.importorskip("kestrix")

# Starts an operation that would last far longer than the test; tells when Ctrl-C came
# through, what the status line then said, and whether the board then acquires as usual.
CHILD = textwrap.dedent("""
    import sys, time, kestrix
    daq = kestrix.AnalogIO(sys.argv[1])
    daq.ChannelString, daq.IOType, daq.NumSamples, daq.Rate = "0", 1, 100, 1000
    for setting in sys.argv[2:]:
        name, value = setting.split("=")
        setattr(daq, name, int(value))
    print("waiting", flush=True)
    try:
        daq.Send([0.5] * 1000) if daq.IOFunction == 1 else daq.Acquire()
        print("not interrupted", daq.status, flush=True)
    except KeyboardInterrupt:
        print("interrupted", time.monotonic(), daq.status, sep="|", flush=True)
    daq.IOFunction, daq.WaitForTrigger, daq.NumSamples, daq.Rate = 0, 0, 100, 1000
    print("after", daq.Acquire(), daq.status, daq.Channels["0"].Data.size, sep="|", flush=True)
""")


@pytest.mark.parametrize("driver, settings", [
    # A digital trigger on PFI0, which stays at 0 V.
    (f"sim:{NO_TRIGGER}", ["WaitForTrigger=1"]),
    # 100 s of samples, in real time.
    ("sim", ["NumSamples=100000"]),
    # A generation of 1 s repeated 10 000 times, in real time.
    ("sim", ["IOFunction=1", "NumIterations=10000"]),
], ids=["trigger wait", "acquisition", "generation"])
def test_ctrl_c_ends_the_operation_and_the_board_is_cleared(driver, settings):
    child = subprocess.Popen([sys.executable, "-c", CHILD, driver, *settings],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "waiting\n"
        time.sleep(0.5)  # well inside the operation, even on a busy machine
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=10)
    finally:
        child.kill()
    lines = out.splitlines()
    assert lines and lines[0].startswith("interrupted|"), (out, err)
    _, at, said = lines[0].split("|")
    assert float(at) - sent < 0.1
    assert said == "Data transfer aborted"
    assert lines[1] == "after|0|Data transfer sucessful|100"
    assert child.returncode == 0


def test_other_threads_run_while_the_control_waits():
    # The built-in boards in real time: 1000 samples at 1000 per second take 1 s.
    with kestrix.AnalogIO("sim") as daq:
        waveform(daq, channels="0", samples=1000, rate=1000)
        counted = 0
        running = True

        def count():
            nonlocal counted
            while running:
                counted += 1

        counter = threading.Thread(target=count)
        counter.start()
        start = time.monotonic()
        daq.Acquire()
        waited = time.monotonic() - start
        running = False
        counter.join()
    assert waited >= 0.9
    # With the lock held for the wait, the counter could not move at all; here it gets
    # nearly all of the second.
    assert counted > 100_000


# Each would run far longer than its timeout: a trigger that never comes in virtual time,
# an acquisition and a generation of 100 s in real time.
@pytest.mark.parametrize("driver, settings", [
    (f"sim:{NO_TRIGGER}", {"WaitForTrigger": 1}),
    ("sim", {"NumSamples": 100_000, "Rate": 1000}),
    ("sim", {"IOFunction": 1, "NumIterations": 100, "Rate": 1000}),
], ids=["trigger wait", "acquisition", "generation"])
def test_a_timeout_stops_the_run_and_the_control_stays_usable(driver, settings):
    with kestrix.AnalogIO(driver) as daq:
        waveform(daq, channels="0", samples=100, rate=1000)
        for name, value in settings.items():
            setattr(daq, name, value)
        started = time.monotonic()
        with pytest.raises(TimeoutError, match=r"did not end within 0\.2 s: it was stopped"):
            if daq.IOFunction == 1:
                daq.Send([0.5] * 1000, timeout=0.2)
            else:
                daq.Acquire(timeout=0.2)
        assert time.monotonic() - started < 5
        assert daq.status == "Data transfer aborted"
        daq.IOFunction, daq.WaitForTrigger, daq.NumSamples = 0, 0, 100
        assert daq.Acquire(timeout=5) == 0 and daq.status == "Data transfer sucessful"


@pytest.mark.parametrize("timeout", [-1, float("nan")])
def test_a_timeout_is_seconds(daq, timeout):
    with pytest.raises(ValueError, match="a timeout is a number of seconds"):
        daq.Acquire(timeout=timeout)


def test_progress_tells_the_conversions_at_most_about_20_times_a_second():
    # 1000 conversions in 1 s, in real time.
    with kestrix.AnalogIO("sim") as daq:
        waveform(daq, channels="0", samples=1000, rate=1000)
        told = []

        @daq.on("Progress")
        def progress(done, total):
            told.append((time.monotonic(), done, total))

        assert progress is not None  # the decorator hands the function back
        daq.Acquire()
    assert 5 <= len(told) <= 22
    assert [t for _, _, t in told] == [1000] * len(told)
    done = [d for _, d, _ in told]
    assert done == sorted(done) and done[-1] == 1000
    gaps = [b[0] - a[0] for a, b in zip(told, told[1:-1])]  # the last comes with the end
    assert min(gaps) >= 0.045


def test_progress_of_a_generation_counts_its_points(daq):
    daq.IOFunction, daq.ChannelString, daq.NumIterations, daq.Rate = 1, "0", 3, 1000
    told = []
    daq.on("Progress", lambda done, total: told.append((done, total)))
    daq.Send([0.0, 1.0, 2.0, 3.0])
    assert told and told[-1] == (12, 12)


def test_an_exception_in_a_progress_callback_stops_the_run():
    with kestrix.AnalogIO("sim") as daq:
        waveform(daq, channels="0", samples=100_000, rate=1000)

        @daq.on("Progress")
        def failing(done, total):
            raise ZeroDivisionError("the callback's own fault")

        with pytest.raises(ZeroDivisionError):
            daq.Acquire()
        assert daq.status == "Data transfer aborted"
