"""Reads back what `kestrix acquire` wrote with readers nobody here wrote, and compares.

  check_formats.py wav CSV WAV    every sample of sigrok-cli's float WAV is the CSV's
                                  value rounded to float32
  check_formats.py h5 CSV VALUES H5
                                  h5dump's 17-digit values (-m %.17g -y -o VALUES) are the CSV's values (which
                                  write them to 15 digits); with h5py, its values are
                                  h5dump's bit for bit and its attributes are as written
Prints what differs and exits 1; exits 0 when all agree.
"""
import re
import struct
import sys


def csv_columns(path):
    with open(path) as f:
        header = f.readline().strip().split(",")
        rows = [line.strip().split(",") for line in f if line.strip()]
    return header[1:], [[row[k] for row in rows] for k in range(1, len(header))]


def table_text(value):
    """A number as the tables write it: 15 significant digits, trailing zeros dropped."""
    if value == 0:
        return "0"
    return ("%.15g" % value).replace("e", "E")


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def wav_channels(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: no WAV file")
    at, channels = 12, None
    while at < len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:]
        if chunk == b"fmt ":
            tag, channels, _, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag != 3 or bits != 32:
                sys.exit(f"{path}: format {tag} with {bits} bits, not float32")
        elif chunk == b"data":
            # sigrok-cli streams: the size it writes may be unknown (all bits set).
            body = body[:size] if size != 0xFFFFFFFF else body
            samples = struct.unpack(f"<{len(body) // 4}f", body[:len(body) // 4 * 4])
            return [list(samples[k::channels]) for k in range(channels)]
        at += 8 + size + (size & 1)
    sys.exit(f"{path}: no samples")


def check_wav(csv, wav):
    names, columns = csv_columns(csv)
    channels = wav_channels(wav)
    if len(channels) != len(columns):
        return [f"{len(channels)} channels in the WAV, {len(columns)} in the table"]
    faults = []
    for name, column, samples in zip(names, columns, channels):
        if len(samples) != len(column):
            faults.append(f"{name}: {len(samples)} samples, the table has {len(column)}")
            continue
        for i, (text, sample) in enumerate(zip(column, samples)):
            if float32(float(text)) != sample:
                faults.append(f"{name}[{i}]: {sample!r} in the WAV, {text} in the table")
                break
    return faults


def h5dump_values(path):
    """The values that `h5dump -y -o PATH` wrote: numbers between commas and blanks."""
    return [float(v) for v in re.split(r"[,\s]+", open(path).read()) if v]


def check_h5(csv, dump, h5):
    names, columns = csv_columns(csv)
    values = h5dump_values(dump)
    faults = []
    expected = [text for column in columns for text in column]
    if len(values) != len(expected):
        return [f"h5dump shows {len(values)} values, the table has {len(expected)}"]
    for i, (v, text) in enumerate(zip(values, expected)):
        if table_text(v) != text:
            faults.append(f"value {i}: {v!r} in the file, {text} in the table")
            break
    try:
        import h5py
        import numpy
    except ImportError:
        print("h5py is not installed: the file was read with h5dump only")
        return faults
    with h5py.File(h5, "r") as f:
        volts = f["/acquisition/volts"]
        if volts.dtype != numpy.float64 or volts.shape != (len(columns), len(columns[0])):
            faults.append(f"volts is {volts.dtype} {volts.shape}")
        if volts.compression is None or volts.chunks is None:
            faults.append("volts is neither chunked nor compressed")
        if volts[()].flatten().tolist() != values:
            faults.append("h5py and h5dump read different values")
        a = volts.attrs
        expected_attrs = {
            "sample_rate": 1000.0, "DeltaT": 0.00025, "units": "V", "time_units": "s",
            "board": "PCI-MIO-16E-4", "board_type_code": 206, "wait_for_trigger": 1,
            "trigger_level": 0.25,
        }
        for key, want in expected_attrs.items():
            if a.get(key) != want:
                faults.append(f"attribute {key}: {a.get(key)!r}, not {want!r}")
        for key, want in [("channel_names", names), ("channel_keys", ["0", "1", "2", "3"]),
                          ("channel_numbers", [0, 1, 2, 3]), ("gains", [1, 1, 1, 1])]:
            got = list(a.get(key, []))
            if got != want or (key.endswith(("names", "keys")) and
                               not all(type(s) is str for s in got)):
                faults.append(f"attribute {key}: {got!r}, not {want!r}")
        if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z", a.get("first_conversion", "")):
            faults.append(f"attribute first_conversion: {a.get('first_conversion')!r}")
    return faults


def main():
    kind = sys.argv[1]
    faults = check_wav(*sys.argv[2:4]) if kind == "wav" else check_h5(*sys.argv[2:5])
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


main()
