"""KestrixDAQ's data-acquisition control, AnalogIO, in Python.

A control is a host's object like the shell's and the workbench's: the same driver
choices, the same documents, every property by the name of the control's interface
(``daq.ChannelString = "0:3"``) and every value through the control's own setters.
"""

import collections
import collections.abc

# The extension's arrays are numpy's: importing it here, not at the first waveform, keeps
# that first call as quick as the others (and a Ctrl-C then stops the operation, not the
# import).
import numpy  # noqa: F401

from . import _kestrix
from ._version import __version__
from .errors import Error

write_file = _kestrix.write_file

__all__ = ["AnalogIO", "Channels", "Device", "Error", "devices", "load", "write_file"]

_READABLE = frozenset(_kestrix.READABLE)
_SETTABLE = frozenset(_kestrix.SETTABLE)
_METHODS = frozenset(_kestrix.METHODS)
_Record = _kestrix.Record


def _record_getattr(self, name):
    if name.startswith("_"):
        raise AttributeError(name)
    return self._get(name)


def _record_setattr(self, name, value):
    self._put(name, value)


def _record_dir(self):
    return self._names()


# Records (a channel, a device) show the fields of their own interface as attributes.
_Record.__getattr__ = _record_getattr
_Record.__setattr__ = _record_setattr
_Record.__dir__ = _record_dir


class Channels(collections.abc.Mapping):
    """The control's Channels: channel key (as written in ChannelString) to its record,
    with Number, Data, AIGain and DeltaT, in channel-string order."""

    __slots__ = ("_control",)

    def __init__(self, control):
        self._control = control

    def __getitem__(self, key):
        return self._control.channel(str(key))

    def __iter__(self):
        return iter(self._control.channel_keys())

    def __len__(self):
        return len(self._control.channel_keys())

    def __repr__(self):
        return f"Channels({list(self)!r})"


class AnalogIO:
    """A data-acquisition control on a new document.

    ``driver`` is "library" (the driver library, the default), "sim" (the simulated
    board's built-in boards), "sim:CONFIG" (the simulated board of a configuration
    file) or "script". Leaving a ``with`` block releases the control: what runs is
    stopped and cleared and the outputs of the active board go to 0 V.
    """

    __slots__ = ("_c",)

    def __init__(self, driver="library", *, _file=""):
        object.__setattr__(self, "_c", _kestrix.Control(driver, _file))

    def __getattr__(self, name):
        c = object.__getattribute__(self, "_c")
        if name == "Channels":
            return Channels(c)
        if name in _READABLE:
            return c.get(name)
        if name in _METHODS:
            return lambda: c.call(name)
        raise AttributeError(f"AnalogIO has no member {name}")

    def __setattr__(self, name, value):
        if name not in _SETTABLE:
            raise AttributeError(
                f"{name} is no property that can be set; these can: "
                + ", ".join(_kestrix.SETTABLE))
        self._c.put(name, value)

    def __dir__(self):
        return sorted(set(_READABLE) | _METHODS | set(type(self).__dict__))

    def __repr__(self):
        return repr(self._c)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.release()
        return False

    def Send(self, data=None):
        """Sends: ``data``, if given, first goes into the channel records (a waveform
        into the first channel, or one voltage per channel for a single point)."""
        return self._c.send(data)

    def read(self):
        """The last acquisition as a 2-D float64 array, channels x samples."""
        return self._c.read()

    def times(self):
        """When each sample of read() was converted, in seconds after the scan's first
        conversion, the same shape as read()."""
        return self._c.times()

    def on(self, event, callback):
        """Calls ``callback()`` when the control raises ``event`` ("DataAcquired" or
        "DataSent"); None removes the event's callbacks. Returns the callback."""
        self._c.on(event, callback)
        return callback

    def save(self, path):
        """Saves the settings into the document ``path`` (its other controls are kept)."""
        self._c.save(str(path))

    def release(self):
        """Releases the control now, as leaving a ``with`` block does."""
        self._c.release()

    @property
    def status(self):
        """The status line: how the last operation ended ("Data transfer sucessful")."""
        return self._c.status

    @property
    def released(self):
        return self._c.released


def load(path, driver="library"):
    """A control restored from the document ``path``."""
    return AnalogIO(driver, _file=str(path))


# One installed board, with the fields of the device record.
Device = collections.namedtuple("Device", _kestrix.DEVICE_FIELDS)


def devices(driver="library"):
    """The boards that the driver has, as a list of Device named tuples."""
    with AnalogIO(driver) as daq:
        return [Device(*(getattr(r, n) for n in Device._fields)) for r in daq._c.devices()]
