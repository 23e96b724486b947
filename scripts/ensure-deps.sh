#!/usr/bin/env bash
# Makes sure the build tools, libraries and the comma-decimal locale that the tests run
# under are installed: installs what is missing when run as root, otherwise names it and
# stops.
set -euo pipefail

# The control, its command-line host and its tests.
packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
          clang-format locales)
# clang-14 and libFuzzer's runtime build the fuzz targets.
packages+=(clang-14 libclang-rt-14-dev)
# The workbench: Qt 6 and a sans-serif face for its forms.
packages+=(qt6-base-dev fonts-dejavu-core fonts-dejavu-extra)
# The Python module: pybind11, Python's headers, numpy and pytest; the worksheet example
# and its test: LibreOffice Calc without its user interface, and its Python bridge.
packages+=(pybind11-dev python3-dev python3-numpy python3-pytest libreoffice-calc-nogui
           python3-uno)
# The examples are type-checked against the package's stubs, and the notebook example is
# run (its kernel, its plots).
packages+=(mypy python3-nbclient python3-ipykernel python3-matplotlib)
# The data files are written with libzip and HDF5 and read back in the tests by
# sigrok-cli, h5dump and h5py.
packages+=(pkg-config libzip-dev libhdf5-dev sigrok-cli hdf5-tools python3-h5py)
# Real boards through comedilib, tested against the kernel's own test board under QEMU.
packages+=(libcomedi-dev qemu-system-x86 cpio)
# Installing: man pages made from each program's --help, the desktop entry's check, the
# Debian package's dependencies (dpkg-shlibdeps), and pip's build of the Python module
# (scikit-build, setuptools, wheel) in a virtual environment.
packages+=(help2man desktop-file-utils dpkg-dev file python3-skbuild python3-setuptools
           python3-wheel python3-pip python3-venv)
test_locale=de_DE.UTF-8

root() { [ "$(id -u)" -eq 0 ]; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if root; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The golden scripts also run with the process locale set to one whose decimal separator
# is a comma, as a graphical host takes it from the environment.
if ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  if root; then
    echo "Generating the locale $test_locale"
    localedef -i de_DE -f UTF-8 "$test_locale"
  else
    echo "Missing locale: $test_locale" >&2
    echo "Generate it with: sudo localedef -i de_DE -f UTF-8 $test_locale" >&2
    exit 1
  fi
fi
