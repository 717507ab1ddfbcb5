"""What the generators share: where the repository's files are and where a run writes its own, the
sounds' sample rate, the writers of the formats they make (Ogg Vorbis and 16-bit PCM WAV sounds, 8-bit
RGBA PNG pictures) and the Picture most of the pictures are drawn on.

A generator writes into the repository unless it is given `--out DIR`; then it writes the same files
laid out under DIR as they are under the repository (DIR/content/sounds/..., DIR/app/desktop/icons/...)
and leaves the repository alone. What it reads (the hand-made templates a level builds on) always comes
from the repository. The tests regenerate into a temporary folder that way and compare byte for byte.
Standard library only; the Ogg Vorbis writer drives Debian's oggenc (vorbis-tools), which gives the same
bytes from the same samples and serial number.
"""
import argparse
import math
import os
import struct
import subprocess
import wave
import zlib

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(REPO, "content")
RATE = 22050

_out = REPO


def command_line(doc, argv=None, names=None):
    """Reads a generator's arguments: --out DIR and, when `names` describes them, names to make."""
    parser = argparse.ArgumentParser(description=doc.strip().splitlines()[0])
    parser.add_argument("--out", metavar="DIR",
                        help="write the files under DIR, laid out as in the repository, instead of into it")
    if names:
        parser.add_argument("names", nargs="*", help=names)
    args = parser.parse_args(argv)
    if args.out:
        set_out(args.out)
    return args


def set_out(folder):
    global _out
    _out = os.path.abspath(folder)


def output(*parts):
    """Where the file at `parts` (relative to the repository) is written; its folder is made."""
    path = os.path.join(_out, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def output_folder(*parts):
    """Where the folder at `parts` (relative to the repository) is written; it is made."""
    path = os.path.join(_out, *parts)
    os.makedirs(path, exist_ok=True)
    return path


def shown(path):
    """A written file's path as a message shows it: relative to the output folder."""
    return os.path.relpath(path, _out)


# ---- sounds ----------------------------------------------------------------------------------------

def write_wav(path, pcm, channels=1):
    """Writes 16-bit samples at RATE: `pcm` is their bytes, little-endian, channels interleaved."""
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def write_ogg(path, pcm, channels=1, quality=4, comments=None):
    """Writes 16-bit samples at RATE (`pcm` as for write_wav) as Ogg Vorbis of `quality` (-1 to 10), with
    `comments` (name: value) in its header. The stream's serial number comes from the file's name, so the
    same samples always give the same bytes."""
    serial = zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF
    command = ["oggenc", "--quiet", "--raw", "--raw-bits=16", f"--raw-chan={channels}", f"--raw-rate={RATE}",
               "--raw-endianness=0", f"--quality={quality}", f"--serial={serial}", "--output", path]
    for name, value in (comments or {}).items():
        command += ["--comment", f"{name}={value}"]
    subprocess.run(command + ["-"], input=pcm, check=True)


# ---- pictures --------------------------------------------------------------------------------------

def write_png(path, width, height, rgba):
    """Writes 8-bit straight RGBA: `rgba` is width x height x 4 bytes, the top row first."""
    row = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * row:(y + 1) * row]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Picture:
    """An RGBA picture drawn in with shapes, each blended over what is there; saved as
    content/pictures/NAME.png."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(c[i] * a + p[i] * (1 - a))
            p[3] = max(p[3], c[3])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r0 <= d <= r1:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        self.ring(cx, cy, 0, r, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c) if width > 2 else self.put(
                int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c)

    def save(self, name):
        rgba = bytearray()
        for p in self.px:
            rgba += bytes(p)
        write_png(output("content", "pictures", name + ".png"), self.w, self.h, rgba)
