#!/usr/bin/env python3
# The mission screen's pictures: a still from each level's fly-over, taken by the built game in
# its window under Xvfb (the interface hidden, the fly-over a little way in), then cut to the
# tile's rounded corners with a dark scrim at the bottom that the tile's texts sit on, and
# written to assets/pictures/missions/<scene>.png (the game reads them as
# "Pictures/missions/<scene>"). Needs the game built and xvfb-run; not part of run_all.py,
# which needs neither. Run it again after a level's fly-over or the town changes:
#   python3 tools/scenegen/mission/thumbnails.py [path/to/dadsday]   (default build/test/src/dadsday)
import os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
# this folder's select.py would stand in for the standard one that subprocess needs
sys.path = [p for p in sys.path if os.path.abspath(p or ".") != HERE]
import struct, subprocess, tempfile, zlib
sys.path.insert(0, HERE)
from hud import ASSETS
import levels

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
W, H = 312, 200          # the tile's shape (select.py), at a little over its landscape size
RADIUS = 28              # the tile's corner radius at this size
SECONDS_IN = 2.2         # how far into the fly-over the still is taken
OUT = os.path.join(ASSETS, "pictures", "missions")

# ---------------- PNG in and out (8-bit RGB or RGBA, as the game writes and reads them) ----------------
def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    i, idat, w = 8, b"", None
    while i < len(data):
        n, kind = struct.unpack(">I4s", data[i:i + 8])
        body = data[i + 8:i + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG layout"
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        i += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows

def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

# ---------------- the tile's cut ----------------
def corner_alpha(x, y):
    # coverage of the rounded rectangle at pixel (x, y), a pixel wide soft edge
    cx = min(max(x + 0.5, RADIUS), W - RADIUS)
    cy = min(max(y + 0.5, RADIUS), H - RADIUS)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    return max(0.0, min(1.0, RADIUS + 0.5 - d))

def finish(rows):
    out = []
    for y, row in enumerate(rows):
        t = y / (H - 1)
        # the lower half darkens towards the bottom, where the title and the reward sit
        dark = 0.12 + 0.62 * max(0.0, (t - 0.3) / 0.7) ** 1.3
        line = []
        for x, (r, g, b) in enumerate(row):
            k = 1 - dark
            line.append((int(r * k + 11 * dark), int(g * k + 22 * dark), int(b * k + 38 * dark), int(255 * corner_alpha(x, y))))
        out.append(line)
    return out

def script(shots):
    lines = []
    for L in levels.LEVELS:
        lines += [
            "pref set int Level %d" % levels.LEVELS.index(L),
            "load " + L["scene"],
            "until /GamePlayUI/Canvas/SkipAnimation.active == true timeout 20",
            "run %g" % SECONDS_IN,
            "set /GamePlayUI/Canvas.active false",
            "step 2",
            "screenshot %s" % os.path.join(shots, L["scene"] + ".png"),
        ]
    return "\n".join(lines) + "\n"

def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test", "src", "dadsday")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "stills.dds")
        with open(path, "w") as f:
            f.write(script(tmp))
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (W * 2, H * 2), game, "--windowed",
                        "--size", "%dx%d" % (W, H), "--ads", "off", "--data-dir", os.path.join(tmp, "data"),
                        "--script", path], check=True, stdout=subprocess.DEVNULL)
        for L in levels.LEVELS:
            w, h, rows = read_png(os.path.join(tmp, L["scene"] + ".png"))
            assert (w, h) == (W, H), "the still came out %dx%d" % (w, h)
            write_png(os.path.join(OUT, L["scene"] + ".png"), W, H, finish(rows))
    print("wrote", len(levels.LEVELS), "pictures to", os.path.relpath(OUT, ROOT))

if __name__ == "__main__":
    main()
