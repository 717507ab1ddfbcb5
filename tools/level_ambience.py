"""Makes the level's ambient sounds: the helicopter at the end of a level, the player's two footsteps
and the street's background sound that plays under the flickering lights.

Plain versions, synthesised from fixed seeds with the standard library only, so running it again gives
the same bytes. The looping clips (Helicopter, StreetAmbience) end where they begin, so that they loop
without a click. Called from make_assets.py; on its own: python3 tools/level_ambience.py
"""
import math
import os
import random
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
RATE = 22050


def write_wav(name, samples):
    path = os.path.join(ROOT, "sounds", name + ".wav")
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def low_passed_noise(rng, n, smoothing):
    """White noise through a one-pole low-pass: `smoothing` near 0 is dark, near 1 bright."""
    out = []
    low = 0.0
    for _ in range(n):
        low += (rng.uniform(-1, 1) - low) * smoothing
        out.append(low)
    return out


def seamless(samples, overlap):
    """Cross-fades the last `overlap` samples into the first ones, so the clip loops smoothly."""
    n = len(samples) - overlap
    out = samples[:n]
    for k in range(overlap):
        a = k / overlap
        out[k] = out[k] * a + samples[n + k] * (1 - a)
    return out


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def helicopter(seed, length):
    """Rotor blades chopping the air (a thump per blade pass, 4 blades at 5 turns a second) over the
    turbine's whine and a rumble. A whole number of blade passes, so that it loops."""
    rng = random.Random(seed)
    overlap = int(0.05 * RATE)
    n = int(length * RATE) + overlap
    rumble = low_passed_noise(rng, n, 0.03)
    hiss = low_passed_noise(rng, n, 0.5)
    passes = 20.0  # blade passes a second
    out = []
    for i in range(n):
        t = i / RATE
        phase = (t * passes) % 1.0
        chop = math.exp(-phase / 0.09)  # each blade pass: a sharp swell of air that dies away
        thump = math.sin(2 * math.pi * 55 * t) * chop
        whine = 0.12 * math.sin(2 * math.pi * 1150 * t) + 0.06 * math.sin(2 * math.pi * 2300 * t)
        out.append(0.9 * thump + 1.6 * rumble[i] * (0.4 + chop) + 0.35 * hiss[i] * chop + whine)
    return normalise(seamless(out, overlap), 0.8)


def footstep(seed, pitch):
    """A shoe on asphalt: a soft low thud, then the scuff of grit."""
    rng = random.Random(seed)
    n = int(0.22 * RATE)
    grit = low_passed_noise(rng, n, 0.35)
    out = []
    for i in range(n):
        t = i / RATE
        thud = math.sin(2 * math.pi * pitch * t * (1 - 0.8 * t)) * math.exp(-t / 0.025)
        scuff = grit[i] * math.exp(-max(0.0, t - 0.01) / 0.05) * min(1.0, t / 0.006)
        out.append(0.7 * thud + 1.4 * scuff)
    return normalise(out, 0.7)


def street_ambience(seed, length):
    """An empty street at night: wind rising and falling, a far-off rumble, and the hum of the street
    lights. The wind's swells are whole periods of the clip, so that it loops."""
    rng = random.Random(seed)
    overlap = int(0.5 * RATE)
    n = int(length * RATE) + overlap
    wind = low_passed_noise(rng, n, 0.05)
    gust = low_passed_noise(rng, n, 0.2)
    rumble = low_passed_noise(rng, n, 0.008)
    out = []
    for i in range(n):
        t = i / RATE
        swell = 0.55 + 0.45 * math.sin(2 * math.pi * t / length) * math.sin(2 * math.pi * 2 * t / length + 1.0)
        hum = 0.05 * (math.sin(2 * math.pi * 100 * t) + 0.5 * math.sin(2 * math.pi * 200 * t)
                      + 0.25 * math.sin(2 * math.pi * 300 * t))
        out.append(1.3 * wind[i] * swell + 0.5 * gust[i] * swell * swell + 4.0 * rumble[i] + hum)
    return normalise(seamless(out, overlap), 0.5)


def make():
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    write_wav("Helicopter", helicopter(60, 2.0))
    write_wav("FootStep1", footstep(61, 95))
    write_wav("FootStep2", footstep(62, 82))
    write_wav("StreetAmbience", street_ambience(63, 8.0))


if __name__ == "__main__":
    make()
