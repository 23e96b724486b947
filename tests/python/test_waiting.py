"""Waiting: other threads run while the control yields, and Ctrl-C ends a wait through
the host-side stop."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

from conftest import NO_TRIGGER, waveform

kestrix = pytest.importorskip("kestrix")

# Waits for a digital trigger on PFI0, which stays at 0 V; tells when Ctrl-C came through
# and whether the board then acquires as usual.
CHILD = textwrap.dedent("""
    import sys, time, kestrix
    daq = kestrix.AnalogIO("sim:" + sys.argv[1])
    daq.ChannelString, daq.IOType, daq.NumSamples, daq.Rate = "0", 1, 100, 1000
    daq.WaitForTrigger = 1
    print("waiting", flush=True)
    try:
        daq.Acquire()
        print("not interrupted", flush=True)
    except KeyboardInterrupt:
        print("interrupted", time.monotonic(), daq.status, sep="|", flush=True)
    daq.WaitForTrigger = 0
    print("after", daq.Acquire(), daq.status, daq.Channels["0"].Data.size, sep="|", flush=True)
""")


def test_ctrl_c_ends_a_trigger_wait_and_the_board_is_cleared():
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(NO_TRIGGER)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             env=os.environ.copy())
    try:
        assert child.stdout.readline() == "waiting\n"
        time.sleep(0.3)  # well inside the wait
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=10)
    finally:
        child.kill()
    lines = out.splitlines()
    assert lines[0].startswith("interrupted|"), (out, err)
    _, at, status = lines[0].split("|")
    assert float(at) - sent < 0.1
    assert status == "Data transfer aborted"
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
