#!/usr/bin/env python3
"""Motion strip: runs the game headless once per listed frame, takes that frame's screenshot and
puts the shots side by side in one PNG, to judge an animation at a glance.

  tools/motion_strip.py --program build/dev/app/tripletiles --out /tmp/strip.png \
      --frames 1,4,7,10,13,16,19,25 -- --template UI/Menu/GameWinDialog

Arguments after "--" go to the program as they stand. Every shot is scaled down by --shrink.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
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
        raise ValueError(path + ": only 8-bit RGB/RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[k:k + 3]) for k in range(0, stride, channels))
        rows[-1] = b"".join(rows[-1])
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def shrink(width, height, rows, factor):
    out = []
    for y in range(0, height - height % factor, factor):
        row = rows[y]
        out.append(b"".join(row[x * 3:x * 3 + 3] for x in range(0, width - width % factor, factor)))
    return width // factor, height // factor, out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--frames", required=True, help="comma-separated frame numbers")
    parser.add_argument("--shrink", type=int, default=2)
    parser.add_argument("--crop", help="x0,y0,x1,y1 in window pixels, applied before shrinking")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    extra = args.rest[1:] if args.rest[:1] == ["--"] else args.rest
    frames = [int(f) for f in args.frames.split(",") if f]
    shots = []
    with tempfile.TemporaryDirectory() as work:
        for n in frames:
            shot = os.path.join(work, "frame%d.png" % n)
            data = os.path.join(work, "data%d" % n)
            os.makedirs(data)
            cmd = [args.program, "--headless", "--frames", str(n), "--data-dir", data, "--screenshot", shot] + extra
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            if not os.path.exists(shot):
                sys.exit("no screenshot for frame %d: %s" % (n, " ".join(cmd)))
            width, height, rows = read_png(shot)
            if args.crop:
                x0, y0, x1, y1 = (int(v) for v in args.crop.split(","))
                rows = [r[x0 * 3:x1 * 3] for r in rows[y0:y1]]
                width, height = x1 - x0, y1 - y0
            shots.append(shrink(width, height, rows, args.shrink))
    gap = b"\xff\x00\xff" * 2
    height = min(h for _, h, _ in shots)
    rows = [gap.join(rows[y] for _, _, rows in shots) for y in range(height)]
    width = sum(w for w, _, _ in shots) + 2 * (len(shots) - 1)
    write_png(args.out, width, height, rows)
    print("%s: %d frames (%s)" % (args.out, len(shots), args.frames))


if __name__ == "__main__":
    main()
