"""One verdict: a run that failed, was refused or was stopped is never returned as good.
Each scenario against the module: the exception, the control still usable, the data of a
failed run still readable but never written or dated as an acquisition."""

import json
import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

from conftest import ROOT, VIRTUAL, VIRTUAL_SIM, waveform

kestrix = pytest.importorskip("kestrix")

FAULT = -10999  # the simulated board's "Error status of the board"


def board_with(tmp_path, fault=None, **board):
    """The virtual board of the other tests, with one fault, or another board type."""
    config = json.loads(VIRTUAL.read_text())
    config["boards"][0].update(board)
    if fault:
        config["faults"] = [fault]
    path = tmp_path / "board.json"
    path.write_text(json.dumps(config))
    return f"sim:{path}"


def fault(operation, after=0):
    return {"operation": operation, "status": FAULT, "after": after}


# (the fault, the settings of the run): one driver call of each path fails.
@pytest.mark.parametrize("failing, settings", [
    (fault("DAQ_Start"), {"ChannelString": "0"}),
    (fault("DAQ_Check", after=2), {"ChannelString": "0"}),
    (fault("DAQ_VScale"), {"ChannelString": "0"}),
    (fault("SCAN_Setup"), {}),
    (fault("SCAN_Start"), {}),
    (fault("DAQ_Check", after=2), {}),
    (fault("SCAN_Demux"), {}),
    (fault("DAQ_VScale", after=3), {}),
    (fault("AI_VRead", after=1), {"IOType": 0}),
], ids=lambda v: v["operation"] if isinstance(v, dict) and "operation" in v else "")
def test_a_failed_board_call_raises_driver_error(tmp_path, failing, settings):
    with kestrix.AnalogIO(board_with(tmp_path, failing)) as daq:
        waveform(daq)
        for name, value in settings.items():
            setattr(daq, name, value)
        with pytest.raises(kestrix.DriverError) as raised:
            daq.Acquire()
        e = raised.value
        assert isinstance(e, kestrix.Error)
        assert (e.call, e.status, e.number) == (failing["operation"], FAULT, FAULT)
        assert e.message == "Error status of the board"
        assert str(e).startswith(f"{failing['operation']} failed with status {FAULT}")
        assert daq.verdict == str(e) and daq.started is None
        assert daq.read().shape[0] == len(daq.Channels)  # there for a post-mortem
        with pytest.raises(ValueError, match=r"the last run is not good \(.*\): it is no acq"):
            daq.write(tmp_path / "run.csv")
        assert not (tmp_path / "run.csv").exists()


@pytest.mark.parametrize("failing", [fault("WFM_Load"), fault("WFM_Check")],
                         ids=lambda f: f["operation"])
def test_a_failed_generation_raises_driver_error(tmp_path, failing):
    with kestrix.AnalogIO(board_with(tmp_path, failing)) as daq:
        daq.IOFunction, daq.IOType, daq.ChannelString, daq.Rate = 1, 1, "0", 1000
        with pytest.raises(kestrix.DriverError) as raised:
            daq.Send([0.0, 1.0, 2.0])
        assert raised.value.call == failing["operation"]


def test_an_operation_the_board_cannot_do_is_refused_before_any_driver_call(tmp_path):
    # A PC-LPM-16 says it supports output but has no output channel.
    with kestrix.AnalogIO(board_with(tmp_path, type=13, inputs=[])) as daq:
        daq.IOFunction, daq.ChannelString = 1, "0"
        with pytest.raises(kestrix.Error, match="has no analog outputs: it cannot send") as raised:
            daq.Send([1.0])
        assert isinstance(raised.value, ValueError) and daq.verdict is None


def test_a_new_control_is_restored_from_an_empty_document():
    with kestrix.AnalogIO(VIRTUAL_SIM) as daq:
        assert (daq.ActiveDevice, daq.ChannelString) == (1, "0")
        assert daq.Rate > 0 and daq.NumSamples >= 1


def test_two_controls_on_one_board_both_fail():
    # The driver library is one per process, so both controls meet the same board: the
    # second's start fails while the first runs, and its clean-up ends the first's run.
    child = textwrap.dedent("""
        import kestrix
        a, b = kestrix.AnalogIO(), kestrix.AnalogIO()
        for d in (a, b):
            d.ChannelString, d.IOType, d.NumSamples, d.Rate = "0:1", 1, 5000, 10000
        seen = []

        @a.on("Progress")
        def clash(done, total):
            if not seen:
                try:
                    b.Acquire()
                    seen.append("good")
                except kestrix.DriverError as e:
                    seen.append(e.call)
        try:
            a.Acquire()
            print("good", *seen)
        except kestrix.DriverError as e:
            print(e.call, *seen)
    """)
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run([sys.executable, "-c", child], env=env, capture_output=True, text=True,
                         timeout=60)
    assert run.stdout == "DAQ_Check SCAN_Setup\n", run.stderr


def long_run(daq):
    """An acquisition of 100 s on the built-in boards in real time."""
    return waveform(daq, channels="0", samples=100_000, rate=1000)


def test_a_release_from_another_thread_stops_the_run():
    with kestrix.AnalogIO("sim") as daq:
        long_run(daq)
        timer = threading.Timer(0.3, daq.release)
        timer.start()
        with pytest.raises(kestrix.Stopped, match="stopped by the host") as raised:
            daq.Acquire()
        timer.join()
        assert raised.value.number == 18
        assert daq.released


def test_a_release_from_a_signal_handler_stops_the_run():
    with kestrix.AnalogIO("sim") as daq:
        long_run(daq)
        previous = signal.signal(signal.SIGALRM, lambda *_: daq.release())
        try:
            signal.setitimer(signal.ITIMER_REAL, 0.3)
            with pytest.raises(kestrix.Stopped):
                daq.Acquire()
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)
            signal.signal(signal.SIGALRM, previous)
        assert daq.released


def test_the_command_line_and_python_agree_on_a_failed_run(tmp_path):
    driver = board_with(tmp_path, fault("SCAN_Start"))
    kestrix_binary = os.environ.get("KESTRIX", str(ROOT / "build" / "default" / "kestrix"))
    run = subprocess.run([kestrix_binary, "acquire", "--driver", driver, "--set", "IOType=1",
                          "--set", "ChannelString=0:3"], capture_output=True, text=True)
    assert run.returncode == 1 and run.stdout == ""
    with kestrix.AnalogIO(driver) as daq, pytest.raises(kestrix.DriverError, match="SCAN_Start"):
        waveform(daq).Acquire()
