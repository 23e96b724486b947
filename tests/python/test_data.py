"""Waveforms between the control and numpy: views without copies, the 2-D form, sample
times, sends from any array-like, the same numbers as `kestrix acquire`, callbacks."""

import csv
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
