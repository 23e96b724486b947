"""The worksheet host: LibreOffice Calc, headless, when it is installed."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zipfile

import pytest

from conftest import NO_TRIGGER, ROOT, VIRTUAL

pytest.importorskip("kestrix")
if os.environ.get("KX_SANITIZED"):
    # LibreOffice would run with the sanitizers' runtimes preloaded too, and be judged by
    # them; the other builds run this test.
    pytest.skip("LibreOffice does not run under the sanitizers' preloaded runtimes",
                allow_module_level=True)
if shutil.which("soffice") is None:
    pytest.skip("LibreOffice (libreoffice-calc-nogui) is not installed", allow_module_level=True)
pytest.importorskip("uno", reason="python3-uno is not installed")

TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"


def sheets(path):
    """Each sheet of an .ods as rows of cell values (floats or texts)."""
    root = ET.fromstring(zipfile.ZipFile(path).read("content.xml"))
    found = {}
    for table in root.iter(f"{TABLE}table"):
        rows = []
        for row in table.iter(f"{TABLE}table-row"):
            cells = []
            for cell in row.iter(f"{TABLE}table-cell"):
                repeat = int(cell.get(f"{TABLE}number-columns-repeated", "1"))
                value = cell.get(f"{OFFICE}value")
                text = "".join(cell.itertext())
                cells += [float(value) if value is not None else text] * min(repeat, 64)
            while cells and cells[-1] == "":
                cells.pop()
            if cells:
                rows.append(cells)
        found[table.get(f"{TABLE}name")] = rows
    return found


def command(sheet, sets, driver=None):
    args = [sys.executable, str(ROOT / "examples" / "calc_sheet.py"), str(sheet)]
    if driver:
        args += ["--driver", driver]
    for s in sets:
        args += ["--set", s]
    return args


def calc(sheet, *sets, driver=None, status=0):
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run(command(sheet, sets, driver), env=env, capture_output=True, text=True,
                         timeout=300)
    assert run.returncode == status, run.stderr
    assert "Traceback" not in run.stderr
    return run


def locks(folder):
    return [p.name for p in folder.iterdir() if p.name.startswith(".~lock")]


@pytest.fixture
def sheet(tmp_path):
    """A sheet of 200 samples of inputs 0 and 1, acquired once."""
    path = tmp_path / "acquisition.ods"
    calc(path, "NumSamples=200", "ChannelString=0:1")
    return path


def test_the_sheet_keeps_its_settings_and_acquires_with_them_again(sheet):
    first = sheets(sheet)
    settings = dict(row for row in first["Settings"][1:])
    assert settings["ChannelString"] == "0:1" and settings["NumSamples"] == 200
    assert settings["Rate"] == 10000
    data = first["Data"]
    assert data[0] == ["time", "ch0", "ch1"] and len(data) == 201
    assert data[2][0] == 2 * 1e-4  # the second scan starts two conversions later
    # Opened again, with nothing said: the same settings, so the same block (virtual
    # time starts anew with each run).
    calc(sheet)
    again = sheets(sheet)
    assert again["Settings"] == first["Settings"] and again["Data"] == data


def test_the_columns_follow_the_channel_string_on_every_run(sheet):
    # The sheet's 0:1 first, then 0,5,1: the control alone would keep 0 and 1 in place.
    calc(sheet, "ChannelString=0,5,1")
    assert sheets(sheet)["Data"][0] == ["time", "ch0", "ch5", "ch1"]
    calc(sheet)
    assert sheets(sheet)["Data"][0] == ["time", "ch0", "ch5", "ch1"]


def faulty_board(folder):
    config = json.loads(VIRTUAL.read_text())
    config["faults"] = [{"operation": "DAQ_Check", "status": -10999, "after": 2}]
    path = folder / "faulty.json"
    path.write_text(json.dumps(config))
    return f"sim:{path}"


# Each leaves the sheet as it was and no lock behind, and tells why on one line.
@pytest.mark.parametrize("sets, faulty, status, said", [
    (["Foo=1"], False, 2, "--set Foo=1: Foo is no property that can be set"),
    (["Rate=fast"], False, 2, "--set Rate=fast: Rate does not take 'fast'"),
    (["NumSamples"], False, 2, "--set NumSamples: write NAME=VALUE"),
    (["ChannelString=0-3"], False, 2, 'ChannelString "0-3" gives no channel'),
    ([], True, 1, "DAQ_Check failed with status -10999"),
], ids=["no such setting", "refused", "no value", "no channel", "failed run"])
def test_a_failed_run_or_bad_usage_leaves_the_sheet_untouched(sheet, sets, faulty, status,
                                                              said):
    before = sheet.read_bytes()
    driver = faulty_board(sheet.parent) if faulty else None
    run = calc(sheet, *sets, driver=driver, status=status)
    assert said in run.stderr and run.stderr.count("\n") == 1
    assert sheet.read_bytes() == before
    assert locks(sheet.parent) == []
    calc(sheet)  # and the next run on the sheet works


def test_ctrl_c_during_a_wait_exits_130_and_leaves_the_sheet(sheet):
    before = sheet.read_bytes()
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    child = subprocess.Popen(command(sheet, ["WaitForTrigger=1"], f"sim:{NO_TRIGGER}"), env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        # The office starts and opens the sheet (its lock file shows it), then the
        # acquisition waits for PFI0, which stays at 0 V.
        deadline = time.monotonic() + 120
        while not locks(sheet.parent) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(1)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 130, err
    assert err == "calc_sheet: stopped; the sheet is as it was\n"
    assert sheet.read_bytes() == before and locks(sheet.parent) == []
