"""Waveforms between the control and numpy: views without copies, the 2-D form, sample
times, sends from any array-like, the same numbers as `kestrix acquire`, callbacks."""

import csv
import datetime
import errno
import io
import os
import pathlib
import subprocess

import numpy as np
import pytest

from conftest import ROOT, VIRTUAL, VIRTUAL_SIM

kestrix = pytest.importorskip("kestrix")


def test_data_is_a_read_only_view_without_a_copy(daq):
    daq.Acquire()
    first, again = daq.Channels["0"].Data, daq.Channels["0"].Data
    assert first.dtype == np.float64 and first.shape == (1000,)
    assert np.shares_memory(first, again)
    assert type(first.base).__name__ == "PyCapsule"  # the buffer's owner, not a copy
    with pytest.raises(ValueError, match="read-only"):
        first[0] = 1.0
    # Nor can a program make it writable and change the control's own samples.
    with pytest.raises(ValueError, match="WRITEABLE"):
        first.setflags(write=True)


def test_a_view_outlives_the_next_acquisition_unchanged(daq):
    daq.Rate = 9000  # so that the next block does not start on the same phase
    daq.Acquire()
    view = daq.Channels["0"].Data
    kept = view.copy()
    daq.Acquire()  # the sine has moved on: the new run fills a new buffer
    fresh = daq.Channels["0"].Data
    assert not np.shares_memory(view, fresh)
    assert np.array_equal(view, kept) and not np.array_equal(fresh, kept)
    daq.release()
    assert np.array_equal(view, kept)  # and the control's end too


def test_read_is_channels_by_samples_with_their_true_instants(daq):
    daq.Acquire()
    data, times = daq.read(), daq.times()
    assert data.shape == times.shape == (4, 1000) and data.flags.writeable
    for row, key in zip(data, daq.Channels):
        assert np.array_equal(row, daq.Channels[key].Data)
    delta = daq.Channels["0"].DeltaT
    assert delta == pytest.approx(1e-4)  # 1 / Rate
    # Sample k of the j-th channel was converted at (k * 4 + j) * DeltaT.
    assert times[2, 3] == (3 * 4 + 2) * delta and times[0, 0] == 0.0
    assert np.all(np.diff(times.T.ravel()) > 0)


@pytest.mark.parametrize("samples", [
    np.linspace(-1, 3, 50),
    np.linspace(-1, 3, 50).astype(np.float32),
    np.arange(-1, 4, dtype=np.int16),
    [0, 1.5, 3],
    range(4),
])
def test_send_takes_any_array_like_of_numbers(daq, samples):
    daq.IOFunction, daq.ChannelString, daq.NumIterations, daq.Rate = 1, "0", 1, 1000
    sent = []
    daq.on("DataSent", lambda: sent.append(daq.status))
    assert daq.Send(samples) == 0
    assert sent == ["Data transfer sucessful"]
    assert np.array_equal(daq.Channels["0"].Data, np.asarray(samples, dtype=np.float64))


@pytest.mark.parametrize("samples, error", [
    (np.zeros((2, 3)), ValueError),
    ("1,2,3", TypeError),
    ([1, "x"], TypeError),
])
def test_send_refuses_what_is_no_waveform(daq, samples, error):
    daq.IOFunction = 1
    with pytest.raises(error):
        daq.Send(samples)


def test_the_same_numbers_as_kestrix_acquire(daq):
    kestrix_binary = os.environ.get("KESTRIX", str(ROOT / "build" / "default" / "kestrix"))
    settings = ["ChannelString=0:3", "IOType=1", "NumSamples=1000", "Rate=10000"]
    args = [kestrix_binary, "acquire", "--driver", VIRTUAL_SIM]
    for s in settings:
        args += ["--set", s]
    printed = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    rows = list(csv.reader(io.StringIO(printed)))
    assert rows[0] == ["time", "ch0", "ch1", "ch2", "ch3"]
    table = np.array(rows[1:], dtype=np.float64)
    daq.Acquire()
    assert np.array_equal(table[:, 1:].T, daq.read())  # bit for bit
    # The command prints times with 15 significant digits, the row's first conversion.
    assert [float(f"{t:.15g}") for t in daq.times()[0]] == list(table[:, 0])


def test_callbacks_run_during_the_call_on_its_thread(daq):
    seen = []
    daq.on("DataAcquired", lambda: seen.append(daq.read().shape))
    daq.on("DataAcquired", lambda: seen.append(daq.status))
    daq.Acquire()
    assert seen == [(4, 1000), "Data transfer sucessful"]
    daq.on("DataAcquired", None)
    daq.Acquire()
    assert len(seen) == 2
    with pytest.raises(ValueError, match="no event of the control; it has DataAcquired, DataSent"):
        daq.on("DataLost", print)


def test_an_exception_in_a_callback_propagates_and_the_control_is_clean(daq):
    daq.WaitForTrigger = 1  # PFI0's square wave fires the digital trigger

    def failing():
        raise ZeroDivisionError("the callback's own fault")

    daq.on("DataAcquired", failing)
    with pytest.raises(ZeroDivisionError, match="the callback's own fault"):
        daq.Acquire()
    daq.on("DataAcquired", None)
    daq.WaitForTrigger = 0
    assert daq.Acquire() == 0 and daq.status == "Data transfer sucessful"
    assert daq.read().shape == (4, 1000)


@pytest.mark.parametrize("suffix", [".csv", ".sr"])
def test_write_gives_the_same_bytes_as_kestrix_acquire_output(daq, tmp_path, suffix):
    kestrix_binary = os.environ.get("KESTRIX", str(ROOT / "build" / "default" / "kestrix"))
    theirs = tmp_path / f"theirs{suffix}"
    subprocess.run([kestrix_binary, "acquire", "--driver", VIRTUAL_SIM, "--set", "IOType=1",
                    "--set", "ChannelString=0:3", "--set", "NumSamples=1000", "--set",
                    "Rate=10000", "--output", str(theirs)], check=True, capture_output=True)
    daq.Acquire()
    ours = tmp_path / f"ours{suffix}"
    daq.write(ours)
    assert ours.read_bytes() == theirs.read_bytes()


def test_started_is_the_first_conversion_that_the_h5_file_records(daq, tmp_path):
    h5py = pytest.importorskip("h5py")
    assert daq.started is None  # before any acquisition
    before = datetime.datetime.now(datetime.timezone.utc)
    daq.Acquire()
    after = datetime.datetime.now(datetime.timezone.utc)
    started = daq.started
    assert started.tzinfo is datetime.timezone.utc
    assert before - datetime.timedelta(seconds=1) <= started <= after
    daq.write(tmp_path / "run.h5")
    with h5py.File(tmp_path / "run.h5") as f:
        volts = f["acquisition/volts"]
        assert np.array_equal(volts[()], daq.read())
        recorded = volts.attrs["first_conversion"]
    assert recorded == started.isoformat(timespec="milliseconds").replace("+00:00", "Z")


# Each file error is an OSError of its kind, with errno and filename, and still a
# kestrix.Error with its number.
@pytest.mark.parametrize("where, error, code, number", [
    ("missing/run.csv", FileNotFoundError, errno.ENOENT, 75),
    ("folder.csv", IsADirectoryError, errno.EISDIR, 75),
    ("/sys/run.csv", PermissionError, errno.EACCES, 75),
])
def test_a_file_that_cannot_be_written_is_an_os_error(daq, tmp_path, where, error, code, number):
    (tmp_path / "folder.csv").mkdir()
    daq.Acquire()
    path = tmp_path / where
    with pytest.raises(error) as raised:
        daq.write(path)
    assert isinstance(raised.value, kestrix.Error) and raised.value.number == number
    assert (raised.value.errno, raised.value.filename) == (code, str(path))
    with pytest.raises(error):
        daq.save(path.with_suffix(".json") if where != "folder.csv" else path)


def test_a_missing_document_is_file_not_found(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        kestrix.load(tmp_path / "missing.json", VIRTUAL_SIM)
    assert raised.value.number == 53 and raised.value.filename == str(tmp_path / "missing.json")


def test_write_needs_a_known_suffix_and_an_acquisition(daq, tmp_path):
    with pytest.raises(ValueError, match=r"its suffix names no format; use \.csv"):
        daq.write(tmp_path / "run.txt")
    with pytest.raises(ValueError, match="no waveform acquisition to write"):
        daq.write(tmp_path / "run.csv")


# Data takes any 1-D array-like of real numbers, numpy's of any real dtype, contiguous or
# not.
@pytest.mark.parametrize("samples", [
    np.arange(8, dtype=np.int16),
    np.arange(16, dtype=np.uint8)[::2],
    np.linspace(0, 1, 8, dtype=np.float32),
    np.arange(16.0).reshape(2, 8)[1],
    np.asfortranarray(np.arange(16.0).reshape(8, 2))[:, 0],
    np.ma.masked_array(np.arange(8.0), mask=False),
    [1, 2.5, np.float32(3)],
    range(8),
], ids=["int16", "strided uint8", "float32", "row", "fortran column", "masked none", "list",
        "range"])
def test_data_takes_any_array_of_real_numbers(daq, samples):
    record = daq.Channels["0"]
    record.Data = samples
    assert np.array_equal(record.Data, np.asarray(samples, dtype=np.float64))


# What numpy would take for a number without a word is refused, naming the first bad
# element, before any driver call.
@pytest.mark.parametrize("samples, error, said", [
    ([1.0, None], TypeError, "element 1 is None, no real number"),
    (["1", "2"], TypeError, "element 0 is '1', no real number"),
    (np.array(["2027-01-01"], dtype="datetime64[D]"), TypeError, "element 0 is datetime"),
    (np.array([1.0, 2 + 1j]), TypeError, r"element 0 is \(1\+0j\), no real number"),
    ([True, False], TypeError, "element 0 is True, no real number"),
    (np.ma.masked_array([1.0, 2.0, 3.0], mask=[0, 0, 1]), ValueError, "element 2 is masked"),
    ([0.0, float("nan")], ValueError, "element 1 is nan: volts are finite"),
    ([0.0, 1.0, float("-inf")], ValueError, "element 2 is -inf"),
    ([0.0, 1e300], ValueError, r"element 1 is 1e\+300 V, outside the outputs' range of -10 V"),
    (np.array([9.5, -10.0, -10.5]), ValueError, "element 2 is -10.5 V, outside"),
    (np.zeros((2, 3)), ValueError, "one-dimensional array; got 2 dimensions"),
    ("1,2,3", TypeError, "not a text"),
])
def test_send_refuses_what_is_no_real_finite_waveform(samples, error, said):
    with kestrix.AnalogIO(VIRTUAL_SIM) as daq:
        daq.IOFunction, daq.IOType = 1, 1
        with pytest.raises(error, match=said):
            daq.Send(samples)
        assert daq.verdict is None  # nothing ran
        assert daq.Channels["0"].Data == 0.0


def test_a_record_refuses_what_is_no_array_of_reals(daq):
    with pytest.raises(TypeError, match="element 1 is None"):
        daq.Channels["0"].Data = [1.0, None]
