"""The examples of docs/python.md, run by doctest as a reader would type them: on the
driver library's simulated board in virtual time, in an empty folder of their own."""

import os
import subprocess
import sys

import pytest

from conftest import ROOT, VIRTUAL

pytest.importorskip("kestrix")


def test_the_python_page_s_examples_run_as_written(tmp_path):
    env = dict(os.environ, KESTRIX_SIM_CONFIG=str(VIRTUAL))
    run = subprocess.run([sys.executable, "-m", "doctest", "-o", "ELLIPSIS",
                          str(ROOT / "docs" / "python.md")], cwd=tmp_path, env=env,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    assert (tmp_path / "run.h5").exists() and (tmp_path / "run.csv").exists()
