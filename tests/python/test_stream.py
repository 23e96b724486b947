"""Streaming a recording: the blocks of the one recorder as numpy arrays, equal to a block
acquisition of the same board, ended by their limit, by the program letting go, by a
failed call or by a stop, and the control ready for the next run after each."""

import json
import signal
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest

from conftest import VIRTUAL, VIRTUAL_SIM

kestrix = pytest.importorskip("kestrix")


def control(driver=VIRTUAL_SIM, channels="0:3", rate=10000):
    daq = kestrix.AnalogIO(driver)
    daq.ChannelString, daq.Rate = channels, rate
    return daq


def acquired(channels, rate, samples):
    """A block acquisition of a fresh virtual-time board: volts and times."""
    with control(channels=channels, rate=rate) as daq:
        daq.IOType, daq.NumSamples = 1, samples
        daq.Acquire()
        return daq.read(), daq.times()


@pytest.mark.parametrize("channels, rate, limit, samples", [
    ("0:3", 10000, {"samples": 5000}, 5000),
    # The last block is cut at the limit, inside a half.
    ("0", 1000, {"samples": 1111}, 1111),
    # 0.5 s at 10 kS/s over four channels: 1250 samples each.
    ("0:3", 10000, {"duration": 0.5}, 1250),
    ("2,0", 8000, {"duration": 0.3}, 1200),
])
def test_the_blocks_are_a_block_acquisition_sample_for_sample(channels, rate, limit, samples):
    with control(channels=channels, rate=rate) as daq:
        blocks = list(daq.stream(**limit))
        assert daq.verdict == "good" and daq.status == "Data transfer sucessful"
    assert [b.first for b in blocks] == list(np.cumsum([0] + [b.volts.shape[1] for b in blocks[:-1]]))
    volts, times = acquired(channels, rate, samples)
    assert np.array_equal(np.concatenate([b.volts for b in blocks], axis=1), volts)
    assert np.array_equal(np.concatenate([b.times() for b in blocks], axis=1), times)


def test_a_block_is_a_read_only_copy_that_outlives_the_next():
    with control() as daq:
        stream = daq.stream(samples=5000)
        first = next(stream)
        kept = first.volts.copy()
        second = next(stream)
        assert first.volts.dtype == np.float64 and first.volts.shape == (4, 625)
        assert not np.shares_memory(first.volts, second.volts)
        with pytest.raises(ValueError):
            first.volts[0, 0] = 1.0
        list(stream)
        assert np.array_equal(first.volts, kept)


def break_out(stream):
    for _ in stream:
        break


def close_after_a_block(stream):
    next(stream)
    stream.close()


def never_read(stream):
    pass


@pytest.mark.parametrize("leave", [break_out, close_after_a_block, never_read])
def test_a_stream_let_go_early_stops_and_the_control_runs_again(leave):
    with control() as daq:
        leave(daq.stream(duration=3600))
        assert daq.status == "Data transfer aborted" and daq.verdict.startswith("stopped")
        # The board was cleared: the next stream starts its ring and runs to its end.
        assert sum(b.volts.shape[1] for b in daq.stream(samples=2000)) == 2000
        assert daq.verdict == "good"
        daq.IOType, daq.NumSamples = 1, 100
        assert daq.Acquire() == 0 and daq.read().shape == (4, 100)


def test_a_run_is_refused_while_a_stream_lives_and_a_limit_is_asked_at_the_call():
    with control() as daq:
        with pytest.raises(ValueError, match="give one of them"):
            daq.stream()
        stream = daq.stream(duration=3600)
        next(stream)
        with pytest.raises(kestrix.Error, match="An operation is in progress"):
            daq.Acquire()
        stream.close()
        assert daq.Acquire() == 0


@pytest.mark.parametrize("operation, after", [
    ("DAQ_Ring_Check", 40),
    ("DAQ_Ring_Transfer", 3),
    ("DAQ_VScale", 9),
])
def test_a_failed_ring_call_raises_driver_error_after_the_blocks_before_it(
        tmp_path, operation, after):
    config = json.loads(VIRTUAL.read_text())
    config["faults"] = [{"operation": operation, "status": -10999, "after": after}]
    board = tmp_path / "board.json"
    board.write_text(json.dumps(config))
    with control(f"sim:{board}") as daq:
        taken = []
        with pytest.raises(kestrix.DriverError) as raised:
            for block in daq.stream(samples=10**7):
                taken.append(block)
        assert raised.value.call == operation and raised.value.status == -10999
        kept = sum(b.volts.shape[1] for b in taken)
        assert 0 < kept < 10**7
        assert daq.verdict.startswith(f"{operation} failed with status -10999: {kept} samples")
        assert daq.status != "Data transfer sucessful"


def release_from_another_thread(daq):
    timer = threading.Timer(0.2, daq.release)
    timer.start()
    return timer


def release_between_blocks(daq):
    daq.release()
    return None


@pytest.mark.parametrize("stop", [release_from_another_thread, release_between_blocks])
def test_a_stop_from_elsewhere_raises_stopped_and_releases(stop):
    with control("sim", channels="0", rate=1000) as daq:
        stream = daq.stream(duration=100)
        next(stream)
        timer = stop(daq)
        with pytest.raises(kestrix.Stopped):
            list(stream)
        if timer:
            timer.join()
        assert daq.released


# Streams far longer than the test in real time; tells when Ctrl-C came through, what the
# status line then said, and whether the board then acquires as usual.
CHILD = textwrap.dedent("""
    import time, kestrix
    daq = kestrix.AnalogIO("sim")
    daq.ChannelString, daq.Rate = "0", 1000
    print("streaming", flush=True)
    try:
        for block in daq.stream(duration=100):
            pass
    except KeyboardInterrupt:
        print("interrupted", time.monotonic(), daq.status, sep="|", flush=True)
    daq.IOType, daq.NumSamples = 1, 100
    print("after", daq.Acquire(), daq.status, daq.read().shape[1], sep="|", flush=True)
""")


def test_ctrl_c_ends_the_stream_and_the_board_is_cleared():
    child = subprocess.Popen([sys.executable, "-c", CHILD], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "streaming\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=10)
    finally:
        child.kill()
    lines = out.splitlines()
    assert len(lines) == 2 and lines[0].startswith("interrupted|"), (out, err)
    assert lines[0].split("|")[2] == "Data transfer aborted"
    assert lines[1] == "after|0|Data transfer sucessful|100"
