#!/usr/bin/env python3
"""Compares two folders of PNG pictures pixel for pixel (8-bit RGB or RGBA, as the game writes).

Usage: scripts/pixel-diff.py BEFORE_DIR AFTER_DIR
Prints one line per picture that differs and a total; exits 1 when any picture differs or is
missing on one side. Needs only the standard library.
"""
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def differing_pixels(a, b):
    (wa, ha, ca, ra), (wb, hb, cb, rb) = a, b
    if (wa, ha, ca) != (wb, hb, cb):
        return None
    count = 0
    for row_a, row_b in zip(ra, rb):
        if row_a == row_b:
            continue
        for x in range(wa):
            if row_a[x * ca:(x + 1) * ca] != row_b[x * cb:(x + 1) * cb]:
                count += 1
    return count


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    names = sorted({p.name for p in before.glob("*.png")} | {p.name for p in after.glob("*.png")})
    compared = different_files = different_pixels = total_pixels = 0
    for name in names:
        if not (before / name).exists() or not (after / name).exists():
            print(f"{name}: only in {'after' if (after / name).exists() else 'before'}")
            different_files += 1
            continue
        a, b = read_png(before / name), read_png(after / name)
        compared += 1
        total_pixels += a[0] * a[1]
        count = differing_pixels(a, b)
        if count is None:
            print(f"{name}: sizes differ ({a[0]}x{a[1]} against {b[0]}x{b[1]})")
            different_files += 1
        elif count:
            print(f"{name}: {count} pixels differ")
            different_files += 1
            different_pixels += count
    print(f"{compared} pictures compared ({total_pixels} pixels), {different_files} differ, "
          f"{different_pixels} pixels different")
    return 1 if different_files else 0


if __name__ == "__main__":
    sys.exit(main())
