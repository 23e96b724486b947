"""The errors of the control: kestrix.Error, with the automation error's number."""


class Error(Exception):
    """An automation error of the control: ``number`` and the control's ``message``."""

    def __init__(self, number, message):
        super().__init__(f"{message} (error {number})")
        self.number = number
        self.message = message


class InvalidValueError(Error, ValueError):
    """A value or call that the control does not take."""


class OutOfMemoryError(Error, MemoryError):
    """The control could not get the memory an operation needs."""


class OutOfRangeError(Error, IndexError):
    """A position outside a collection."""


class NotSupportedError(Error, AttributeError):
    """A member that the object does not have."""


# Invalid call (5), overflow (6), type mismatch (13), invalid property value (380),
# wrong arguments (450); out of memory (7); subscript out of range (9); no such member
# (438).
_FITTING = {5: InvalidValueError, 6: InvalidValueError, 13: InvalidValueError,
            380: InvalidValueError, 450: InvalidValueError, 7: OutOfMemoryError,
            9: OutOfRangeError, 438: NotSupportedError}


def error_for(number, message):
    """The exception that carries the automation error ``number``."""
    return _FITTING.get(number, Error)(number, message)
