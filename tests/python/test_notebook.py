"""The notebook example, run cell by cell by Jupyter's own client (Debian's nbclient and
ipykernel) on the simulated board in virtual time, in a folder of its own."""

import os

import pytest

from conftest import ROOT, VIRTUAL

pytest.importorskip("kestrix")
nbformat = pytest.importorskip("nbformat", reason="python3-nbformat is not installed")
nbclient = pytest.importorskip("nbclient", reason="python3-nbclient is not installed")


def test_the_notebook_runs_and_shows_the_control(tmp_path, monkeypatch):
    monkeypatch.setenv("KESTRIX_SIM_CONFIG", str(VIRTUAL))
    notebook = nbformat.read(ROOT / "examples" / "notebook.ipynb", as_version=4)
    nbclient.NotebookClient(notebook, timeout=120, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [o for cell in notebook.cells if cell.cell_type == "code" for o in cell.outputs]
    errors = [o for o in outputs if o.output_type == "error"]
    assert errors == []
    shown = [o.data["text/html"] for o in outputs if "text/html" in o.get("data", {})]
    assert shown and "<th style='text-align:left'>NumSamples</th><td>1000</td>" in shown[0]
    printed = "".join(o.get("text", "") for o in outputs)
    assert "4000 of 4000 conversions" in printed and "good 20" in printed
    assert any("image/png" in o.get("data", {}) for o in outputs)  # the plot
    assert (tmp_path / "run.h5").exists()
