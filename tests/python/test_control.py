"""The control as Python reaches it: properties, methods, records, errors, documents,
lifecycle."""

import ast
import gc
import inspect
import json
import os
import pathlib
import pydoc
import subprocess
import sys
import textwrap
import threading
import warnings
import weakref

import pytest

from conftest import VIRTUAL, VIRTUAL_SIM, waveform

kestrix = pytest.importorskip("kestrix")


def test_properties_pass_the_setters_and_keep_their_types(daq):
    daq.TriggerLevel = "2.5"  # a text is read as a number, as every host's
    daq.WaitForTrigger = True  # Python's True is 1
    assert (daq.ChannelString, daq.IOType, daq.NumSamples, daq.Rate) == ("0:3", 1, 1000, 10000.0)
    assert (daq.TriggerLevel, daq.WaitForTrigger) == (2.5, 1)
    assert isinstance(daq.Rate, float) and isinstance(daq.NumSamples, int)


# What the setter keeps instead is its own rule; the host tells that it did not take it
# and sets the property back to what it held.
@pytest.mark.parametrize("name, value", [
    ("Rate", "fast"),
    ("Rate", -5),
    ("NumSamples", 0),
    ("NumSamples", 10**12),
    ("ActiveDevice", 99),
    ("IOFunction", 7),
    ("IOType", [1, 2]),
    ("TriggerSource", 1.5),
    ("ShowErrors", 5),
])
def test_a_refused_value_raises_and_keeps_the_previous_value(daq, name, value):
    holds = getattr(daq, name)
    with pytest.raises(kestrix.Error) as raised:
        setattr(daq, name, value)
    assert isinstance(raised.value, ValueError)
    assert raised.value.number == 380
    assert getattr(daq, name) == holds
    assert raised.value.message == f"{name} does not take {value!r}; it holds {holds!r}"


def test_names_outside_the_interface_are_attribute_errors(daq):
    with pytest.raises(AttributeError, match="no property that can be set; these can: ActiveDevice"):
        daq.Ratе = 5  # a Cyrillic e
    with pytest.raises(AttributeError):
        daq.InstalledDevices = None  # read only
    with pytest.raises(AttributeError):
        daq.Channels["0"].Volts


def test_a_driver_choice_is_read_by_the_hosts_own_parser():
    with pytest.raises(kestrix.Error) as raised:
        kestrix.AnalogIO("comedy")
    assert isinstance(raised.value, ValueError) and raised.value.number == 5
    assert "names no driver" in raised.value.message
    assert "sim:CONFIG-FILE" in raised.value.message
    with pytest.raises(kestrix.Error) as raised:
        kestrix.AnalogIO("sim:/nonexistent/board.json")
    assert raised.value.number == 429


def test_channels_is_a_read_only_mapping_of_records(daq):
    daq.ChannelString = "3,0,1"
    assert sorted(daq.Channels) == ["0", "1", "3"] and len(daq.Channels) == 3
    record = daq.Channels["3"]
    assert (record.Number, record.AIGain, record.Data, record.DeltaT) == (3, 1, 0.0, None)
    with pytest.raises(KeyError):
        daq.Channels["7"]
    with pytest.raises(TypeError):
        daq.Channels["3"] = record
    record.AIGain = 10  # the control's own record, as every host may change it
    assert daq.Channels["3"].AIGain == 10


def test_single_point_acquisition_and_send(daq):
    daq.IOType = 0
    daq.ChannelString = "3"
    assert daq.Acquire() == 0
    assert daq.Channels["3"].Data == -1.25
    assert daq.status == "Data acqusition sucessful"
    daq.IOFunction = 1
    daq.ChannelString = "0:1"
    assert daq.Send([1.5, -2]) == 0
    assert [daq.Channels[k].Data for k in "01"] == [1.5, -2.0]
    with pytest.raises(ValueError, match="one voltage per channel: 2 channels, 3 voltages"):
        daq.Send([1, 2, 3])


def test_devices_are_the_board_table():
    boards = kestrix.devices(VIRTUAL_SIM)
    assert [(b.Number, b.DevType, b.NumAIChannels) for b in boards] == [
        (1, "PCI-MIO-16E-4", 16), (2, "PCI-6713", 0)]
    assert boards[0].HasAnalogTrig is True
    assert boards[0]._fields[:3] == ("Number", "DevType", "DevTypeCode")


def test_repr_shows_device_function_and_channels(daq):
    assert repr(daq) == ("<kestrix.AnalogIO device 1 (board PCI-MIO-16E-4), acquire waveform, "
                         "channels '0:3'>")


def test_a_saved_document_restores_the_settings(daq, tmp_path):
    path = tmp_path / "settings.json"
    daq.TriggerLevel = 1.5
    daq.save(path)
    doc = json.loads(path.read_text())
    assert doc["format"] == "KestrixDAQ document" and doc["controls"][0]["name"] == "AnalogIO1"
    with kestrix.load(path, VIRTUAL_SIM) as again:
        assert (again.ChannelString, again.NumSamples, again.TriggerLevel) == ("0:3", 1000, 1.5)


def test_a_malformed_document_is_refused_naming_the_file(tmp_path):
    path = tmp_path / "broken.json"
    path.write_text("{")
    with pytest.raises(kestrix.Error, match="broken.json"):
        kestrix.load(path, VIRTUAL_SIM)
    with pytest.raises(kestrix.Error) as raised:
        kestrix.load(tmp_path / "missing.json", VIRTUAL_SIM)
    assert raised.value.number == 53


def test_leaving_with_releases_the_control():
    with kestrix.AnalogIO(VIRTUAL_SIM) as daq:
        pass
    assert daq.released and repr(daq) == "<kestrix.AnalogIO, released>"
    with pytest.raises(ValueError, match="released"):
        daq.Acquire()
    daq.release()  # again: nothing more happens


def test_another_thread_is_refused(daq):
    record = daq.Channels["0"]
    failures = []

    def other():
        for use in (daq.Acquire, lambda: daq.Rate, lambda: record.Data):
            try:
                use()
            except RuntimeError as error:
                failures.append(str(error))

    thread = threading.Thread(target=other)
    thread.start()
    thread.join()
    assert len(failures) == 3
    assert "thread that created it" in failures[0] and "thread that reached it" in failures[2]


def test_an_acquisition_too_large_for_memory_is_a_memory_error(daq):
    daq.NumSamples = 2**31 - 1  # 4 channels of 16 GiB each
    with pytest.raises(MemoryError) as raised:
        daq.Acquire()
    assert isinstance(raised.value, kestrix.Error) and raised.value.number == 7
    daq.NumSamples = 100
    assert daq.Acquire() == 0 and daq.status == "Data transfer sucessful"


@pytest.mark.parametrize("name", ["TriggerLevel", "Rate", "NumSamples"])
def test_a_number_beyond_a_double_is_an_overflow_and_changes_nothing(daq, name):
    holds = getattr(daq, name)
    with pytest.raises(OverflowError) as raised:
        setattr(daq, name, 10**400)
    assert isinstance(raised.value, kestrix.Error) and raised.value.number == 6
    assert raised.value.message.startswith(f"{name}: ")
    assert getattr(daq, name) == holds


@pytest.mark.parametrize("text", ["0-3", "abc", "3:3", ",,"])
def test_a_channel_string_that_gives_no_channel_is_refused(daq, text):
    with pytest.raises(ValueError, match=f'ChannelString "{text}" gives no channel: write '
                                         "channel numbers and ranges") as raised:
        daq.ChannelString = text
    assert raised.value.number == 380
    assert daq.ChannelString == "0:3" and list(daq.Channels) == ["0", "1", "2", "3"]


def test_installed_devices_is_a_read_only_sequence_of_records(daq):
    boards = daq.InstalledDevices
    assert len(boards) == 2 and [b.Number for b in boards] == [1, 2]
    assert boards[0].DevType == "PCI-MIO-16E-4" and boards[-1].Number == 2
    assert boards[0] in boards and daq.Channels["0"] not in boards
    assert [b.Number for b in boards[:1]] == [1]
    with pytest.raises(IndexError):
        boards[2]
    with pytest.raises(TypeError):
        boards[0] = boards[1]
    assert repr(boards) == "InstalledDevices([1, 2])"
    # and the standard collection's members, 1-based or by key
    assert boards.Count == 2 and boards.Item(1) == boards[0] and boards.Item("2") == boards[1]
    with pytest.raises(IndexError):
        boards.Item(3)


def test_channels_answers_in_and_keeps_the_collection_s_order(daq):
    daq.ChannelString = "5,1"  # record 1 keeps its place, 5 comes after it
    assert "5" in daq.Channels and "0" not in daq.Channels
    assert list(daq.Channels) == ["1", "5"] and len(daq.Channels) == 2
    assert daq.Channels["5"] == daq.Channels["5"]  # the same record, reached twice


def test_a_control_whose_callback_refers_to_it_is_collected():
    daq = waveform(kestrix.AnalogIO(VIRTUAL_SIM))
    daq.on("DataAcquired", lambda: daq.status)
    daq.on("Progress", lambda done, total: daq.read())
    daq.Acquire()
    view = daq.Channels["0"].Data
    ref = weakref.ref(daq)
    del daq
    gc.collect()
    assert ref() is None
    assert view.shape == (1000,)  # the data it gave stays


def test_the_package_shows_its_interface_to_help():
    assert kestrix.AnalogIO.Rate.__doc__ == (
        "The rate, specified in samples per second, at which analog-to-digital or "
        "digital-to-analog conversions take place.")
    assert isinstance(kestrix.AnalogIO.TriggerLevel, property)
    assert kestrix.AnalogIO.InstalledDevices.fset is None
    assert str(inspect.signature(kestrix.AnalogIO.Acquire)) == "(self, timeout=None)"
    assert str(inspect.signature(kestrix.AnalogIO.Send)) == "(self, data=None, timeout=None)"
    assert kestrix.AnalogIO.Acquire.__doc__.startswith(
        "Acquires data from the specified channels in the channel string.")
    text = pydoc.render_doc(kestrix.AnalogIO, renderer=pydoc.plaintext)
    assert " |  ChannelString\n |      Specifies the channels to be used" in text
    public = {n for n in dir(kestrix) if not n.startswith("_")}
    assert public == set(kestrix.__all__)
    assert not public & {"numpy", "collections", "errors"}
    package = pathlib.Path(kestrix.__file__).parent
    assert (package / "py.typed").exists() and (package / "__init__.pyi").exists()


def test_on_takes_a_callback_or_decorates(daq):
    @daq.on("DataAcquired")
    def acquired():
        pass

    assert acquired.__name__ == "acquired"
    with pytest.raises(TypeError, match="not callable"):
        daq.on("DataSent", 5)
    with pytest.raises(ValueError, match="it has DataAcquired, DataSent, Progress"):
        daq.on("DataLost")


def test_a_control_shows_its_settings_and_last_verdict_as_html(daq):
    assert "<td>1000</td>" in daq._repr_html_() and "none yet" in daq._repr_html_()
    daq.Acquire()
    assert "Last run: good (Data transfer sucessful)" in daq._repr_html_()
    daq.ChannelString = "1,<b>"  # texts are escaped
    assert "&#x27;1,&lt;b&gt;&#x27;" in daq._repr_html_()


def test_a_collected_control_sets_its_outputs_to_0_v():
    # The driver library is one per process: a second control reads the first's output
    # 0 through input 14, its loopback.
    child = textwrap.dedent("""
        import gc, kestrix
        reader = kestrix.AnalogIO()
        reader.ChannelString = "14"
        sender = kestrix.AnalogIO()
        sender.IOFunction, sender.ChannelString = 1, "0"
        sender.on("DataSent", lambda: sender.status)  # a cycle through its callback
        sender.Send([2.5])
        reader.Acquire()
        print(reader.Channels["14"].Data)
        del sender
        gc.collect()
        reader.Acquire()
        print(reader.Channels["14"].Data)
    """)
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run([sys.executable, "-c", child], env=env, capture_output=True, text=True,
                         timeout=60)
    assert run.stdout == "2.5\n0.0\n", run.stderr


@pytest.mark.parametrize("source, level", [
    (1, 7.5),    # the first channel: +/-5 V at gain 1 on this 12-bit board
    (0, -10.5),  # PFI0: +/-10 V
])
def test_a_trigger_level_the_board_cannot_reach_is_a_warning_before_the_run(daq, source, level):
    daq.WaitForTrigger, daq.TriggerType, daq.TriggerSource, daq.TriggerLevel = 1, 1, source, level
    with warnings.catch_warnings():
        warnings.simplefilter("error", kestrix.TriggerWarning)
        with pytest.raises(kestrix.TriggerWarning) as raised:
            daq.Acquire()
    assert "is beyond the range of" in str(raised.value) and daq.verdict is None  # no run
    daq.TriggerSource, daq.TriggerLevel = 1, 2.0  # the sine of 5 V crosses it
    with warnings.catch_warnings():
        warnings.simplefilter("error", kestrix.TriggerWarning)
        assert daq.Acquire(timeout=10) == 0


def test_the_stubs_declare_what_the_package_has():
    stubs = ast.parse((pathlib.Path(kestrix.__file__).parent / "__init__.pyi").read_text())
    declared = {}
    for node in stubs.body:
        if isinstance(node, ast.ClassDef):
            declared[node.name] = {n.name if isinstance(n, ast.FunctionDef) else n.target.id
                                   for n in node.body
                                   if isinstance(n, (ast.FunctionDef, ast.AnnAssign))}
        elif isinstance(node, ast.FunctionDef):
            declared[node.name] = set()
    assert set(kestrix.__all__) <= set(declared)
    for name in ("AnalogIO", "Channels", "InstalledDevices"):
        public = {n for n in vars(getattr(kestrix, name)) if not n.startswith("_")}
        assert public <= declared[name], name
