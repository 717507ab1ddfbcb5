#!/usr/bin/env python3
"""Synthesises every sound the game plays and the music beds: content/sounds/NAME.wav.

Each sound is modelled on what makes it: a gunshot is a supersonic crack, a muzzle blast, a body thump,
the action's clicks and the street answering back; a growl is a rough vocal source pushed through the
throat's resonances; footsteps are a heel on asphalt and grit; the helicopter is blade slap over a
turbine whine. Every random draw comes from a fixed seed, so running this again writes the same bytes.
Loops (music, ambience, the helicopter) are made periodic by construction: whatever rings past the end
wraps round to the start, so they join without a seam.

Needs numpy (Debian's python3-numpy). Run: python3 tools/make_assets.py (which calls make_all), or
python3 tools/synth_sounds.py for the sounds alone.
"""
import numpy as np

import common
from common import RATE
TAU = 2 * np.pi


# ---- building blocks -------------------------------------------------------------------------------

def write_wav(name, signal, peak, loop=False):
    """Writes mono (1-D) or stereo (2 x N) float samples, scaled so that the loudest is `peak` of full scale,
    with any offset below hearing taken out (around the loop for a loop, from the start for a one-shot)."""
    x = np.atleast_2d(np.asarray(signal, dtype=np.float64))
    x = np.array([band(ch, 20, RATE / 2) if loop else dc_block(ch) for ch in x])
    top = np.max(np.abs(x))
    if top > 0:
        x = x * (peak / top)
    pcm = np.round(np.clip(x, -1, 1) * 32767).astype("<i2")
    common.write_wav(common.output("content", "sounds", name + ".wav"), pcm.T.tobytes(), x.shape[0])


def dc_block(x, pole=0.997):
    """Takes out a standing offset without touching what can be heard: y = x - x[-1] + pole * y[-1]."""
    out = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x.tolist()):
        prev_y = v - prev_x + pole * prev_y
        prev_x = v
        out[i] = prev_y
    return np.array(out)


def times(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def env(t, attack, decay, start=0.0):
    """Zero before `start`, a linear rise over `attack`, then an exponential fall with time constant `decay`."""
    u = t - start
    rise = np.clip(u / max(attack, 1e-6), 0, 1)
    fall = np.exp(-np.maximum(u - attack, 0) / decay)
    return np.where(u < 0, 0.0, rise * fall)


def fade_out(x, seconds):
    n = min(len(x), int(seconds * RATE))
    if n > 0:
        x[-n:] *= np.linspace(1, 0, n) ** 2
    return x


def band(x, low, high, order=2):
    """Band-limits by zeroing and tapering the spectrum (the signal is treated as periodic)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / RATE)
    gain = np.ones_like(f)
    if low > 0:
        gain *= 1 / (1 + (low / np.maximum(f, 1e-3)) ** (2 * order))
    if high < RATE / 2:
        gain *= 1 / (1 + (f / high) ** (2 * order))
    return np.fft.irfft(spectrum * gain, n)


def resonate(x, hz, q):
    """A resonant peak (a formant, a metal mode) by a two-pole filter, run sample by sample."""
    r = np.exp(-np.pi * hz / q / RATE)
    c1, c2 = 2 * r * np.cos(TAU * hz / RATE), -r * r
    g = 1 - r
    y = np.zeros(len(x))
    y1 = y2 = 0.0
    xs = x.tolist()
    out = y.tolist()
    for i, v in enumerate(xs):
        y0 = g * v + c1 * y1 + c2 * y2
        out[i] = y0
        y2, y1 = y1, y0
    return np.array(out)


def lowpass_sweep(x, start_hz, end_hz):
    """A one-pole low-pass whose corner glides from `start_hz` to `end_hz` (a debris rumble closing down)."""
    corners = np.geomspace(start_hz, end_hz, len(x))
    a = 1 - np.exp(-TAU * corners / RATE)
    out = [0.0] * len(x)
    y = 0.0
    for i, (v, k) in enumerate(zip(x.tolist(), a.tolist())):
        y += k * (v - y)
        out[i] = y
    return np.array(out)


def noise(rng, n):
    return rng.uniform(-1, 1, n)


def periodic_noise(rng, n, low, high, tilt=0.0):
    """Noise that loops seamlessly: random phases over a shaped spectrum, back through an inverse FFT."""
    f = np.fft.rfftfreq(n, 1 / RATE)
    mag = ((f >= low) & (f <= high)).astype(float) / np.maximum(f, 1.0) ** tilt
    spectrum = mag * np.exp(1j * rng.uniform(0, TAU, len(f)))
    x = np.fft.irfft(spectrum, n)
    return x / (np.max(np.abs(x)) + 1e-12)


def echo(x, delays, gains, tone=2500):
    """The street answering: later, darker copies (walls across the street, buildings further off)."""
    out = x.copy()
    dark = band(x, 0, tone)
    for d, g in zip(delays, gains):
        k = int(d * RATE)
        if k < len(x):
            out[k:] += g * dark[: len(x) - k]
    return out


def circular_add(buf, at, sound):
    """Adds `sound` into the loop `buf` from sample `at`, wrapping what runs past the end to the start."""
    n = len(buf)
    idx = (at + np.arange(len(sound))) % n
    np.add.at(buf, idx, sound)


def reverb_loop(x, rng, seconds, wet):
    """A room around a loop (circular convolution with a decaying noise tail): the tail wraps, no seam."""
    n = x.shape[-1]
    tail = times(min(seconds * 3, n / RATE))
    out = []
    for ch in range(x.shape[0]):
        ir = np.zeros(n)
        ir[: len(tail)] = noise(rng, len(tail)) * np.exp(-tail / seconds)
        ir = band(ir, 150, 5000)
        ir *= wet / (np.sqrt(np.sum(ir ** 2)) + 1e-12)
        ir[0] += 1
        out.append(np.fft.irfft(np.fft.rfft(x[ch]) * np.fft.rfft(ir), n))
    return np.array(out)


# ---- weapons ---------------------------------------------------------------------------------------

def click(rng, t, at, hz, decay=0.006, level=1.0):
    """A small metal part striking: a few inharmonic modes over a tick of noise."""
    modes = sum(np.sin(TAU * hz * m * (t - at)) / (1 + k) for k, m in enumerate((1.0, 1.71, 2.63, 3.9)))
    tick = noise(rng, len(t)) * env(t, 0.0003, decay * 0.4, at)
    return level * (0.6 * modes * env(t, 0.0003, decay, at) + 0.5 * tick)


def slide(rng, t, at, length, low, high, level=0.4):
    """Metal sliding on metal: band-limited noise under a short swell."""
    shape = np.clip((t - at) / length, 0, 1)
    swell = np.where((t >= at) & (t < at + length), np.sin(np.pi * shape), 0)
    return level * band(noise(rng, len(t)), low, high) * swell


def gunshot(seed, length, crack, blast_hz, blast_decay, thump_hz, thump, tail, echo_gain, action=None):
    """One shot: the crack, the muzzle blast, the body thump, the action's clicks, the street's echo."""
    rng = np.random.default_rng(seed)
    t = times(length)
    n = len(t)
    # The supersonic crack: a millisecond of broadband pressure, brightest first.
    snap = band(noise(rng, n), 2000, 10500) * env(t, 0.0002, 0.004) * crack
    # The muzzle blast: mid-band noise, its weight set by the calibre.
    blast = band(noise(rng, n), blast_hz * 0.4, blast_hz * 2.5) * env(t, 0.0008, blast_decay)
    # The thump felt in the chest: a falling low tone.
    sweep = thump_hz * (0.55 + 0.45 * np.exp(-t / 0.05))
    body = np.sin(TAU * np.cumsum(sweep) / RATE) * env(t, 0.001, blast_decay * 2.2) * thump
    shot = snap + blast + body
    # The report rolling down the street.
    roll = band(noise(rng, n), 120, 1800) * env(t, 0.01, max(length * 0.35, 0.03)) * tail
    shot = echo(shot + roll, (0.045, 0.11, 0.19), (0.35 * echo_gain, 0.25 * echo_gain, 0.15 * echo_gain))
    if action:
        for at, hz in action:
            shot += click(rng, t, at, hz, 0.008, 0.18)
    return fade_out(shot, min(0.05, length * 0.2))


def shotgun(seed, length, pump_at=None):
    """A 12-gauge: a huge, wide blast with a long street tail; the pump racks back and forth after it."""
    rng = np.random.default_rng(seed)
    s = gunshot(seed, length, 0.8, 700, 0.07, 70, 1.3, 0.9, 1.2)
    if pump_at is not None:
        t = times(length)
        s += slide(rng, t, pump_at, 0.07, 800, 4000, 0.12) + click(rng, t, pump_at + 0.07, 1900, 0.01, 0.22)
        s += slide(rng, t, pump_at + 0.12, 0.06, 900, 4500, 0.1) + click(rng, t, pump_at + 0.18, 2300, 0.01, 0.25)
    return s


def launcher(seed, length):
    """A grenade launcher: a hollow 'foomp' from the tube, then the round hissing away."""
    rng = np.random.default_rng(seed)
    t = times(length)
    n = len(t)
    sweep = 95 * np.exp(-t / 0.08) + 40
    foomp = np.sin(TAU * np.cumsum(sweep) / RATE) * env(t, 0.004, 0.09)
    pop = band(noise(rng, n), 200, 1500) * env(t, 0.001, 0.03) * 0.7
    hiss = band(noise(rng, n), 1500, 6000) * env(t, 0.05, 0.2, 0.03) * 0.35
    hiss *= 1 - 0.5 * np.clip((t - 0.1) / 0.4, 0, 1)  # the round leaving, fading as it goes
    tube = click(rng, t, 0.0, 600, 0.03, 0.3)
    return fade_out(foomp + pop + hiss + tube, 0.08)


def shell_casing(seed, length):
    """A spent case bouncing on asphalt: bright tings, each bounce lower and sooner."""
    rng = np.random.default_rng(seed)
    t = times(length)
    out = np.zeros(len(t))
    at, level = 0.02, 1.0
    gap = 0.16
    while at < length - 0.03 and level > 0.03:
        for hz, g in ((3150, 1.0), (4870, 0.6), (6920, 0.35)):
            out += level * g * np.sin(TAU * hz * (t - at)) * env(t, 0.0005, 0.035 * level + 0.01, at)
        out += level * 0.3 * band(noise(rng, len(t)), 3000, 9000) * env(t, 0.0003, 0.004, at)
        at += gap
        gap *= 0.62
        level *= 0.6
    return fade_out(out, 0.04)


def reload_sound(seed):
    """A magazine change: the catch, the magazine out, the new one seated, the bolt pulled and let go."""
    rng = np.random.default_rng(seed)
    t = times(0.9)
    s = click(rng, t, 0.02, 2600, 0.006, 0.5)
    s += slide(rng, t, 0.05, 0.12, 500, 3000, 0.25)
    s += click(rng, t, 0.38, 900, 0.02, 0.8) + band(noise(rng, len(t)), 100, 900) * env(t, 0.001, 0.02, 0.38)
    s += click(rng, t, 0.41, 2200, 0.008, 0.4)
    s += slide(rng, t, 0.62, 0.08, 1200, 5000, 0.3) + click(rng, t, 0.70, 1700, 0.012, 0.7)
    s += click(rng, t, 0.78, 2100, 0.012, 0.9)
    return fade_out(s, 0.03)


def weapon_switch(seed):
    """A weapon changed: cloth and strap, the gun shouldered, the safety clicked."""
    rng = np.random.default_rng(seed)
    t = times(0.4)
    rustle = band(noise(rng, len(t)), 600, 5000) * env(t, 0.05, 0.06) * 0.35
    s = rustle + click(rng, t, 0.16, 1300, 0.015, 0.6) + click(rng, t, 0.28, 2500, 0.006, 0.5)
    return fade_out(s, 0.03)


def empty_click(seed):
    """The hammer falling on nothing: one dry click."""
    rng = np.random.default_rng(seed)
    t = times(0.12)
    return fade_out(click(rng, t, 0.004, 2900, 0.005, 1.0) + click(rng, t, 0.012, 1500, 0.004, 0.3), 0.02)


# (name, seed, length s, crack, blast Hz, blast decay s, thump Hz, thump, tail, echo, action clicks)
# Lengths are the game's: the SG1's latch lets go once its sound has played 0.6 s (so longer than
# that), and the SG2, SG3, AWP and Launcher fire again only when their sounds have ended.
RIFLE_ACTION = [(0.035, 2100)]
WEAPONS = [
    ("FirePistol1", 101, 0.25, 0.7, 1100, 0.025, 120, 0.6, 0.3, 0.6, [(0.03, 2600)]),
    ("FireDeagle", 102, 0.35, 0.9, 800, 0.04, 85, 1.1, 0.55, 0.9, [(0.04, 2000)]),
    ("FireSkorpion", 103, 0.16, 0.6, 1300, 0.018, 140, 0.45, 0.25, 0.45, [(0.025, 2900)]),
    ("FireUmp45", 104, 0.20, 0.6, 1000, 0.022, 115, 0.6, 0.3, 0.5, [(0.03, 2500)]),
    ("FireM4A1", 105, 0.20, 0.85, 950, 0.024, 100, 0.75, 0.35, 0.6, RIFLE_ACTION),
    ("FireAK47", 106, 0.22, 0.85, 820, 0.028, 90, 0.85, 0.4, 0.65, [(0.038, 1800)]),
    ("FireSG553", 107, 0.22, 0.85, 900, 0.026, 95, 0.8, 0.38, 0.6, RIFLE_ACTION),
    ("FireG36C", 108, 0.20, 0.85, 980, 0.024, 105, 0.75, 0.35, 0.6, [(0.033, 2300)]),
    ("FireAWP", 109, 0.70, 1.0, 650, 0.05, 60, 1.3, 0.8, 1.3, [(0.45, 1500), (0.55, 1900)]),
]


def make_weapon_sounds():
    for name, seed, length, crack, bhz, bdec, thz, thump, tail, echo_gain, action in WEAPONS:
        write_wav(name, gunshot(seed, length, crack, bhz, bdec, thz, thump, tail, echo_gain, action), 0.97)
    write_wav("FireSG1", shotgun(110, 0.90, pump_at=0.5), 0.97)
    write_wav("FireSG2", shotgun(111, 0.80), 0.97)  # a double barrel: no pump
    write_wav("FireSG3", shotgun(112, 0.85, pump_at=0.55), 0.97)
    write_wav("FireLauncher", launcher(113, 0.60), 0.95)
    write_wav("AwpBullet", shell_casing(114, 0.55), 0.5)
    write_wav("Reload", reload_sound(115), 0.7)
    write_wav("ChangeWeapon", weapon_switch(116), 0.65)
    write_wav("NoAmmo", empty_click(117), 0.6)


# ---- impacts and explosions ------------------------------------------------------------------------

def explosion(seed, length):
    """A blast: the shock front, the fireball's roar, debris pattering down, the rumble rolling away."""
    rng = np.random.default_rng(seed)
    t = times(length)
    n = len(t)
    shock = band(noise(rng, n), 30, 9000) * env(t, 0.0005, 0.02)
    sweep = 55 * np.exp(-t / 0.3) + 28
    boom = np.sin(TAU * np.cumsum(sweep) / RATE) * env(t, 0.004, 0.35) * 1.4
    roar = lowpass_sweep(noise(rng, n), 4000, 150) * env(t, 0.01, 0.45) * 2.5
    debris = np.zeros(n)
    for _ in range(70):
        at = 0.05 + rng.exponential(0.35)
        if at < length - 0.05:
            hz = rng.uniform(1500, 5000)
            debris += rng.uniform(0.05, 0.25) * np.exp(-at / 0.6) * np.sin(TAU * hz * (t - at)) * env(
                t, 0.0003, 0.008, at)
    tail = band(noise(rng, n), 25, 300) * env(t, 0.2, 0.6, 0.05) * 1.2
    s = echo(shock + boom + roar + debris + tail, (0.09, 0.23, 0.41), (0.4, 0.3, 0.2), 900)
    return fade_out(s, 0.25)


def tank_hit(seed):
    """A round striking a gas cylinder: a ringing, hollow steel shell with a slosh inside."""
    rng = np.random.default_rng(seed)
    t = times(0.5)
    modes = [(240, 0.16), (577, 0.12), (905, 0.09), (1391, 0.06), (2150, 0.04)]
    ring = sum(a * np.sin(TAU * hz * t + rng.uniform(0, TAU)) * env(t, 0.0005, d)
               for (hz, d), a in zip(modes, (1.0, 0.7, 0.5, 0.35, 0.25)))
    spark = band(noise(rng, len(t)), 3000, 10000) * env(t, 0.0003, 0.006)
    slosh = band(noise(rng, len(t)), 150, 600) * env(t, 0.08, 0.12, 0.05) * 0.2
    return fade_out(ring + spark + slosh, 0.05)


def flesh_hit(seed):
    """A bullet into a body: a dull thud and a wet smack."""
    rng = np.random.default_rng(seed)
    t = times(0.22)
    thud = np.sin(TAU * (150 * np.exp(-t / 0.03) + 60) * t) * env(t, 0.001, 0.04)
    smack = band(noise(rng, len(t)), 400, 3000) * env(t, 0.0005, 0.015) * 0.8
    squelch = resonate(noise(rng, len(t)), 700, 4) * env(t, 0.01, 0.05, 0.01) * 2.0
    return fade_out(thud + smack + squelch, 0.04)


def wall_hit(seed):
    """A round on brick or concrete: a sharp crack, grit falling, a ricochet whining away."""
    rng = np.random.default_rng(seed)
    t = times(0.32)
    crack = band(noise(rng, len(t)), 1500, 10000) * env(t, 0.0002, 0.006)
    grit = band(noise(rng, len(t)), 2500, 8000) * env(t, 0.005, 0.05, 0.01) * 0.3
    whine_hz = 3400 - 1600 * np.clip(t / 0.3, 0, 1)
    whine = np.sin(TAU * np.cumsum(whine_hz) / RATE) * env(t, 0.01, 0.09, 0.02) * 0.35
    return fade_out(crack + grit + whine, 0.05)


def make_impact_sounds():
    write_wav("Explosion", explosion(201, 1.6), 0.97)
    write_wav("TankHit", tank_hit(202), 0.8)
    write_wav("FleshHit", flesh_hit(203), 0.7)
    write_wav("WallHit", wall_hit(204), 0.7)


# ---- voices: the zombies and the player ------------------------------------------------------------

def voice(seed, length, f0, contour, formants, rough=0.3, breath=0.3, sub=0.0, tremolo=(0, 0), swell=0.7,
          jitter=0.02):
    """A throat: a pulse train at a wavering pitch (with a subharmonic for the monsters) and breath noise,
    through resonances at the formants [(Hz, Q, gain)], under a swelling envelope.

    `contour(u)` gives the pitch factor over the sound (u from 0 to 1)."""
    rng = np.random.default_rng(seed)
    t = times(length)
    n = len(t)
    u = t / length
    wobble = np.cumsum(rng.normal(0, 1, n))
    wobble = band(wobble - np.linspace(wobble[0], wobble[-1], n), 0, 12)
    wobble /= np.max(np.abs(wobble)) + 1e-12
    pitch = f0 * contour(u) * (1 + jitter * wobble)
    phase = np.cumsum(pitch) / RATE
    frac = phase % 1.0
    pulse = (1 - frac) ** 6 - 1 / 7  # a glottal pulse: a sharp closure, a slow opening
    if sub:
        pulse += sub * ((1 - (phase / 2) % 1.0) ** 6 - 1 / 7)
    # Roughness: the folds flapping unevenly, cycle to cycle.
    flutter = 1 + rough * band(noise(rng, n), 20, 120) / 0.3
    source = pulse * flutter + breath * band(noise(rng, n), 300, 6000)
    out = np.zeros(n)
    for hz, q, g in formants:
        out += g * resonate(source, hz, q)
    out += 0.15 * source
    shape = np.sin(np.pi * np.clip(u, 0, 1)) ** swell
    if tremolo[0]:
        shape *= 1 - tremolo[1] * (0.5 + 0.5 * np.sin(TAU * tremolo[0] * t))
    return fade_out(band(out * shape, 50, 7000), 0.05)


def sag(a, b):
    return lambda u: a + (b - a) * u


def rise_fall(a, peak, b):
    return lambda u: np.where(u < 0.35, a + (peak - a) * u / 0.35, peak + (b - peak) * (u - 0.35) / 0.65)


UH = [(500, 6, 1.0), (1000, 8, 0.5), (2500, 10, 0.2)]
AH = [(750, 6, 1.0), (1200, 8, 0.6), (2600, 10, 0.25)]
OO = [(350, 6, 1.0), (800, 8, 0.4), (2300, 10, 0.15)]
RR = [(420, 4, 1.0), (1250, 5, 0.5), (2900, 8, 0.25)]

# Per kind: length s, seed, pitch Hz, contour, formants and the rest of the voice's character.
GROWLS = {
    "Monster4": dict(length=1.3, f0=70, contour=sag(1.1, 0.85), formants=RR, rough=0.45, breath=0.25, sub=0.4),
    "Zombi2AI": dict(length=1.5, f0=95, contour=rise_fall(0.9, 1.1, 0.75), formants=UH, rough=0.35, breath=0.35),
    "WomanZombie": dict(length=1.4, f0=190, contour=rise_fall(0.95, 1.2, 0.7), formants=AH, rough=0.25,
                        breath=0.45, tremolo=(7, 0.3)),
    "Zombie3AI": dict(length=1.2, f0=110, contour=sag(1.05, 0.8), formants=UH, rough=0.6, breath=0.55),
    "Monster5": dict(length=1.6, f0=48, contour=rise_fall(0.85, 1.05, 0.8), formants=OO, rough=0.5, breath=0.2,
                     sub=0.8),
    "Monster6": dict(length=1.4, f0=85, contour=sag(1.0, 0.9), formants=RR, rough=0.4, breath=0.7,
                     tremolo=(13, 0.5)),
    "Monster7": dict(length=1.1, f0=125, contour=rise_fall(0.9, 1.25, 0.9), formants=AH, rough=0.7, breath=0.4,
                     tremolo=(9, 0.4)),
    "Monster8": dict(length=1.6, f0=55, contour=rise_fall(0.8, 1.15, 0.85), formants=OO, rough=0.5, breath=0.25,
                     sub=0.6),
    "Monster9": dict(length=1.0, f0=150, contour=rise_fall(1.0, 1.35, 0.9), formants=AH, rough=0.5, breath=0.5),
}
# The kinds that die with a clip of their own: a cry under 1.5 s, over well before the body goes (5 s).
DEATHS = {
    "Zombi2AI": dict(length=1.4, f0=100, contour=sag(1.2, 0.55), formants=UH, rough=0.5, breath=0.4),
    "WomanZombie": dict(length=1.3, f0=230, contour=sag(1.35, 0.5), formants=AH, rough=0.3, breath=0.4),
    "Monster6": dict(length=1.45, f0=90, contour=sag(1.25, 0.5), formants=RR, rough=0.6, breath=0.6, sub=0.3),
}


def gurgle(seed, length, at):
    """A wet, bubbling end to a death."""
    rng = np.random.default_rng(seed)
    t = times(length)
    out = np.zeros(len(t))
    for k in range(9):
        b = at + k * rng.uniform(0.03, 0.07)
        hz = rng.uniform(250, 600)
        out += np.sin(TAU * hz * (1 + 2 * np.maximum(t - b, 0)) * (t - b)) * env(t, 0.002, 0.02, b) * 0.3
    return out


def bite(seed):
    """Teeth into flesh: a tearing crunch, a wet squelch, the jaws closing."""
    rng = np.random.default_rng(seed)
    t = times(0.45)
    s = np.zeros(len(t))
    for k, at in enumerate((0.0, 0.05, 0.09, 0.16)):
        s += band(noise(rng, len(t)), 1200, 6000) * env(t, 0.001, 0.012, at) * (1 - 0.15 * k)
    s += resonate(noise(rng, len(t)), 450, 3) * env(t, 0.02, 0.08, 0.05) * 2.5
    s += np.sin(TAU * 110 * t) * env(t, 0.002, 0.04) * 0.5
    return fade_out(s, 0.04)


def make_voice_sounds():
    for seed, (kind, p) in enumerate(GROWLS.items(), start=301):
        write_wav(kind + "Growl", voice(seed, **p), 0.8)
    for seed, (kind, p) in enumerate(DEATHS.items(), start=321):
        s = voice(seed, **p)
        s = s + gurgle(seed + 50, p["length"], p["length"] * 0.6)
        write_wav(kind + "Death", fade_out(s, 0.1), 0.85)
    write_wav("Bite", bite(331), 0.8)
    hurt = voice(332, 0.42, 140, rise_fall(1.15, 1.3, 0.85), UH, rough=0.25, breath=0.5, swell=0.4)
    write_wav("PlayerHurt", hurt, 0.8)
    death = voice(333, 1.5, 125, sag(1.3, 0.6), AH, rough=0.35, breath=0.5, swell=0.5)
    write_wav("PlayerDeath", fade_out(death + 0.3 * gurgle(334, 1.5, 1.0), 0.1), 0.85)


# ---- the street: steps, the helicopter, the ambience, pickups, the interface -----------------------

def footstep(seed, pitch):
    """A boot on asphalt: the heel's thud, the sole rolling, grit scuffed under it."""
    rng = np.random.default_rng(seed)
    t = times(0.25)
    heel = np.sin(TAU * (pitch * np.exp(-t / 0.02) + 55) * t) * env(t, 0.001, 0.018)
    slap = band(noise(rng, len(t)), 300, 2500) * env(t, 0.001, 0.012) * 0.8
    sole = band(noise(rng, len(t)), 800, 4000) * env(t, 0.01, 0.03, 0.05) * 0.35
    grit = np.zeros(len(t))
    for _ in range(14):
        at = rng.uniform(0.0, 0.12)
        grit += rng.uniform(0.05, 0.2) * band(noise(rng, len(t)), 3000, 9000) * env(t, 0.0002, 0.002, at)
    return fade_out(heel + slap + sole + grit, 0.04)


def helicopter(seed, seconds=2.0):
    """A hovering helicopter, looping: main-rotor blade slap, the tail rotor's buzz, the turbine's whine."""
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    slaps = 19  # blade passes in the loop: about 9.5 a second
    for k in range(slaps):
        at = int(k * n / slaps)
        m = int(0.09 * RATE)
        tt = np.arange(m) / RATE
        thump = np.sin(TAU * 70 * tt) * np.exp(-tt / 0.025)
        chop = band(noise(rng, m), 80, 900) * np.exp(-tt / 0.03)
        attack = np.clip(tt / 0.004, 0, 1)  # air, not a click: each slap swells in over 4 ms
        circular_add(out, at, (thump + 0.9 * chop) * attack * (0.9 + 0.2 * rng.uniform()))
    # Periodic parts: a whole number of cycles in the loop.
    tail_hz = round(48 * seconds) / seconds
    tail = np.sign(np.sin(TAU * tail_hz * t)) * 0.06 + 0.05 * np.sin(TAU * 2 * tail_hz * t)
    whine_hz = round(1650 * seconds) / seconds
    whine = 0.05 * np.sin(TAU * whine_hz * t) + 0.025 * np.sin(TAU * 2 * whine_hz * t)
    wash = periodic_noise(rng, n, 60, 2500, 0.8) * 0.3
    return out + band(tail, 0, 2500) + whine + wash


def street_ambience(seed, seconds=12.0):
    """A dead city at night, looping: distant rumble, wind gusting through the street, the buzz of failing lamps."""
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    rumble = periodic_noise(rng, n, 25, 250, 1.0)
    wind = periodic_noise(rng, n, 300, 2500, 0.5)
    gust = 0.5 + 0.5 * np.sin(TAU * 2 * t / seconds + 1.0) * np.sin(TAU * 3 * t / seconds)
    hum_hz = 50.0
    hum = sum(np.sin(TAU * hum_hz * k * t) / k for k in (1, 2, 3, 5)) * 0.03
    flicker = 1 + 0.6 * (np.sin(TAU * 7 * t / seconds) > 0.7)
    creaks = np.zeros(n)
    for k in range(4):
        at = int(rng.uniform(0, n))
        m = int(0.4 * RATE)
        tt = np.arange(m) / RATE
        hz = rng.uniform(300, 700)
        creak = np.sin(TAU * hz * (1 + 0.2 * tt) * tt) * np.sin(np.pi * tt / 0.4) * (
            1 + np.sign(np.sin(TAU * 31 * tt))) * 0.04
        circular_add(creaks, at, creak)
    return 0.6 * rumble + 0.35 * wind * gust + hum * flicker + creaks


def gift_pickup(seed):
    """Ammunition picked up: the box's clatter and a bright rising chime that says 'got it'."""
    rng = np.random.default_rng(seed)
    t = times(0.6)
    chime = np.zeros(len(t))
    for k, hz in enumerate((988, 1319, 1976)):  # B5, E6, B6
        at = k * 0.07
        chime += (np.sin(TAU * hz * (t - at)) + 0.3 * np.sin(TAU * 2 * hz * (t - at))) * env(t, 0.003, 0.18, at)
    clatter = sum(click(rng, t, at, hz, 0.01, 0.3) for at, hz in ((0.0, 1400), (0.03, 2100), (0.05, 1700)))
    return fade_out(0.6 * chime + clatter, 0.08)


def headshot(seed):
    """A headshot: a wet crunch, then a clear bell."""
    rng = np.random.default_rng(seed)
    t = times(0.6)
    crunch = band(noise(rng, len(t)), 800, 6000) * env(t, 0.0005, 0.025)
    bell = sum(a * np.sin(TAU * hz * (t - 0.04)) * env(t, 0.002, d, 0.04)
               for hz, a, d in ((1320, 1.0, 0.22), (1980, 0.45, 0.14), (3300, 0.2, 0.08)))
    return fade_out(0.7 * crunch + 0.6 * bell, 0.05)


def ui_click(seed):
    """An interface button: a soft, short tick."""
    rng = np.random.default_rng(seed)
    t = times(0.08)
    tick = np.sin(TAU * 1800 * t) * env(t, 0.0005, 0.01) + 0.3 * np.sin(TAU * 900 * t) * env(t, 0.0005, 0.02)
    return fade_out(tick + 0.2 * band(noise(rng, len(t)), 2000, 8000) * env(t, 0.0002, 0.002), 0.01)


def make_street_sounds():
    write_wav("FootStep1", footstep(401, 130), 0.55)
    write_wav("FootStep2", footstep(402, 115), 0.55)
    write_wav("Helicopter", helicopter(403), 0.8, loop=True)
    write_wav("StreetAmbience", street_ambience(404), 0.5, loop=True)
    write_wav("GiftPickup", gift_pickup(405), 0.75)
    write_wav("Headshot", headshot(406), 0.8)
    write_wav("UiClick", ui_click(407), 0.5)


# ---- music -----------------------------------------------------------------------------------------

def note_hz(semitone_from_a4):
    return 440.0 * 2 ** (semitone_from_a4 / 12)


def pad(n, hz, seconds):
    """A dark pad: detuned saws, softened, swelling slowly over the whole loop (whole cycles: no seam)."""
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for detune in (-0.12, 0.0, 0.11):
        f = round(hz * 2 ** (detune / 12) * seconds) / seconds
        ph = (f * t) % 1.0
        out += 2 * ph - 1
    out = band(out, 40, hz * 4)
    swell = 0.75 + 0.25 * np.sin(TAU * t / seconds)
    return out * swell


def pluck(hz, length, bright=0.5):
    """A struck string or bell: a few partials, the high ones dying first."""
    t = times(length)
    return sum((bright ** k) * np.sin(TAU * hz * (k + 1) * t) * np.exp(-t * (3 + 4 * k)) for k in range(4)) * \
        np.clip(t / 0.004, 0, 1)


def drum(rng, kind):
    t = times(0.5)
    if kind == "low":  # a deep tom, or a heartbeat
        return np.sin(TAU * (60 * np.exp(-t / 0.06) + 45) * t) * np.exp(-t / 0.12)
    if kind == "hit":  # a metal hit in an empty hall
        return band(noise(rng, len(t)), 400, 5000) * np.exp(-t / 0.08) * 0.5 + \
            0.4 * np.sin(TAU * 180 * t) * np.exp(-t / 0.1)
    return band(noise(rng, len(t)), 5000, 10000) * np.exp(-t / 0.02) * 0.25  # a tick


# Per bed: seed, beats a minute, bars (4 beats each), the key's root (semitones from A4), the chord roots
# of its bars, the bass figure (beats), percussion pattern per bar (beat -> kind), the bell figure.
MUSIC = {
    "MusicMenu": dict(seed=501, bpm=70, bars=6, root=-24, chords=[0, 0, -4, -4, -2, -5], bass=[0, 2.5],
                      drums={0: "low", 2.5: "low"}, bells=[(0, 12), (1.5, 15), (3, 19)], pad_level=0.5),
    "MusicLevel1": dict(seed=502, bpm=96, bars=8, root=-26, chords=[0, 0, 3, 3, -2, -2, -4, -5],
                        bass=[0, 0.75, 1.5, 2, 3, 3.5], drums={0: "low", 1: "tick", 2: "hit", 3: "tick", 3.5: "low"},
                        bells=[(0, 24), (2, 27)], pad_level=0.35),
    "MusicLevel2": dict(seed=503, bpm=104, bars=8, root=-23, chords=[0, 1, 0, -2, 0, 1, 3, -1],
                        bass=[0, 0.5, 1.5, 2, 2.5, 3.5], drums={0: "low", 1.5: "low", 2: "hit", 3: "tick"},
                        bells=[(0.5, 19), (2.5, 22)], pad_level=0.3),
    "MusicLevel3": dict(seed=504, bpm=88, bars=8, root=-28, chords=[0, -1, 0, -1, 3, 2, 0, -1],
                        bass=[0, 1, 2, 3], drums={0: "low", 0.5: "low", 2: "hit"},
                        bells=[(0, 12), (1, 13), (3, 19)], pad_level=0.45),
    "MusicLevel4": dict(seed=505, bpm=112, bars=8, root=-25, chords=[0, 0, -2, -2, 3, 3, 1, -1],
                        bass=[0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], drums={0: "low", 1: "hit", 2: "low", 3: "hit", 3.5: "tick"},
                        bells=[(0, 24), (0.75, 27), (1.5, 31)], pad_level=0.3),
    "MusicLevel5": dict(seed=506, bpm=120, bars=8, root=-27, chords=[0, 1, 3, 1, 0, -2, -4, -1],
                        bass=[0, 0.5, 0.75, 1.5, 2, 2.5, 2.75, 3.5],
                        drums={0: "low", 0.5: "tick", 1: "hit", 2: "low", 2.5: "low", 3: "hit", 3.5: "tick"},
                        bells=[(0, 24), (1, 25), (2, 31), (3, 30)], pad_level=0.3),
}


def music_bed(seed, bpm, bars, root, chords, bass, drums, bells, pad_level):
    """A loop of `bars` bars: a minor pad, a bass figure, percussion and a sparse bell line, in stereo
    with a room around it. Every note that rings past the end wraps round to the start."""
    rng = np.random.default_rng(seed)
    beat = 60.0 / bpm
    seconds = bars * 4 * beat
    n = int(round(seconds * RATE))
    left, right = np.zeros(n), np.zeros(n)

    def put(sound, at_beats, level, pan):
        at = int(round(at_beats * beat * RATE)) % n
        a, b = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        circular_add(left, at, sound * level * a)
        circular_add(right, at, sound * level * b)

    # The pad holds each bar's minor chord, cross-faded over the bar line (the weights wrap round too).
    bar_n = n // bars
    for i, c in enumerate(chords):
        w = np.zeros(n)
        idx = (i * bar_n + np.arange(-bar_n // 8, bar_n + bar_n // 8)) % n
        w[idx] = np.sin(np.pi * np.linspace(0, 1, len(idx))) ** 0.5
        for k, interval in enumerate((0, 3, 7)):
            voice_ = pad_cache(n, note_hz(root + 12 + c + interval), seconds)
            side = (k - 1) * 0.5
            left += voice_ * w * pad_level * 0.25 * np.sqrt(0.5 * (1 - side))
            right += voice_ * w * pad_level * 0.25 * np.sqrt(0.5 * (1 + side))
    for bar, c in enumerate(chords):
        for b in bass:
            put(pluck(note_hz(root + c), beat * 0.9, 0.6), bar * 4 + b, 0.55, 0)
        for b, kind in drums.items():
            put(drum(rng, kind), bar * 4 + b, 0.5 if kind != "tick" else 0.35, rng.uniform(-0.3, 0.3))
        if bar % 2 == 0:
            for b, semis in bells:
                put(pluck(note_hz(root + c + semis), beat * 3, 0.3), bar * 4 + b, 0.22, rng.uniform(-0.7, 0.7))
    mix = reverb_loop(np.array([left, right]), rng, 1.2, 0.5)
    return mix


_PADS = {}


def pad_cache(n, hz, seconds):
    key = (n, round(hz, 4))
    if key not in _PADS:
        _PADS[key] = pad(n, hz, seconds)
    return _PADS[key]


def make_music():
    for name, p in MUSIC.items():
        write_wav(name, music_bed(**p), 0.8, loop=True)
        _PADS.clear()


def make_all():
    make_weapon_sounds()
    make_impact_sounds()
    make_voice_sounds()
    make_street_sounds()
    make_music()


if __name__ == "__main__":
    common.command_line(__doc__)
    make_all()
