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
