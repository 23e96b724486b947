"""Fixtures of the Python module's tests: the simulated board of tests/cli/virtual.json
in virtual time, so that results do not depend on the machine's speed."""

import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
VIRTUAL = ROOT / "tests" / "cli" / "virtual.json"
NO_TRIGGER = pathlib.Path(__file__).resolve().parent / "no_trigger.json"
VIRTUAL_SIM = f"sim:{VIRTUAL}"

# A sanitized build's extension needs the sanitizers' runtime, which Debian's interpreter
# does not load; there the tests are skipped, and say why. Anywhere else a module that
# does not import is a failure.
try:
    import kestrix  # noqa: F401

    UNLOADABLE = None
except ImportError as error:
    if not os.environ.get("KX_SANITIZED"):
        raise
    UNLOADABLE = f"the interpreter cannot load the sanitized extension: {error}"


def pytest_collection_modifyitems(items):
    if UNLOADABLE:
        for item in items:
            item.add_marker(pytest.mark.skip(reason=UNLOADABLE))


def waveform(daq, channels="0:3", samples=1000, rate=10000):
    daq.ChannelString = channels
    daq.IOType = 1
    daq.NumSamples = samples
    daq.Rate = rate
    return daq


@pytest.fixture
def daq():
    """A control acquiring 1000 samples of inputs 0 to 3 at 10 kS/s in virtual time."""
    import kestrix

    with kestrix.AnalogIO(VIRTUAL_SIM) as control:
        yield waveform(control)
