"""The errors of the control: kestrix.Error, with the automation error's number, and the
Python exception that each kind of error also is."""

import errno
import os
import re


class Error(Exception):
    """An automation error of the control: ``number`` and the control's ``message``."""

    def __init__(self, number, message):
        super().__init__(f"{message} (error {number})")
        self.number = number
        self.message = message


class InvalidValueError(Error, ValueError):
    """A value or call that the control does not take."""


class NumberOverflowError(Error, OverflowError):
    """A number beyond the range of what the control holds; nothing was changed."""


class OutOfMemoryError(Error, MemoryError):
    """The control could not get the memory an operation needs."""


class OutOfRangeError(Error, IndexError):
    """A position outside a collection."""


class NotSupportedError(Error, AttributeError):
    """A member that the object does not have."""


class FileError(Error, OSError):
    """A file that could not be read or written: ``errno``, ``strerror`` and ``filename``
    as every OSError has them, and the control's ``number`` and ``message``."""

    def __init__(self, number, message, code=None, filename=None):
        OSError.__init__(self, code, message, filename)
        self.number = number
        self.message = message

    def __str__(self):
        return f"{self.message} (error {self.number})"


class FileMissingError(FileError, FileNotFoundError):
    """A file or folder that does not exist."""


class FileDeniedError(FileError, PermissionError):
    """A file or folder that this user may not read or write."""


class FolderInPlaceError(FileError, IsADirectoryError):
    """A folder where a file was expected."""


class FileInPlaceError(FileError, FileExistsError):
    """A file that is there already, where a new one was to be made."""


# Invalid call (5), type mismatch (13), invalid property value (380), wrong arguments
# (450); overflow (6); out of memory (7); subscript out of range (9); no such member
# (438).
_FITTING = {5: InvalidValueError, 6: NumberOverflowError, 13: InvalidValueError,
            380: InvalidValueError, 450: InvalidValueError, 7: OutOfMemoryError,
            9: OutOfRangeError, 438: NotSupportedError}

_FILE_NOT_FOUND = 53
_FILE_ACCESS = 75
_BY_CODE = {errno.ENOENT: FileMissingError, errno.ENOTDIR: FileMissingError,
            errno.EACCES: FileDeniedError, errno.EPERM: FileDeniedError,
            errno.EROFS: FileDeniedError, errno.EISDIR: FolderInPlaceError,
            errno.EEXIST: FileInPlaceError}
# The system's own text of each error number, as the file layer puts it in parentheses
# at the end of its message ("run.h5: cannot be saved (No such file or directory)").
_CODE_OF_TEXT = {os.strerror(code): code for code in errno.errorcode}
_REASON = re.compile(r"\(([^()]*)\)\s*$")


def _file_error(number, message, filename):
    if number == _FILE_NOT_FOUND:
        code = errno.ENOENT
    else:
        reason = _REASON.search(message)
        code = _CODE_OF_TEXT.get(reason.group(1)) if reason else None
        # The file layer refuses anything but a regular file in the file's place, and a
        # recording an existing file unless it is to replace it.
        if code is None and filename and os.path.isdir(filename):
            code = errno.EISDIR
        elif code is None and reason and reason.group(1).startswith("it exists"):
            code = errno.EEXIST
    return _BY_CODE.get(code, FileError)(number, message, code, filename)


def error_for(number, message, filename=None):
    """The exception that carries the automation error ``number``; a file error about
    ``filename`` is also the OSError that fits it."""
    if number in (_FILE_NOT_FOUND, _FILE_ACCESS):
        return _file_error(number, message, filename)
    return _FITTING.get(number, Error)(number, message)


class DriverError(Error):
    """A run that is not good because a board call failed: the first failed ``call``
    (its name), its ``status`` (also ``number``) and the driver's ``message`` for it."""

    def __init__(self, call, status, message, reason):
        Exception.__init__(self, reason)
        self.number = self.status = status
        self.call = call
        self.message = message


class Stopped(Error):
    """A run stopped from elsewhere (another thread, a signal handler, a release) before
    it ended; Ctrl-C raises KeyboardInterrupt instead."""

    def __init__(self, reason):
        super().__init__(_USER_INTERRUPT, reason)


# "User interrupt occurred", the automation error of an operation that was stopped.
_USER_INTERRUPT = 18


class TriggerWarning(UserWarning):
    """An analog trigger level beyond the range of its source: the board fires at the
    end of its range instead, at once or never."""
