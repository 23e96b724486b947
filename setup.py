"""Builds the kestrix package for pip: CMake makes the extension and the driver library
that the package holds beside it (the option KX_PYTHON_WHEEL), scikit-build packs them."""

import re
from pathlib import Path

from skbuild import setup


def project_version():
    """The version that project(VERSION) in the top CMakeLists.txt sets, its one home."""
    text = (Path(__file__).parent / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(KestrixDAQ VERSION ([0-9.]+)", text).group(1)


# scikit-build takes an installed file into a package when it lies where package_dir
# puts that package, so CMake installs the package there (KX_PYTHON_SITE).
setup(
    version=project_version(),
    packages=["kestrix"],
    package_dir={"kestrix": "apps/python/kestrix"},
    cmake_args=["-DKX_PYTHON_WHEEL=ON", "-DKX_PYTHON_SITE=apps/python", "-DKX_BENCHMARKS=OFF"],
)
