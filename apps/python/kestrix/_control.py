"""The control, AnalogIO: every property of its interface as a descriptor that goes
through the control's setter, its methods, its events, and what a Python program does
with an acquisition (arrays, files, its start time)."""

import contextlib
import datetime
import html
import os
import weakref

# The extension's arrays are numpy's: importing it here, not at the first waveform, keeps
# that first call as quick as the others (and a Ctrl-C then stops the operation, not the
# import).
import numpy  # noqa: F401

from . import _kestrix, _values
from ._collections import Channels, InstalledDevices

_SETTABLE = frozenset(_kestrix.SETTABLE)
# Progress is the Python host's own: the driver's count of conversions while a run goes.
_EVENTS = (*_kestrix.EVENTS, "Progress")
_Record = _kestrix.Record
_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def _record_getattr(self, name):
    if name.startswith("_"):
        raise AttributeError(name)
    return self._get(name)


def _record_setattr(self, name, value):
    self._put(name, _values.reals(value) if _values.is_array(value) else value)


def _record_dir(self):
    return self._names()


# Records (a channel, a device) show the fields of their own interface as attributes.
_Record.__getattr__ = _record_getattr
_Record.__setattr__ = _record_setattr
_Record.__dir__ = _record_dir


def _setting(name):
    def get(self):
        return self._c.get(name)

    def put(self, value):
        self._c.put(name, value)

    return property(get, put if name in _SETTABLE else None, doc=_kestrix.help_of(name))


class AnalogIO:
    """A data-acquisition control on a new document.

    ``driver`` is "library" (the driver library, the default), "sim" (the simulated
    board's built-in boards), "sim:CONFIG" (the simulated board of a configuration
    file), "script" or "comedi". Leaving a ``with`` block releases the control: what
    runs is stopped and cleared and the outputs of the active board go to 0 V; so does
    dropping the last reference to it.
    """

    __slots__ = ("_c", "_callbacks", "__weakref__")

    def __init__(self, driver="library", *, _file=""):
        c = _kestrix.Control(driver, os.fspath(_file))
        object.__setattr__(self, "_c", c)
        object.__setattr__(self, "_callbacks", {})
        # The control reaches its callbacks through a weak reference, so that a callback
        # that refers to this object leaves it to Python's cycle collector.
        c.set_owner(weakref.ref(self))

    def __setattr__(self, name, value):
        if name not in _SETTABLE or name == "Channels":
            raise AttributeError(
                f"{name} is no property that can be set; these can: "
                + ", ".join(n for n in _kestrix.SETTABLE if n != "Channels"))
        object.__setattr__(self, name, value)

    def __repr__(self):
        return repr(self._c)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.release()
        return False

    def Acquire(self, timeout=None):
        """Acquires data from the specified channels in the channel string.

        Runs the configured operation once (IOFunction and IOType choose it) and returns
        its result, 0. A run that has not ended after ``timeout`` seconds is stopped,
        the board cleared, and TimeoutError raised."""
        return self._c.call("Acquire", timeout)

    def Send(self, data=None, timeout=None):
        """Sends data to the specified channels in the channel string.

        ``data``, if given, first goes into the channel records: a waveform (IOType 1)
        into the first channel, or one voltage per channel for a single point; any
        one-dimensional array-like of finite real numbers. ``timeout`` as for Acquire."""
        if data is not None:
            data = _values.volts(data)
        return self._c.send(data, timeout)

    def QueryDevices(self):
        """Queries the system for installed and configured data acquisition devices and
        populates the InstalledDevices collection. Returns 0 if a board answered, else
        -1."""
        return self._c.call("QueryDevices")

    def ShowAboutBox(self):
        """Shows the about box for the control (on standard error) and closes it."""
        return self._c.call("ShowAboutBox")

    @property
    def Channels(self):
        """A collection containing members of the channel class: a read-only mapping
        from each channel's key (as written in ChannelString) to its record."""
        return Channels(self._c)

    @property
    def InstalledDevices(self):
        """The installed and configured boards: a read-only sequence of device
        records, in rising device number."""
        return InstalledDevices(self._c)

    def read(self):
        """The last acquisition as a 2-D float64 array, channels x samples."""
        return self._c.read()

    def times(self):
        """When each sample of read() was converted, in seconds after the scan's first
        conversion, the same shape as read()."""
        return self._c.times()

    def write(self, path):
        """Writes the last waveform acquisition to ``path`` in the format its suffix
        names (.csv, .sr, .h5), as ``kestrix acquire --output`` does; a failed write
        leaves the previous file whole."""
        self._c.write(os.fspath(path))

    def record(self, path, duration=None, samples=None, *, replace=False):
        """Records from the settings into ``path`` (.csv, .sr, .h5 by its suffix) until
        ``duration`` seconds or ``samples`` per channel have been recorded, in memory that
        does not grow with the recording, as ``kestrix record`` does: the file is written
        as the recording goes and keeps what it had when the recording is cut short. An
        existing file is refused unless ``replace``. Returns the samples per channel
        that the file keeps; a recording that is not good raises as a run does."""
        return self._c.record(os.fspath(path), duration, samples, replace)

    def stream(self, duration=None, samples=None):
        """Records from the settings, as record() does, and yields the recording block by
        block: a ``kestrix.Block`` with ``volts`` (a read-only float64 array, channels x
        samples in the order of Channels, a quarter second of the board's time at most),
        ``first`` (the index of its first sample of each channel), ``deltaT`` and
        ``times()``. Each block is its own copy: keep it as long as you like. The
        recording starts at this call and the board is read only while the program asks
        for the next block. It ends after ``duration`` seconds or ``samples`` per
        channel; one that is not good raises as record() does, once the blocks before
        its end have been yielded. Leaving the loop early (break, close(), dropping the
        generator) stops the recording and clears the board."""
        return _blocks(self._c.stream(duration, samples))

    @property
    def started(self):
        """When the last waveform acquisition's first conversion was taken, as a
        timezone-aware datetime in UTC to the millisecond (the instant its .h5 file
        records), or None before one."""
        ms = self._c.started_ms
        return None if ms is None else _EPOCH + datetime.timedelta(milliseconds=ms)

    def on(self, event, callback=...):
        """Calls ``callback`` when the control raises ``event``: "DataAcquired" or
        "DataSent" with no arguments, "Progress" with (done, total) conversions at
        most about 20 times a second while a run goes. None removes the event's
        callbacks. Returns the callback; without one, returns a decorator."""
        if event not in _EVENTS:
            raise ValueError(f"{event} is no event of the control; it has " + ", ".join(_EVENTS))
        if callback is ...:
            return lambda fn: self.on(event, fn)
        if callback is None:
            self._callbacks.pop(event, None)
            return None
        if not callable(callback):
            raise TypeError(f"the callback of {event} is not callable")
        self._callbacks.setdefault(event, []).append(callback)
        return callback

    def _dispatch(self, event, *args):
        # A callback may add or remove callbacks; this event calls those it had.
        for callback in list(self._callbacks.get(event, ())):
            callback(*args)

    def save(self, path):
        """Saves the settings into the document ``path`` (its other controls are kept)."""
        self._c.save(os.fspath(path))

    def release(self):
        """Releases the control now, as leaving a ``with`` block does."""
        self._c.release()

    @property
    def status(self):
        """The status line: how the last operation ended ("Data transfer sucessful")."""
        return self._c.status

    @property
    def verdict(self):
        """How the last Acquire or Send was judged: "good", or why it was not (the
        failed board call, the stop); None before one."""
        return self._c.verdict or None

    @property
    def released(self):
        """Whether the control has been released."""
        return self._c.released

    def _repr_html_(self):
        if self.released:
            return "<p><b>kestrix.AnalogIO</b>, released</p>"
        rows = "".join(f"<tr><th style='text-align:left'>{html.escape(name)}</th>"
                       f"<td>{html.escape(repr(self._c.get(name)))}</td></tr>"
                       for name in _kestrix.SETTABLE if name != "Channels")
        return (f"<p><b>{html.escape(repr(self))}</b></p>"
                f"<table>{rows}</table><p>Last run: {html.escape(self.verdict or 'none yet')}"
                f" ({html.escape(self.status or 'no status')})</p>")


for _name in _kestrix.READABLE:
    if _name not in ("Channels", "InstalledDevices"):
        setattr(AnalogIO, _name, _setting(_name))
del _name


def _blocks(stream):
    with contextlib.closing(stream):
        while (block := stream.next()) is not None:
            yield block


def load(path, driver="library"):
    """A control restored from the document ``path``."""
    return AnalogIO(driver, _file=path)
