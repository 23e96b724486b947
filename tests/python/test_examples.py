"""The examples, run as a user runs them, on the driver library's simulated board in
virtual time; each prints what tests/python/expected/NAME.out holds."""

import os
import pathlib
import subprocess
import sys

import pytest

from conftest import ROOT, VIRTUAL

pytest.importorskip("kestrix")

EXPECTED = pathlib.Path(__file__).resolve().parent / "expected"
EXAMPLES = sorted(p for p in (ROOT / "examples").glob("*.py") if p.name != "calc_sheet.py")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_example_prints_what_it_should(example, tmp_path):
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run([sys.executable, str(example)], cwd=tmp_path, env=env,
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout == (EXPECTED / f"{example.stem}.out").read_text()


def test_every_example_is_run():
    assert {p.stem for p in EXAMPLES} == {p.stem for p in EXPECTED.glob("*.out")}
