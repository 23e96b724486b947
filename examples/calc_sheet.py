"""Places an acquisition in a worksheet, as the control's own kind of host does.

    python3 examples/calc_sheet.py SHEET.ods [--driver DRIVER] [--set NAME=VALUE ...]

LibreOffice Calc runs headless (Debian's libreoffice-calc-nogui and python3-uno). The
sheet "Settings" holds the control's settings, one per row (name, value); the sheet
"Data" receives the acquisition, a time column and one column per channel, in the order
in which ChannelString names them (0,5,1 gives ch0, ch5, ch1, on every run). A new SHEET
starts from the settings below; an existing one keeps its own, so opening the .ods and
running this again acquires with the same settings. --set changes a setting first (through
the control's setter), and the sheet keeps what the control took.

Exit status: 0 done; 1 the run or a file failed (the sheet is left as it was); 2 bad usage
(a setting the control has not or does not take); 130 stopped by Ctrl-C. The sheet is
closed on every path, so no lock is left behind.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time
from typing import Any

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.table.CellContentType import TEXT, VALUE

import kestrix

DEFAULTS = {"ChannelString": "0:3", "IOType": 1, "NumSamples": 1000, "Rate": 10000,
            "WaitForTrigger": 0, "TriggerType": 0, "TriggerSource": 0, "TriggerEdge": 0,
            "TriggerLevel": 0.0}
OFFICE_START_SECONDS = 120


class UsageError(Exception):
    """A setting that the control has not, or does not take."""


def prop(name: str, value: object) -> Any:
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def start_office(profile: pathlib.Path) -> tuple[subprocess.Popen[bytes], Any]:
    """A headless LibreOffice of its own (its own profile), and its desktop."""
    pipe = f"kestrix_calc_{os.getpid()}"
    # A session of its own: a Ctrl-C at the terminal is this program's to handle, and the
    # office stays up until the sheet is closed.
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         f"-env:UserInstallation={profile.as_uri()}", f"--accept=pipe,name={pipe};urp;"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + OFFICE_START_SECONDS
    while True:
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            break
        except NoConnectException:
            if office.poll() is not None or time.monotonic() > deadline:
                office.kill()
                sys.exit("calc_sheet: LibreOffice did not start")
            time.sleep(0.2)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                               context)
    return office, desktop


def sheet(doc: Any, name: str) -> Any:
    sheets = doc.Sheets
    if not sheets.hasByName(name):
        sheets.insertNewByName(name, sheets.Count)
    return sheets.getByName(name)


def read_settings(settings: Any) -> dict[str, object]:
    """The settings block: names in column A from row 2, values in column B."""
    found: dict[str, object] = {}
    for row in range(1, 100):
        name = settings.getCellByPosition(0, row).String
        if not name:
            break
        cell = settings.getCellByPosition(1, row)
        found[name] = cell.Value if cell.Type == VALUE else cell.String
    return found


def write_settings(settings: Any, daq: kestrix.AnalogIO, names: list[str]) -> None:
    settings.getCellByPosition(0, 0).String = "Setting"
    settings.getCellByPosition(1, 0).String = "Value"
    for row, name in enumerate(names, start=1):
        settings.getCellByPosition(0, row).String = name
        value = getattr(daq, name)
        cell = settings.getCellByPosition(1, row)
        if isinstance(value, str):
            cell.String = value  # as text, so that "0:3" is not read as a time
        else:
            cell.Value = value


def write_data(data_sheet: Any, daq: kestrix.AnalogIO) -> None:
    data, times = daq.read(), daq.times()
    header = ("time",) + tuple(f"ch{key}" for key in daq.Channels)
    # The time of a row is its scan's first conversion; each channel's own instant is
    # times[j, k].
    rows = [header] + [tuple(r) for r in zip(times[0].tolist(), *data.tolist())]
    data_sheet.clearContents(0xFFFF)  # everything the sheet held before
    area = data_sheet.getCellRangeByPosition(0, 0, len(header) - 1, len(rows) - 1)
    area.DataArray = tuple(rows)


def set_setting(daq: kestrix.AnalogIO, name: str, value: object, origin: str) -> None:
    try:
        setattr(daq, name, value)
    except (AttributeError, ValueError) as error:
        raise UsageError(f"{origin}: {error}") from None


def apply_settings(daq: kestrix.AnalogIO, settings: dict[str, object],
                   assignments: list[str]) -> dict[str, object]:
    """The sheet's settings, then --set's; returns the settings the sheet keeps."""
    for name, value in settings.items():
        set_setting(daq, name, value, f"the sheet's setting {name}")
    for assignment in assignments:
        name, equals, value = assignment.partition("=")
        if not equals:
            raise UsageError(f"--set {assignment}: write NAME=VALUE")
        set_setting(daq, name, value, f"--set {assignment}")
        settings.setdefault(name, value)
    # The control keeps its records' places when the channel string changes; parsed
    # afresh, they stand in the string's own order, and so do the columns.
    channels = daq.ChannelString
    daq.ChannelString = ""
    daq.ChannelString = channels
    return settings


def control(driver: str) -> kestrix.AnalogIO:
    try:
        return kestrix.AnalogIO(driver)
    except ValueError as error:
        raise UsageError(f"--driver {driver}: {error}") from None


def acquire(doc: Any, driver: str, assignments: list[str]) -> None:
    settings_sheet = sheet(doc, "Settings")
    with control(driver) as daq:
        settings = apply_settings(daq, read_settings(settings_sheet) or dict(DEFAULTS),
                                  assignments)
        daq.Acquire()
        print(daq, daq.status, sep="\n")
        write_settings(settings_sheet, daq, list(settings))
        write_data(sheet(doc, "Data"), daq)


def run(path: pathlib.Path, driver: str, assignments: list[str]) -> None:
    with tempfile.TemporaryDirectory(prefix="kestrix-calc-") as folder:
        temp = pathlib.Path(folder)
        office, desktop = start_office(temp / "profile")
        try:
            url = path.as_uri() if path.exists() else "private:factory/scalc"
            doc = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))
            try:
                acquire(doc, driver, assignments)
                saved = temp / "sheet.ods"
                doc.storeToURL(saved.as_uri(), (prop("FilterName", "calc8"),))
            finally:
                doc.close(True)
            kestrix.write_file(str(path), saved.read_bytes())
        finally:
            desktop.terminate()
            office.wait(timeout=60)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sheet", type=pathlib.Path)
    parser.add_argument("--driver", default="library")
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    args = parser.parse_args()
    try:
        run(args.sheet.resolve(), args.driver, args.set)
    except UsageError as error:
        parser.exit(2, f"calc_sheet: {error}\n")
    except KeyboardInterrupt:
        parser.exit(130, "calc_sheet: stopped; the sheet is as it was\n")
    except (kestrix.Error, OSError) as error:
        parser.exit(1, f"calc_sheet: {error}; the sheet is as it was\n")


if __name__ == "__main__":
    main()
