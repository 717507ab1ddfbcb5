#!/usr/bin/env python3
"""Makes the enemy kinds' growls and death cries and the ammunition gift's pickup sound:
content/sounds/<Kind>Growl.wav, <Kind>Death.wav, GiftPickup.wav.

Plain versions from a fixed seed, standard library only; made by tools/make_assets.py.
"""
import math
import random

from make_assets import RATE, growl, write_wav

# Kind: (seed, seconds, base pitch in Hz). Low for the big ones, high for the woman and the runt.
GROWLS = {
    "Zombi2AI": (50, 2.2, 62),
    "WomanZombie": (51, 1.2, 165),
    "Zombie3AI": (52, 1.4, 80),
    "Monster5": (53, 1.8, 42),
    "Monster6": (54, 1.5, 95),
    "Monster7": (55, 1.1, 120),
    "Monster8": (56, 0.8, 150),
    "Monster9": (57, 1.6, 55),
}

# The kinds that die with a cry: (seed, seconds, starting pitch).
DEATHS = {
    "Zombi2AI": (60, 1.3, 120),
    "WomanZombie": (61, 1.2, 420),
    "Monster6": (62, 1.5, 260),
}


def death_cry(seed, length, hz):
    """A cry that breaks and sinks: a rough tone falling an octave and more, fading into a gurgle."""
    rng = random.Random(seed)
    out = []
    phase = 0.0
    low = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        u = t / length
        f = hz * (1.0 - 0.6 * u) * (1 + 0.05 * math.sin(2 * math.pi * 9 * t))
        phase += 2 * math.pi * f / RATE
        tone = sum(math.sin(phase * m) / m for m in (1, 2, 3, 4))
        low += (rng.uniform(-1, 1) - low) * (0.3 - 0.2 * u)
        gurgle = 0.5 + 0.5 * math.sin(2 * math.pi * 14 * t) if u > 0.55 else 1.0
        level = min(1.0, t / 0.03) * (1 - u) ** 1.2
        out.append((0.5 * tone * (1 - u) + 0.8 * low * gurgle) * level * 0.7)
    return out


def pickup(seed, length):
    """Cartridges rattling into a pouch, then a bright rising chime."""
    rng = random.Random(seed)
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        rattle = 0.0
        for k, at in enumerate((0.0, 0.05, 0.09, 0.12)):
            if t >= at:
                d = t - at
                rattle += math.sin(2 * math.pi * (2400 + 300 * k) * d) * math.exp(-d / 0.015)
        rattle += rng.uniform(-1, 1) * math.exp(-t / 0.05) * 0.4
        chime = 0.0
        if t > 0.12:
            d = t - 0.12
            f = 880 if d < 0.12 else 1320
            chime = math.sin(2 * math.pi * f * d) * math.exp(-d / 0.3) * min(1.0, d / 0.005)
        out.append(0.35 * rattle + 0.45 * chime)
    return out


def make_enemy_sounds():
    for kind, (seed, length, hz) in GROWLS.items():
        write_wav(kind + "Growl", growl(seed, length, hz))
    for kind, (seed, length, hz) in DEATHS.items():
        write_wav(kind + "Death", death_cry(seed, length, hz))
    write_wav("GiftPickup", pickup(63, 0.7))


if __name__ == "__main__":
    make_enemy_sounds()
