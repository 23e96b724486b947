"""The driver's boards as plain values, without a control to keep."""

import collections

from . import _kestrix
from ._control import AnalogIO

# One installed board, with the fields of the device record.
Device = collections.namedtuple("Device", _kestrix.DEVICE_FIELDS)


def devices(driver="library"):
    """The boards that the driver has, as a list of Device named tuples."""
    with AnalogIO(driver) as daq:
        return [Device(*(getattr(r, n) for n in Device._fields)) for r in daq.InstalledDevices]
