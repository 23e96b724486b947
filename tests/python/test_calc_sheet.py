"""The worksheet host: LibreOffice Calc, headless, when it is installed."""

import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

import pytest

from conftest import ROOT, VIRTUAL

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


def calc(sheet, *sets):
    args = [sys.executable, str(ROOT / "examples" / "calc_sheet.py"), str(sheet)]
    for s in sets:
        args += ["--set", s]
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, run.stderr
    return sheets(sheet)


def test_the_sheet_keeps_its_settings_and_acquires_with_them_again(tmp_path):
    sheet = tmp_path / "acquisition.ods"
    first = calc(sheet, "NumSamples=200", "ChannelString=0:1")
    settings = dict(row for row in first["Settings"][1:])
    assert settings["ChannelString"] == "0:1" and settings["NumSamples"] == 200
    assert settings["Rate"] == 10000
    data = first["Data"]
    assert data[0] == ["time", "ch0", "ch1"] and len(data) == 201
    assert data[2][0] == 2 * 1e-4  # the second scan starts two conversions later
    # Opened again, with nothing said: the same settings, so the same block (virtual
    # time starts anew with each run).
    again = calc(sheet)
    assert again["Settings"] == first["Settings"] and again["Data"] == data
