#!/usr/bin/env bash
# Tests the Comedi backend against the kernel's own comedi_test board: builds the tests
# as one static program, boots it as the init of a virtual machine on Debian's 6.1
# kernel (under QEMU's emulation: no module loading or Comedi is needed on this
# machine) with the driver library and `kestrix` beside it, and closes with the line
# "N passed, M failed". The kernel package is fetched once and kept under build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
cache=build/comedi-kernel
work=build/comedi-guest

scripts/ensure-deps.sh
echo "== build"
cmake --preset default >/dev/null
cmake --build --preset default --target kx_comedi_guest kestrix kx_nidaq32 kx_nidex32

# The newest 6.1 kernel that Debian offers, unpacked to its image and the two modules.
kernel_dir=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name '6.1.*' 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$kernel_dir" ] || [ ! -f "$kernel_dir/vmlinuz" ]; then
  echo "== kernel"
  find_package() {
    apt-cache search --names-only '^linux-image-6\.1\.0-[0-9]+-amd64$' | awk '{print $1}' | sort -V | tail -1
  }
  package=$(find_package)
  if [ -z "$package" ]; then apt-get update -qq; package=$(find_package); fi
  [ -n "$package" ] || { echo "no linux-image-6.1 package is offered" >&2; exit 1; }
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  (cd "$download" && apt-get download -qq "$package" 2>/dev/null)
  dpkg-deb --fsys-tarfile "$download"/*.deb |
    tar -x -C "$download" --wildcards './boot/vmlinuz-*' '*/comedi.ko' '*/comedi_test.ko'
  version=$(basename "$download"/boot/vmlinuz-* | sed 's/^vmlinuz-//')
  kernel_dir="$cache/$version"
  mkdir -p "$kernel_dir"
  cp "$download"/boot/vmlinuz-* "$kernel_dir/vmlinuz"
  find "$download" -name comedi.ko -exec cp {} "$kernel_dir/" \;
  find "$download" -name comedi_test.ko -exec cp {} "$kernel_dir/" \;
fi

echo "== initramfs"
rm -rf "$work/root"
mkdir -p "$work/root/modules" "$work/root/kestrix"
strip -o "$work/root/init" "$build/tests/kx_comedi_guest"
cp "$kernel_dir"/comedi.ko "$kernel_dir"/comedi_test.ko "$work/root/modules/"
for file in kestrix libnidaq32.so libnidex32.so; do strip -o "$work/root/kestrix/$file" "$build/$file"; done
# The shared libraries the host and the driver library load, at the paths they are found.
for lib in $(ldd "$build/kestrix" "$build/libnidaq32.so" "$build/libnidex32.so" |
             awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}' | sort -u); do
  mkdir -p "$work/root$(dirname "$lib")"
  cp -L "$lib" "$work/root$lib"
done
(cd "$work/root" && find . | cpio -o -H newc --quiet) >"$work/initrd"

echo "== boot"
# TCG: the emulated machine boots where there is no KVM, and hangs with it here. A run
# takes seconds; a machine that has not powered off after 5 minutes is stopped.
timeout 300 qemu-system-x86_64 -accel tcg -cpu max -m 256 -nographic -no-reboot \
  -kernel "$kernel_dir/vmlinuz" -initrd "$work/initrd" \
  -append "console=ttyS0 quiet panic=-1 rdinit=/init" </dev/null | tr -d '\r' | tee "$work/console.log" ||
  true
result=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$work/console.log" | tail -1 || true)
if [ -z "$result" ]; then
  echo "0 passed, 1 failed"
  echo "the virtual machine gave no result (see $work/console.log)" >&2
  exit 1
fi
failed=$(echo "$result" | sed -E 's/.* ([0-9]+) failed$/\1/')
echo "$result"
[ "$failed" -eq 0 ]
