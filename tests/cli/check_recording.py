"""Reads a recording of `kestrix record` back with readers nobody here wrote.

  check_recording.py count FILE       prints the samples per channel that FILE holds
                                      (CSV rows, h5py's dataset, sigrok-cli's count),
                                      after checking that the file is whole: a CSV ends
                                      with a whole line, an HDF5 file's sample_count is
                                      its dataset's length
  check_recording.py same REC.h5 BLOCK.h5
                                      the recording holds the block acquisition's values
                                      and attributes (less the start's time), with its
                                      sample dimension unlimited and a sample_count
  check_recording.py grows FILE       h5py opens FILE in SWMR mode while it is written
                                      and sees its dataset grow
Exits 1 with what is wrong.
"""
import subprocess
import sys
import time


def csv_count(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\n"):
        sys.exit(f"{path}: does not end with a whole line")
    lines = data.split(b"\n")[:-1]
    width = lines[0].count(b",")
    for line in lines[1:]:
        if line.count(b",") != width:
            sys.exit(f"{path}: a line of {line.count(b',') + 1} fields: {line!r}")
    return len(lines) - 1


def h5_count(path):
    import h5py
    with h5py.File(path, "r", swmr=True) as f:
        volts = f["acquisition/volts"]
        n = volts.shape[1]
        if volts.attrs["sample_count"] != n:
            sys.exit(f"{path}: sample_count {volts.attrs['sample_count']}, dataset {n}")
        volts[:, :]  # every chunk reads
        return n


def sr_count(path):
    out = subprocess.run(["sigrok-cli", "-i", path, "--show"], capture_output=True, text=True)
    for line in out.stdout.splitlines():
        if line.startswith("Analog sample count: "):
            return int(line.split(": ")[1])
    sys.exit(f"{path}: sigrok-cli --show: {out.stdout}{out.stderr}")


def grows(path):
    import h5py
    for _ in range(100):  # the file and its first block come within seconds
        try:
            f = h5py.File(path, "r", swmr=True)
            break
        except OSError:
            time.sleep(0.1)
    else:
        sys.exit(f"{path}: h5py cannot open it while it is written")
    volts = f["acquisition/volts"]
    first = volts.shape[1]
    for _ in range(100):
        time.sleep(0.1)
        volts.refresh()
        if volts.shape[1] > first:
            print(first, volts.shape[1])
            return
    sys.exit(f"{path}: the dataset stayed at {first} samples")


def same(recording, block):
    import h5py
    import numpy as np
    with h5py.File(recording, "r") as r, h5py.File(block, "r") as b:
        rv, bv = r["acquisition/volts"], b["acquisition/volts"]
        faults = []
        if not np.array_equal(rv[()], bv[()]):
            faults.append("the values differ")
        if rv.maxshape[1] is not None or rv.chunks is None:
            faults.append(f"the samples are not extendable: {rv.maxshape}, {rv.chunks}")
        if rv.attrs["sample_count"] != bv.shape[1]:
            faults.append(f"sample_count {rv.attrs['sample_count']}, not {bv.shape[1]}")
        for name, value in bv.attrs.items():
            if name != "first_conversion" and not np.array_equal(rv.attrs.get(name), value):
                faults.append(f"attribute {name}: {rv.attrs.get(name)!r}, not {value!r}")
        if "first_conversion" not in rv.attrs:
            faults.append("no first_conversion")
        if faults:
            sys.exit("\n".join(faults))


if __name__ == "__main__":
    if sys.argv[1] == "same":
        same(sys.argv[2], sys.argv[3])
        sys.exit(0)
    what, path = sys.argv[1], sys.argv[2]
    if what == "grows":
        grows(path)
    elif path.endswith(".csv"):
        print(csv_count(path))
    elif path.endswith(".h5"):
        print(h5_count(path))
    else:
        print(sr_count(path))
