#!/usr/bin/env bash
# Tests KestrixDAQ as users install it, three ways, each run with no environment
# variables, from a folder outside the tree and with no build tree on any path:
#   1. `cmake --install build/default` into a throw-away prefix;
#   2. the Debian package (`cpack -G DEB` from the same build), installed with dpkg -i and
#      removed with dpkg -r inside a private mount namespace whose /usr, /etc and /var are
#      overlays, so that the machine itself is never changed;
#   3. `pip install --no-build-isolation .` into a virtual environment made with
#      --system-site-packages, for Debian's numpy: the package and `kestrix`.
# In each: `kestrix devices`, an acquisition to .h5, `import kestrix` on the default
# driver (the driver library the install holds), and the embedding example built against
# the installed SDK (CMake package and pkg-config) and run.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$PWD/build/default

scripts/ensure-deps.sh
echo "== build"
cmake --preset default >/dev/null
cmake --build --preset default

work=$(mktemp -d /tmp/kestrix-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(KestrixDAQ VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
  echo "test-install: $*" >&2
  exit 1
}

# Runs a command as a user's shell would: a bare environment, in the work folder.
bare() { (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work/home" "$@"); }

# The checks that every way of installing passes. $1: the kestrix program, $2: the
# Python that imports the package, $3: the folder where the driver library must be.
check_installed() {
  local kestrix=$1 python=$2 libdir=$3
  [ "$(bare "$kestrix" --version)" = "kestrix $version" ] || fail "$kestrix --version"
  bare "$kestrix" devices | grep "PCI-MIO-16E-4" >/dev/null || fail "kestrix devices finds no board"
  bare "$kestrix" acquire --set IOType=1 --set ChannelString=0:3 --set NumSamples=200 \
    --output "$work/run.h5" 2>/dev/null
  h5ls "$work/run.h5/acquisition/volts" | grep "{4, 200}" >/dev/null || fail "no 4 x 200 acquisition"
  rm "$work/run.h5"
  # The default driver is the installed driver library, loaded with no help from outside.
  bare "$python" -c "
import kestrix
assert kestrix.__version__ == '$version', kestrix.__version__
with kestrix.AnalogIO() as daq:
    daq.ChannelString, daq.IOType, daq.NumSamples = '0:3', 1, 100
    daq.Acquire()
    assert daq.read().shape == (4, 100), daq.read().shape
maps = open('/proc/self/maps').read()
assert '$libdir/libnidaq32.so' in maps, [l for l in maps.splitlines() if 'nidaq' in l]
" || fail "$python: import kestrix and an acquisition on the driver library of $libdir"
}

# The ELF files of an installed tree name no build folder and find their libraries
# relative to themselves.
check_runpaths() {
  local root=$1 file runpath
  while IFS= read -r file; do
    runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    case "$runpath" in "" | '$ORIGIN'*) ;; *) fail "$file: RUNPATH $runpath" ;; esac
    # What the program can reach at run time; its debug information may name the
    # folders it was built in, as every build with debug information does.
    strip --strip-debug -o "$work/stripped" "$file"
    if strings "$work/stripped" | grep "$build" >/dev/null; then fail "$file names the build tree"; fi
  done < <(find "$root" -type f \( -name '*.so*' -o -perm -u+x \) -exec sh -c \
    'head -c4 "$1" | grep -q ELF' _ {} \; -print)
}

# The man pages, the desktop entry and the completion. $1: the prefix.
check_desktop() {
  local prefix=$1 page
  for page in kestrix kestrix-workbench kestrix-shell kestrix-devices kestrix-acquire \
    kestrix-send kestrix-log kestrix-doc kestrix-register kestrix-unregister; do
    bare man -l "$prefix/share/man/man1/$page.1" | grep "^NAME" >/dev/null || fail "man page $page"
  done
  desktop-file-validate "$prefix/share/applications/kestrix-workbench.desktop"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/kestrix-workbench.svg" ] || fail "no icon"
  bare bash -c "source '$prefix/share/bash-completion/completions/kestrix' && complete -p kestrix" \
    >/dev/null || fail "the completion"
  [ "$(bare "$prefix/bin/kestrix-workbench" --version)" = "Kestrix Workbench $version" ] ||
    fail "kestrix-workbench --version without a display"
  bare "$prefix/bin/kestrix-workbench" --help | grep -- "--driver" >/dev/null || fail "workbench --help"
  bare "$prefix/bin/kestrix" shell --help | grep "usage: kestrix shell" >/dev/null || fail "shell --help"
}

# The embedding example, built against the SDK of the prefix: with CMake from the
# installed copy of the example, and with pkg-config.
check_sdk() {
  local prefix=$1 out
  bare cmake -S "$prefix/share/doc/kestrixdaq/examples/embed" -B "$work/embed" -G Ninja \
    "-DCMAKE_PREFIX_PATH=$prefix" >/dev/null
  bare cmake --build "$work/embed" >/dev/null
  out=$(bare "$work/embed/embed")
  echo "$out" | grep "^time,ch0,ch1,ch2,ch3$" >/dev/null || fail "embed prints no four channels"
  [ "$(echo "$out" | grep -c '^[0-9]')" -eq 10 ] || fail "embed prints no 10 scans: $out"
  rm -rf "$work/embed"
  # shellcheck disable=SC2046
  bare c++ -std=c++20 "$prefix/share/doc/kestrixdaq/examples/embed/embed.cpp" -o "$work/embed-pc" \
    $(pkg-config --with-path="$prefix/lib/pkgconfig" --cflags --libs kestrix)
  bare "$work/embed-pc" | grep "Data transfer sucessful" >/dev/null || fail "embed built with pkg-config"
  rm "$work/embed-pc"
}

mkdir -p "$work/home"
echo "== cmake --install into a prefix"
start=$SECONDS
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
site=$(cd "$prefix" && echo lib/python3*/dist-packages)
# Python looks only in its own prefixes' site folders: this one's is named to it.
cat >"$work/prefix-python" <<EOF
#!/bin/sh
[ "\$1" = -c ] || exit 2
exec /usr/bin/python3 -c "import site; site.addsitedir('$prefix/$site')
\$2"
EOF
chmod +x "$work/prefix-python"
check_installed "$prefix/bin/kestrix" "$work/prefix-python" "$prefix/lib"
check_runpaths "$prefix"
check_desktop "$prefix"
check_sdk "$prefix"
# The component server is found in the library folder, registered and unregistered.
bare "$prefix/bin/kestrix" register | grep -q "$prefix/lib/libKestrixDAQ.so registered" ||
  fail "kestrix register"
bare "$prefix/bin/kestrix" unregister >/dev/null
echo "prefix: passed in $((SECONDS - start)) s"

echo "== the Debian package"
start=$SECONDS
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(echo "$work"/deb/kestrixdaq_*.deb)
dpkg-deb -f "$deb" Depends | grep "python3-numpy" >/dev/null || fail "the package depends on no numpy"
for tree in usr etc var; do mkdir -p "$work/overlay/$tree/upper" "$work/overlay/$tree/work"; done
export -f bare fail check_installed check_runpaths check_desktop check_sdk
export work version build deb
unshare --mount --propagation private bash -euo pipefail -c '
  for tree in usr etc var; do
    mount -t overlay overlay -o "lowerdir=/$tree,upperdir=$work/overlay/$tree/upper,workdir=$work/overlay/$tree/work" "/$tree"
  done
  dpkg -i "$deb" >/dev/null
  check_installed /usr/bin/kestrix /usr/bin/python3 /usr/lib
  check_runpaths /usr/lib/python3*/dist-packages/kestrix
  check_desktop /usr
  check_sdk /usr
  bare man -w kestrix-acquire >/dev/null || fail "man kestrix-acquire"
  files=$(dpkg -L kestrixdaq | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  dpkg -r kestrixdaq >/dev/null
  for f in $files; do [ ! -e "$f" ] || fail "dpkg -r left $f"; done
  ! dpkg-query -W -f="\${Status}" kestrixdaq 2>/dev/null | grep -q " installed" ||
    fail "kestrixdaq is still installed"
'
echo "deb: passed in $((SECONDS - start)) s"

echo "== pip install into a virtual environment"
start=$SECONDS
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --no-build-isolation --no-index "$source_dir" >/dev/null
check_installed "$work/venv/bin/kestrix" "$work/venv/bin/python" \
  "$(echo "$work"/venv/lib/python3*/site-packages/kestrix)"
check_runpaths "$work/venv/bin/kestrix"
check_runpaths "$work/venv/lib"
echo "pip: passed in $((SECONDS - start)) s"
