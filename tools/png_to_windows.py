#!/usr/bin/env python3
"""Writes the Windows resources from the program's pictures: a 24-bit BMP of the
background and a 16-colour ICO of the icon. Standard library only.

    python3 tools/png_to_windows.py src/qt/resources src/win32/resources
"""
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and ctype in (2, 3, 6), (depth, ctype)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    channels = {2: 3, 3: 1, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        if ctype == 3:
            pixels.append([palette[v] for v in line])
        else:
            pixels.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
    return width, height, pixels


def bmp_rows_24(width, pixels):
    out = b""
    pad = (4 - width * 3 % 4) % 4
    for row in reversed(pixels):
        out += b"".join(bytes((b, g, r)) for r, g, b in row) + b"\0" * pad
    return out


def write_bmp(path, width, height, pixels):
    body = bmp_rows_24(width, pixels)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    Path(path).write_bytes(head + info + body)


def write_ico(path, width, height, pixels):
    colours = sorted({p for row in pixels for p in row})
    assert len(colours) <= 16, f"{len(colours)} colours: the icon must have 16 at most"
    colours += [(0, 0, 0)] * (16 - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    xor = b""
    for row in reversed(pixels):
        line = bytearray()
        for x in range(0, width, 2):
            hi = index[row[x]]
            lo = index[row[x + 1]] if x + 1 < width else 0
            line.append(hi << 4 | lo)
        line += b"\0" * ((4 - len(line) % 4) % 4)
        xor += bytes(line)
    mask_stride = ((width + 31) // 32) * 4
    mask = b"\0" * (mask_stride * height)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask), 0, 0,
                       16, 0)
    image = info + palette + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    Path(path).write_bytes(header + entry + image)


def main():
    source, target = Path(sys.argv[1]), Path(sys.argv[2])
    write_bmp(target / "background.bmp", *read_png(source / "background.png"))
    write_ico(target / "icon.ico", *read_png(source / "icon.png"))


if __name__ == "__main__":
    main()
