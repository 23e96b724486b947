"""Turns the screen that Xvfb keeps in an XWD file (Xvfb -fbdir) into a PNG.

  /usr/bin/python3 scripts/xwd_to_png.py XVFB_SCREEN OUT.png [X Y WIDTH HEIGHT]

Reads only what Xvfb writes: a TrueColor screen of 32 bits per pixel. A region can be
cut out of it.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]  # 0: least significant byte first
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel, not 32")
    pixels = data[header_size + ncolors * 12:]
    return width, height, bytes_per_line, byte_order, pixels


def png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    width, height, stride, order, pixels = read_xwd(sys.argv[1])
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) > 3 else (0, 0, width, height)
    rows = []
    for line in range(y, y + h):
        row = pixels[line * stride + x * 4:line * stride + (x + w) * 4]
        # Each pixel is B, G, R, unused in memory when the least significant byte is first.
        b, g, r = (row[0::4], row[1::4], row[2::4]) if order == 0 else (row[3::4], row[2::4], row[1::4])
        rgb = bytearray(w * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = r, g, b
        rows.append(bytes(rgb))
    png(sys.argv[2], w, h, rows)


main()
