"""Recording from Python: the same files as `kestrix record`, in every format, ended by
samples or by a duration, never over a file unasked, and judged as every run is."""

import json
import os
import subprocess
import threading

import numpy as np
import pytest

from conftest import ROOT, VIRTUAL, VIRTUAL_SIM

kestrix = pytest.importorskip("kestrix")


@pytest.fixture
def daq():
    with kestrix.AnalogIO(VIRTUAL_SIM) as control:
        control.ChannelString, control.Rate = "0:3", 10000
        yield control


@pytest.mark.parametrize("suffix", [".csv", ".sr", ".h5"])
def test_a_recording_is_the_file_that_kestrix_record_makes(daq, tmp_path, suffix):
    kestrix_binary = os.environ.get("KESTRIX", str(ROOT / "build" / "default" / "kestrix"))
    theirs = tmp_path / f"theirs{suffix}"
    subprocess.run([kestrix_binary, "record", "--driver", VIRTUAL_SIM, "--set",
                    "ChannelString=0:3", "--set", "Rate=10000", "--samples", "5000",
                    "--output", str(theirs)], check=True, capture_output=True)
    ours = tmp_path / f"ours{suffix}"
    assert daq.record(ours, samples=5000) == 5000
    assert daq.verdict == "good"
    if suffix == ".h5":  # its attributes say when each was made
        h5py = pytest.importorskip("h5py")
        with h5py.File(ours) as a, h5py.File(theirs) as b:
            assert np.array_equal(a["acquisition/volts"][()], b["acquisition/volts"][()])
    else:
        assert ours.read_bytes() == theirs.read_bytes()


def test_a_duration_gives_its_samples_and_progress_is_told(daq, tmp_path):
    told = []
    daq.on("Progress", lambda done, total: told.append((done, total)))
    # 0.5 s at 10 kS/s over four channels: 1250 samples each.
    assert daq.record(tmp_path / "run.csv", duration=0.5) == 1250
    assert told and told[-1] == (5000, 5000)
    lines = (tmp_path / "run.csv").read_text().splitlines()
    assert lines[0] == "time,ch0,ch1,ch2,ch3" and len(lines) == 1251


def test_an_existing_file_is_replaced_only_when_asked(daq, tmp_path):
    path = tmp_path / "run.csv"
    path.write_text("kept\n")
    with pytest.raises(FileExistsError) as raised:
        daq.record(path, samples=100)
    assert raised.value.filename == str(path) and path.read_text() == "kept\n"
    assert daq.record(path, samples=100, replace=True) == 100
    assert path.read_text().startswith("time,")


@pytest.mark.parametrize("limits, said", [
    ({}, "after a duration or after samples: give one of them"),
    ({"duration": 1, "samples": 10}, "give one of them"),
    ({"duration": 0}, "a duration is a number of seconds above 0"),
    ({"samples": 0}, "at least 1 sample"),
])
def test_a_recording_needs_one_limit(daq, tmp_path, limits, said):
    with pytest.raises(ValueError, match=said):
        daq.record(tmp_path / "run.csv", **limits)
    assert not (tmp_path / "run.csv").exists()


def test_a_failed_ring_call_raises_driver_error_and_the_file_keeps_what_it_had(tmp_path):
    config = json.loads(VIRTUAL.read_text())
    config["faults"] = [{"operation": "DAQ_Ring_Check", "status": -10999, "after": 40}]
    board = tmp_path / "board.json"
    board.write_text(json.dumps(config))
    with kestrix.AnalogIO(f"sim:{board}") as daq:
        daq.ChannelString, daq.Rate = "0:3", 10000
        with pytest.raises(kestrix.DriverError) as raised:
            daq.record(tmp_path / "run.csv", samples=10**7)
        assert raised.value.call == "DAQ_Ring_Check" and raised.value.status == -10999
    lines = (tmp_path / "run.csv").read_text().splitlines()
    assert lines[0] == "time,ch0,ch1,ch2,ch3" and 1 < len(lines) < 10**7


def test_a_release_from_another_thread_stops_a_recording(tmp_path):
    with kestrix.AnalogIO("sim") as daq:
        daq.ChannelString, daq.Rate = "0", 1000
        timer = threading.Timer(0.5, daq.release)
        timer.start()
        with pytest.raises(kestrix.Stopped):
            daq.record(tmp_path / "run.csv", duration=100)
        timer.join()
    assert (tmp_path / "run.csv").read_text().startswith("time,ch0\n")
