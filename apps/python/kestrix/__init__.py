"""KestrixDAQ's data-acquisition control, AnalogIO, in Python.

A control is a host's object like the shell's and the workbench's: the same driver
choices, the same documents, every property by the name of the control's interface
(``daq.ChannelString = "0:3"``) and every value through the control's own setters.
"""

from ._collections import Channels, InstalledDevices
from ._control import AnalogIO, load
from ._devices import Device, devices
from ._errors import DriverError, Error, Stopped, TriggerWarning
from ._kestrix import Block, write_file
from ._version import __version__

__all__ = ["AnalogIO", "Block", "Channels", "Device", "DriverError", "Error", "InstalledDevices",
           "Stopped", "TriggerWarning", "devices", "load", "write_file"]
