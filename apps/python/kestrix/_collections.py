"""The control's two collections as Python's own kinds: Channels a read-only mapping from
each channel's key to its record, InstalledDevices a read-only sequence of boards."""

import collections.abc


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


class InstalledDevices(collections.abc.Sequence):
    """The control's InstalledDevices: the board records in rising device number, each
    with the fields of the device record (Number, DevType, NumAIChannels, ...)."""

    __slots__ = ("_control",)

    def __init__(self, control):
        self._control = control

    def __getitem__(self, index):
        return self._control.devices()[index]

    def __iter__(self):
        return iter(self._control.devices())

    def __len__(self):
        return len(self._control.devices())

    # The standard collection's own members, for programs written against it: Count, and
    # Item by 1-based position or by key (the device number as text).
    @property
    def Count(self):
        return len(self)

    def Item(self, index):
        boards = self._control.devices()
        if isinstance(index, str):
            found = [board for board in boards if str(board.Number) == index.strip()]
            if not found:
                raise KeyError(index)
            return found[0]
        if not 1 <= index <= len(boards):
            raise IndexError(f"position {index} is outside 1 to {len(boards)}")
        return boards[index - 1]

    def __repr__(self):
        return f"InstalledDevices({[board.Number for board in self]!r})"
