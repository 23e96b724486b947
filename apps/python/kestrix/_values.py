"""What a channel record's Data and a send take: one-dimensional arrays of real numbers,
checked element by element where numpy would guess (None as NaN, a text or a date as a
number, a complex number without its imaginary part, a masked array without its mask)."""

import numbers

import numpy as np

from . import _kestrix

# The analog outputs' range, -OUTPUT_VOLTS to +OUTPUT_VOLTS, on every board.
OUTPUT_VOLTS = _kestrix.OUTPUT_VOLTS


def _real(item):
    return isinstance(item, numbers.Real) and not isinstance(item, (bool, np.bool_))


def reals(value):
    """``value`` as a one-dimensional float64 array: a numpy array of any real dtype
    (contiguous or not), a list, a tuple, a range. Raises TypeError naming the first
    element that is no real number, ValueError for a masked element or another shape."""
    if isinstance(value, (str, bytes)):
        raise TypeError("a waveform is an array of numbers, not a text")
    if isinstance(value, np.ma.MaskedArray):
        masked = np.flatnonzero(np.ma.getmaskarray(value))
        if masked.size:
            raise ValueError(f"element {masked[0]} is masked: every sample needs a value")
        value = value.data
    array = np.asarray(value)
    if array.ndim != 1:
        raise ValueError(f"a waveform is a one-dimensional array; got {array.ndim} dimensions")
    if array.dtype.kind not in "iuf":
        for index, item in enumerate(array.tolist()):
            if not _real(item):
                raise TypeError(f"element {index} is {item!r}, no real number")
    return np.ascontiguousarray(array, dtype=np.float64)


def volts(value):
    """``value`` as the volts of a send: reals() that are all finite and within the
    outputs' range. Raises ValueError naming the first that is not."""
    array = reals(value)
    bad = np.flatnonzero(~np.isfinite(array))
    if bad.size:
        raise ValueError(f"element {bad[0]} is {array[bad[0]]!r}: volts are finite numbers")
    bad = np.flatnonzero(np.abs(array) > OUTPUT_VOLTS)
    if bad.size:
        raise ValueError(f"element {bad[0]} is {array[bad[0]]!r} V, outside the outputs' range "
                         f"of -{OUTPUT_VOLTS:g} V to +{OUTPUT_VOLTS:g} V")
    return array


def is_array(value):
    """Whether a value given to a record is an array rather than one value."""
    if value is None or isinstance(value, (str, bytes, numbers.Number, np.generic)):
        return False
    return np.ndim(value) > 0 or isinstance(value, (list, tuple, range, np.ndarray))
