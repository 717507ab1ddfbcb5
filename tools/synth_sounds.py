#!/usr/bin/env python3
"""Synthesises every sound the game plays and the music beds: content/sounds/NAME.ogg (Ogg Vorbis).

Each sound is modelled on what makes it: a gunshot is a transient (the crack, the muzzle's blast wave), a
body (the gas, the boom) and the street answering back, in a few takes that differ a little; a growl is a
rough vocal source pushed through the throat's resonances; footsteps are a heel on asphalt and grit; the
helicopter is blade slap over a turbine whine; a music bed is a small score of chords, bass, arpeggio, drums
and a tune. Every random draw comes from a fixed seed, and oggenc gives the same bytes from the same samples,
so running this again writes the same files. Loops (music, ambience, the helicopter) are made periodic by
construction: whatever rings past the end wraps round to the start, so they join without a seam.

Needs numpy (Debian's python3-numpy) and oggenc (vorbis-tools). Run: python3 tools/make_assets.py (which calls make_all), or
python3 tools/synth_sounds.py for the sounds alone.
"""
import numpy as np

import common
from common import RATE
TAU = 2 * np.pi


# ---- building blocks -------------------------------------------------------------------------------

def write_clip(name, sound, peak, loop=False, quality=4):
    """Writes content/sounds/NAME.ogg from float samples: mono (1-D) or stereo (2 x N), or a list of takes
    of one sound (all of one length), which the game plays one at a time, another at each start. Scaled so
    that the loudest sample is `peak` of full scale (the takes together, so their loudness differs as made),
    with any offset below hearing taken out (around the loop for a loop, from the start for a one-shot).
    Vorbis quality `quality`; a decoded peak may stand a little above `peak`, so keep it under 0.9."""
    takes = sound if isinstance(sound, list) else [sound]
    parts = []
    for take in takes:
        x = np.atleast_2d(np.asarray(take, dtype=np.float64))
        parts.append(np.array([band(ch, 20, RATE / 2) if loop else dc_block(ch) for ch in x]))
    x = np.concatenate(parts, axis=1)
    top = np.max(np.abs(x))
    if top > 0:
        x = x * (peak / top)
    pcm = np.round(np.clip(x, -1, 1) * 32767).astype("<i2")
    comments = {"TAKES": len(takes)} if len(takes) > 1 else None
    common.write_ogg(common.output("content", "sounds", name + ".ogg"), pcm.T.tobytes(), x.shape[0], quality,
                     comments)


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


def friedlander(t, at, width, decay=2.2):
    """A blast wave's pressure where the ear is: a near-instant rise, a positive phase of `width` seconds
    falling through zero into a longer, shallower suction."""
    u = (t - at) / width
    return np.where(u < 0, 0.0, (1 - u) * np.exp(-decay * np.maximum(u, 0)))


def scatter(rng, seconds):
    """A few milliseconds of dense, decaying copies: what the ground and the shooter's own body do to a
    pulse, so that its spectrum is full rather than the evenly spaced lines of a clean pulse."""
    m = max(2, int(seconds * RATE))
    s = noise(rng, m) * np.exp(-np.arange(m) / RATE / (seconds / 4))
    s[0] += 1.5
    return s / np.sqrt(np.sum(s ** 2))


def convolve(x, ir):
    """`x` (mono) through each channel of the impulse response `ir` (channels x N), as long as `x`."""
    size = 1 << int(np.ceil(np.log2(len(x) + ir.shape[-1])))
    spectrum = np.fft.rfft(x, size)
    return np.array([np.fft.irfft(spectrum * np.fft.rfft(ch, size), size)[: len(x)] for ch in ir])


def street_ir(rng, length, early, decay, tone, width=0.6):
    """The street answering a shot, in stereo: early echoes off the facing walls, each smeared by the rough
    wall and darker the further it went, then the diffuse tail of buildings further off, losing its highs
    first."""
    t = times(length)
    n = len(t)
    out = np.zeros((2, n))
    m = int(0.006 * RATE)
    burst_t = np.arange(m) / RATE
    for delay, gain in early:
        for ch in range(2):
            k = int((delay * (1 + rng.uniform(-0.06, 0.06)) + 0.0015 * ch * rng.uniform()) * RATE)
            burst = band(noise(rng, m) * np.exp(-burst_t / 0.0015), 150, tone * max(0.2, 0.7 - 3 * delay))
            if k + m < n:
                out[ch, k:k + m] += 1.5 * gain * burst / (np.sqrt(np.sum(burst ** 2)) + 1e-12)
    start = early[0][0] if early else 0.01
    after = np.maximum(t - start, 0)
    onset = np.clip((t - start) / 0.02, 0, 1)
    for ch in range(2):
        bright = band(noise(rng, n), 500, tone) * np.exp(-after / (decay * 0.45))
        dark = band(noise(rng, n), 180, tone * 0.35) * np.exp(-after / decay)  # open air: no boom
        out[ch] += 0.045 * (0.6 * bright + dark) * onset
    # One street (partly the same on both sides), many walls (partly not).
    mid = out.mean(axis=0)
    out = np.array([mid + width * (out[0] - mid), mid + width * (out[1] - mid)])
    # The street answers at about a tenth of the shot's energy, whatever the draw of its noise.
    return out * (0.32 / np.sqrt(np.sum(out ** 2) / 2))


def shot(rng, length, crack, blast_ms, blast_hz, body_hz, body, body_decay, gas, gas_decay, tone, early,
         tail_decay, tail, action=(), action_level=0.05, pitch=1.0, gas_delay=0.0, drive=1.5):
    """One shot, in stereo, in three parts: the transient (the bullet's supersonic crack, the muzzle's blast
    wave), the body (the powder gas roaring out, the low boom felt in the chest) and the tail (the street's
    reflections). `pitch` scales the calibre's frequencies; the action's clicks follow."""
    t = times(length)
    n = len(t)
    crack_wave = np.zeros(n)
    if crack:
        w = int(0.0004 * RATE) + 2
        crack_wave[1:1 + w] = np.linspace(1, -1, w)  # the N-wave of a bullet outrunning its sound
        crack_wave = band(np.convolve(crack_wave, scatter(rng, 0.0015))[:n], 1500, 10000) * crack
    blast = friedlander(t, 0.0008, blast_ms / 1000 / pitch)
    blast = band(np.convolve(blast, scatter(rng, 0.004))[:n], 40, tone)
    roar = band(noise(rng, n), blast_hz * 0.35 * pitch, blast_hz * 2.2 * pitch) * env(t, 0.0006, gas_decay,
                                                                                       gas_delay) * gas
    sweep = body_hz * pitch * (0.6 + 0.4 * np.exp(-t / 0.03))
    boom = np.sin(TAU * np.cumsum(sweep) / RATE) * env(t, 0.0015, body_decay) * body
    low = band(noise(rng, n), 30, body_hz * 3 * pitch) * env(t, 0.002, body_decay * 0.8) * body * 0.6
    dry = crack_wave + 2.2 * blast + roar + boom + low
    # Driven a little into saturation, as a microphone close to a gun is: denser, louder for its peak.
    dry = band(np.tanh(drive * dry / (np.max(np.abs(dry)) + 1e-12)) / np.tanh(drive), 25, tone * 1.3)
    out = np.array([dry, dry]) + tail * convolve(dry, street_ir(rng, length, early, tail_decay, tone * 0.8))
    for at, hz in action:
        c = click(rng, t, at, hz, 0.008, action_level)
        out += np.array([c, c])
    return np.array([fade_out(ch, min(0.06, length * 0.2)) for ch in out])


def varied_takes(seed, count, make, **p):
    """`count` takes of one sound, each a little different in pitch, timing and colour (the calibre's
    frequencies, the gas's onset, the echoes' delays, the brightness, the body's weight, the action),
    from seeds of its own."""
    out = []
    for k in range(count):
        rng = np.random.default_rng(seed * 100 + k)
        q = dict(p)
        q["pitch"] = 1 + rng.uniform(-0.04, 0.04)
        q["gas_delay"] = rng.uniform(0, 0.002)
        q["tone"] = p["tone"] * (1 + rng.uniform(-0.12, 0.12))
        q["early"] = [(d * (1 + rng.uniform(-0.08, 0.08)), g) for d, g in p["early"]]
        if "body" in p:
            q["body"] = p["body"] * (1 + rng.uniform(-0.12, 0.12))
        q["action"] = [(at + rng.uniform(-0.003, 0.003), hz * (1 + rng.uniform(-0.03, 0.03)))
                       for at, hz in p.get("action", ())]
        take = make(rng, **q)
        # Each as loud as the others, give or take a decibel (the draws of noise must not make one stand out).
        out.append(take * (10 ** (rng.uniform(-1, 1) / 20) / np.max(np.abs(take))))
    return out


def shotgun(rng, length, pump_at=None, **p):
    """A 12-gauge: a huge, wide blast with a long street tail; a pump action racks back and forth after it."""
    s = shot(rng, length, **p)
    if pump_at is not None:
        t = times(length)
        rack = slide(rng, t, pump_at, 0.07, 800, 4000, 0.05) + click(rng, t, pump_at + 0.07, 1900, 0.01, 0.09)
        rack += slide(rng, t, pump_at + 0.12, 0.06, 900, 4500, 0.04) + click(rng, t, pump_at + 0.18, 2300, 0.01,
                                                                             0.1)
        s += np.array([rack, rack])
    return s


def launcher(rng, length, pitch=1.0, tone=5000, **p):
    """A grenade launcher: the tube's hollow 'foomp' with a wide, soft blast, the round hissing away, the
    street answering."""
    t = times(length)
    n = len(t)
    sweep = pitch * (95 * np.exp(-t / 0.08) + 40)
    foomp = 1.6 * np.sin(TAU * np.cumsum(sweep) / RATE) * env(t, 0.004, 0.11)
    blast = band(np.convolve(friedlander(t, 0.001, 0.005 / pitch), scatter(rng, 0.004))[:n], 40, tone)
    pop = band(noise(rng, n), 200 * pitch, 1500 * pitch) * env(t, 0.001, 0.03) * 0.7
    hiss = band(noise(rng, n), 1500, 6000) * env(t, 0.05, 0.2, 0.03 + p.get("gas_delay", 0)) * 0.3
    hiss *= 1 - 0.5 * np.clip((t - 0.1) / 0.4, 0, 1)  # the round leaving, fading as it goes
    dry = foomp + 1.5 * blast + pop + hiss + click(rng, t, 0.0, 600, 0.03, 0.25)
    dry = np.tanh(1.3 * dry / np.max(np.abs(dry))) / np.tanh(1.3)
    out = np.array([dry, dry]) + 1.1 * convolve(dry, street_ir(rng, length, p["early"], 0.3, tone))
    return np.array([fade_out(ch, 0.08) for ch in out])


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


# The street's first echoes (delay s, gain): the wall across (about 3.5 m away), the next facades, the far end.
NEAR_STREET = [(0.020, 0.5), (0.046, 0.38), (0.091, 0.28)]
WIDE_STREET = [(0.024, 0.55), (0.062, 0.45), (0.125, 0.35)]

# Per gun: the shot's part (see shot()), how many takes and the seed. Calibres: the pistols and the
# sub-machine guns are subsonic (no crack), the rifles crack, the shotguns, the AWP and the launcher are the
# heavy ones (a wider blast wave, more body, a longer tail). Lengths are the game's: the SG1's latch lets go
# once its sound has played 0.6 s (so longer than that), and the SG2, SG3, AWP and Launcher fire again only
# when their sounds have ended.
RIFLE = dict(crack=0.9, blast_ms=1.2, gas=0.9, gas_decay=0.025, tone=8000, early=NEAR_STREET, tail_decay=0.22,
             tail=1.1)
HEAVY = dict(crack=0.3, blast_ms=3.0, blast_hz=600, body_hz=62, body=2.2, body_decay=0.09, gas=1.1,
             gas_decay=0.05, tone=6000, early=WIDE_STREET, tail_decay=0.35, tail=1.3)
GUNS = {
    "FirePistol1": (101, 3, shot, dict(length=0.45, crack=0.0, blast_ms=0.9, blast_hz=1500, body_hz=150, body=0.75,
                                       body_decay=0.028, gas=1.0, gas_decay=0.018, tone=7500, early=NEAR_STREET,
                                       tail_decay=0.16, tail=0.9, action=[(0.03, 2600)])),
    "FireDeagle": (102, 3, shot, dict(length=0.6, crack=0.3, blast_ms=1.6, blast_hz=900, body_hz=95, body=1.0,
                                      body_decay=0.04, gas=1.0, gas_decay=0.03, tone=7000, early=NEAR_STREET,
                                      tail_decay=0.28, tail=1.2, action=[(0.04, 2000)])),
    "FireSkorpion": (103, 4, shot, dict(length=0.35, crack=0.0, blast_ms=0.7, blast_hz=1700, body_hz=170,
                                        body=0.55, body_decay=0.018, gas=0.7, gas_decay=0.014, tone=8000,
                                        early=NEAR_STREET, tail_decay=0.14, tail=0.8, action=[(0.025, 2900)])),
    "FireUmp45": (104, 4, shot, dict(length=0.4, crack=0.0, blast_ms=1.0, blast_hz=1200, body_hz=130, body=0.55,
                                     body_decay=0.026, gas=0.8, gas_decay=0.02, tone=6500, early=NEAR_STREET,
                                     tail_decay=0.18, tail=0.9, action=[(0.03, 2500)])),
    "FireM4A1": (105, 4, shot, dict(RIFLE, length=0.5, blast_hz=1100, body_hz=110, body=0.7, body_decay=0.035,
                                    action=[(0.035, 2100)])),
    "FireAK47": (106, 4, shot, dict(RIFLE, length=0.55, blast_ms=1.6, blast_hz=850, body_hz=90, body=0.75,
                                    body_decay=0.045, gas=1.0, gas_decay=0.03, tone=7000, tail_decay=0.25, tail=1.2,
                                    action=[(0.038, 1800)])),
    "FireSG553": (107, 4, shot, dict(RIFLE, length=0.5, blast_hz=1000, body_hz=105, body=0.75, body_decay=0.037,
                                     tone=7800, action=[(0.036, 2150)])),
    "FireG36C": (108, 4, shot, dict(RIFLE, length=0.45, blast_ms=1.1, blast_hz=1150, body_hz=115, body=0.65,
                                    body_decay=0.032, gas=1.0, tone=8200, action=[(0.033, 2300)])),
    "FireAWP": (109, 3, shot, dict(length=0.7, crack=1.0, blast_ms=2.2, blast_hz=700, body_hz=70, body=2.0,
                                   body_decay=0.08, gas=1.0, gas_decay=0.04, tone=8500, early=WIDE_STREET,
                                   tail_decay=0.4, tail=1.4, action=[(0.45, 1500), (0.55, 1900)],
                                   action_level=0.08)),
    "FireSG1": (110, 3, shotgun, dict(HEAVY, length=0.9, pump_at=0.5)),
    "FireSG2": (111, 3, shotgun, dict(HEAVY, length=0.8, blast_ms=3.4, body_hz=58)),  # a double barrel: no pump
    "FireSG3": (112, 3, shotgun, dict(HEAVY, length=0.85, pump_at=0.55, body_hz=66)),
    "FireLauncher": (113, 3, launcher, dict(length=0.6, tone=5000, early=WIDE_STREET)),
}


def make_weapon_sounds():
    for name, (seed, count, make, p) in GUNS.items():
        write_clip(name, varied_takes(seed, count, make, **p), 0.89, quality=3)
    write_clip("AwpBullet", shell_casing(114, 0.55), 0.5)
    write_clip("Reload", reload_sound(115), 0.7)
    write_clip("ChangeWeapon", weapon_switch(116), 0.65)
    write_clip("NoAmmo", empty_click(117), 0.6)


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
    write_clip("Explosion", explosion(201, 1.6), 0.89)
    write_clip("TankHit", tank_hit(202), 0.8)
    write_clip("FleshHit", flesh_hit(203), 0.7)
    write_clip("WallHit", wall_hit(204), 0.7)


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
        write_clip(kind + "Growl", voice(seed, **p), 0.8)
    for seed, (kind, p) in enumerate(DEATHS.items(), start=321):
        s = voice(seed, **p)
        s = s + gurgle(seed + 50, p["length"], p["length"] * 0.6)
        write_clip(kind + "Death", fade_out(s, 0.1), 0.85)
    write_clip("Bite", bite(331), 0.8)
    hurt = voice(332, 0.42, 140, rise_fall(1.15, 1.3, 0.85), UH, rough=0.25, breath=0.5, swell=0.4)
    write_clip("PlayerHurt", hurt, 0.8)
    death = voice(333, 1.5, 125, sag(1.3, 0.6), AH, rough=0.35, breath=0.5, swell=0.5)
    write_clip("PlayerDeath", fade_out(death + 0.3 * gurgle(334, 1.5, 1.0), 0.1), 0.85)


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
    write_clip("FootStep1", footstep(401, 130), 0.55)
    write_clip("FootStep2", footstep(402, 115), 0.55)
    write_clip("Helicopter", helicopter(403), 0.8, loop=True, quality=2)
    write_clip("StreetAmbience", street_ambience(404), 0.5, loop=True, quality=0)
    write_clip("GiftPickup", gift_pickup(405), 0.75)
    write_clip("Headshot", headshot(406), 0.8)
    write_clip("UiClick", ui_click(407), 0.5)


# ---- music -----------------------------------------------------------------------------------------
#
# Each bed is a loop of a few bars in a minor key, written as a small score: chords a bar, a bass line, an
# arpeggio, drum patterns (sixteen steps a bar) and a tune. Every note that rings past the end wraps round
# to the start, so the loop has no seam.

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


def tone(hz, seconds, shape="saw", cutoff=(3000, 800, 0.2), adsr=(0.005, 0.15, 0.6, 0.1), detune=0.0,
         vibrato=(0.0, 0.0, 0.0), top=9000):
    """A synthesiser's note, built from its harmonics: a saw, square or triangle wave through a low-pass
    whose corner glides from `cutoff[0]` to `cutoff[1]` (time constant `cutoff[2]`), under an envelope of
    attack, decay, sustain level and release (`seconds` is how long the key is held). `detune` adds a second
    oscillator that many semitones off; `vibrato` is rate Hz, depth (fraction of the pitch), delay s."""
    attack, decay, sustain, release = adsr
    t = times(seconds + release)
    amp = np.where(t < attack, t / max(attack, 1e-6), sustain + (1 - sustain) * np.exp(-(t - attack) / decay))
    amp *= np.where(t > seconds, np.exp(-(t - seconds) / (release / 3)), 1.0)
    corner = cutoff[1] + (cutoff[0] - cutoff[1]) * np.exp(-t / cutoff[2])
    rate, depth, delay = vibrato
    wobble = 1 + depth * np.sin(TAU * rate * t) * np.clip((t - delay) / 0.25, 0, 1) if depth else 1.0
    out = np.zeros(len(t))
    for f0 in ([hz, hz * 2 ** (detune / 12)] if detune else [hz]):
        phase = TAU * np.cumsum(f0 * wobble) / RATE
        for k in range(1, int(min(top, max(cutoff[:2]) * 4) / f0) + 1):
            if shape == "square" and k % 2 == 0:
                continue
            level = 1 / k if shape != "triangle" else (1 / k ** 2 if k % 2 else 0)
            if level:
                out += level / np.sqrt(1 + (k * f0 / corner) ** 4) * np.sin(k * phase)
    return out * amp


def bell(hz, seconds):
    """A music box's tine: a clear fundamental and a few inharmonic partials that die away first."""
    t = times(seconds)
    partials = ((1.0, 1.0, 1.1), (2.0, 0.25, 0.5), (3.01, 0.3, 0.35), (5.43, 0.12, 0.15), (8.1, 0.06, 0.08))
    out = sum(a * np.sin(TAU * hz * m * t) * np.exp(-t / d) for m, a, d in partials if hz * m < RATE / 2 - 500)
    return out * np.clip(t / 0.002, 0, 1)


def kick(rng):
    t = times(0.4)
    f = 48 + 115 * np.exp(-t / 0.028)
    body = np.sin(TAU * np.cumsum(f) / RATE) * np.exp(-t / 0.17)
    beater = band(noise(rng, len(t)), 1200, 6000) * np.exp(-t / 0.003) * 0.35
    return np.tanh(1.6 * (body + beater)) / np.tanh(1.6)


def snare(rng):
    t = times(0.35)
    shell = (np.sin(TAU * 185 * t) + 0.5 * np.sin(TAU * 330 * t)) * np.exp(-t / 0.05) * 0.55
    wires = band(noise(rng, len(t)), 1500, 9000) * np.exp(-t / 0.1)
    return shell + wires


def clap(rng):
    t = times(0.3)
    hits = sum(np.exp(-np.maximum(t - at, 0) / 0.006) * (t >= at) for at in (0.0, 0.011, 0.023))
    tail = np.exp(-np.maximum(t - 0.023, 0) / 0.08) * (t >= 0.023)
    return band(noise(rng, len(t)), 900, 5000) * (0.6 * hits + 0.7 * tail)


def hat(rng, open_=False):
    t = times(0.3 if open_ else 0.08)
    metal = band(noise(rng, len(t)), 6500, 10500)
    return metal * np.exp(-t / (0.09 if open_ else 0.018)) * 0.6


def tom(rng, hz=110):
    t = times(0.5)
    f = hz * (0.75 + 0.25 * np.exp(-t / 0.05))
    return np.sin(TAU * np.cumsum(f) / RATE) * np.exp(-t / 0.22) + 0.2 * band(noise(rng, len(t)), 300, 2000) * \
        np.exp(-t / 0.02)


def shaker(rng):
    t = times(0.1)
    return band(noise(rng, len(t)), 4500, 9500) * np.clip(t / 0.012, 0, 1) * np.exp(-t / 0.035) * 0.5


DRUMS = {"kick": (kick, 1.0, 0.0), "snare": (snare, 0.55, 0.05), "clap": (clap, 0.5, -0.1),
         "hat": (lambda rng: hat(rng), 0.32, 0.3), "open": (lambda rng: hat(rng, True), 0.28, 0.3),
         "tom": (tom, 0.5, -0.25), "shaker": (shaker, 0.4, -0.4)}
STEP_LEVEL = {"X": 1.0, "x": 0.7, "g": 0.35}

# Chord qualities: the triad and the octave above, in semitones from the chord's root.
TRIADS = {"m": (0, 3, 7, 12), "M": (0, 4, 7, 12)}


class Loop:
    """A stereo loop being written into: sounds are placed at a beat with a level and a pan, and whatever
    runs past the end comes back round at the start."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.seconds = bars * 4 * self.beat
        self.n = int(round(self.seconds * RATE))
        self.buses = {}

    def put(self, bus, sound, at_beats, level=1.0, pan=0.0):
        buf = self.buses.setdefault(bus, np.zeros((2, self.n)))
        at = int(round(at_beats * self.beat * RATE)) % self.n
        left, right = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        circular_add(buf[0], at, sound * level * left)
        circular_add(buf[1], at, sound * level * right)

    def bus(self, name):
        return self.buses.get(name, np.zeros((2, self.n)))


def pattern_for(patterns, bar):
    return patterns[bar % len(patterns)] if isinstance(patterns, list) else patterns


def echo_loop(x, delay_samples, feedback, taps=4, tone=3000, spread=0.6):
    """A ping-pong delay around the loop (circular, so no seam): each repeat darker and on the other side."""
    out = x.copy()
    tap = x.copy()
    for k in range(1, taps + 1):
        tap = np.array([band(ch, 150, tone) for ch in tap]) * feedback
        moved = np.roll(tap, delay_samples, axis=1)
        if k % 2:
            moved = np.array([moved[0] * (1 - spread) + moved[1] * spread, moved[1] * (1 - spread) + moved[0] * spread])
        out += moved
        tap = moved
    return out


def music_bed(seed, bpm, bars, root, chords, drums, bass, arp, tune, lead, levels):
    """A bed of `bars` bars: a pad holding each bar's chord, a bass line and an arpeggio on it, drums, and
    the tune on a lead (a synth voice with vibrato and a delay, or a music box), pumping a little under
    the kick; the pad, the arpeggio and the tune in a room."""
    rng = np.random.default_rng(seed)
    loop = Loop(bpm, bars)
    step = 0.25  # beats: a sixteenth
    # The pad holds each bar's chord, cross-faded over the bar line (the weights wrap round too).
    bar_n = loop.n // bars
    for i, (c, quality) in enumerate(chords):
        w = np.zeros(loop.n)
        idx = (i * bar_n + np.arange(-bar_n // 8, bar_n + bar_n // 8)) % loop.n
        w[idx] = np.sin(np.pi * np.linspace(0, 1, len(idx))) ** 0.5
        for k, interval in enumerate(TRIADS[quality][:3]):
            v = pad_cache(loop.n, note_hz(root + c + interval), loop.seconds) * w * 0.25
            side = (k - 1) * 0.6
            loop.buses.setdefault("pad", np.zeros((2, loop.n)))
            loop.buses["pad"] += np.array([v * np.sqrt(0.5 * (1 - side)), v * np.sqrt(0.5 * (1 + side))])
    for bar, (c, quality) in enumerate(chords):
        chord = [root + c + i for i in TRIADS[quality]]
        # Drums.
        for name, steps in drums.items():
            make, level, pan = DRUMS[name]
            for s, mark in enumerate(pattern_for(steps, bar)):
                if mark in STEP_LEVEL:
                    loop.put("drums", make(rng), bar * 4 + s * step, level * STEP_LEVEL[mark] *
                             rng.uniform(0.9, 1.0), pan)
        # Bass: 'x' the chord's root, 'o' its octave, '5' its fifth, each held to the next note.
        line = pattern_for(bass["pattern"], bar)
        hits = [s for s, mark in enumerate(line) if mark in "xo5"]
        for j, s in enumerate(hits):
            held = ((hits[j + 1] if j + 1 < len(hits) else 16) - s) * step * loop.beat * bass.get("gate", 0.8)
            semis = {"x": 0, "o": 12, "5": 7}[line[s]]
            note = tone(note_hz(chord[0] - 12 + semis), held, "saw", bass["cutoff"], (0.004, 0.12, 0.55, 0.05))
            loop.put("bass", note, bar * 4 + s * step, bass["level"])
        # Arpeggio: the chord's notes by index (0 to 3), sixteenths.
        if arp:
            for s, mark in enumerate(pattern_for(arp["pattern"], bar)):
                if mark.isdigit():
                    hz = note_hz(chord[int(mark)] + arp.get("octave", 12))
                    note = tone(hz, step * loop.beat * 0.6, arp.get("shape", "square"), arp["cutoff"],
                                (0.002, 0.08, 0.2, 0.08))
                    loop.put("arp", note, bar * 4 + s * step, arp["level"], 0.35 if s % 2 else -0.35)
    # The tune: (bar, beat, semitones from the key's root an octave up, beats held).
    for bar, beat, semis, held in tune:
        hz = note_hz(root + 12 + lead.get("octave", 0) + semis)
        seconds = held * loop.beat
        if lead["voice"] == "bell":
            note = bell(hz, seconds + 1.0)
        else:
            note = tone(hz, seconds * 0.95, "saw", lead["cutoff"], (0.02, 0.3, 0.7, 0.15), detune=0.08,
                        vibrato=(5.2, 0.006, 0.18))
        loop.put("lead", note, bar * 4 + beat, lead["level"], lead.get("pan", 0.0) * (1 if bar % 2 else -1))
    # The kick's envelope pumps the pad, the bass and the arpeggio (the beat breathing).
    kicks = np.zeros(loop.n)
    for bar in range(bars):
        for s, mark in enumerate(pattern_for(drums.get("kick", "." * 16), bar)):
            if mark in STEP_LEVEL:
                circular_add(kicks, int(round((bar * 4 + s * step) * loop.beat * RATE)),
                             np.exp(-times(0.3) / 0.09) * STEP_LEVEL[mark])
    pump = 1 - levels.get("pump", 0.3) * np.clip(kicks, 0, 1)
    lead_bus = loop.bus("lead")
    if lead["voice"] != "bell":
        lead_bus = echo_loop(lead_bus, int(round(0.75 * loop.beat * RATE)), 0.35)
    melodic = (levels["pad"] * loop.bus("pad") + levels["arp"] * loop.bus("arp")) * pump + levels["lead"] * lead_bus
    room = reverb_loop(melodic, rng, 1.3, 0.6)
    drums_bus = reverb_loop(loop.bus("drums"), rng, 0.6, 0.25)
    return room + levels["drums"] * drums_bus + levels["bass"] * loop.bus("bass") * pump


_PADS = {}


def pad_cache(n, hz, seconds):
    key = (n, round(hz, 4))
    if key not in _PADS:
        _PADS[key] = pad(n, hz, seconds)
    return _PADS[key]


# The beds. The key's root is in semitones from A4 (its octave 3, so the tune sits in octaves 4 and 5); the
# chords are (semitones from the root, minor or major) a bar; drum patterns are sixteen steps a bar
# (X loud, x normal, g a ghost note), one for every bar or a list cycled over the bars.
FOUR = "X...x...X...x..."
MUSIC = {
    # The menu: D minor, slow; a music box sings the tune over a heartbeat, the pad and a soft pulse.
    "MusicMenu": dict(
        seed=501, bpm=76, bars=8, root=-19,
        chords=[(0, "m"), (8, "M"), (5, "m"), (7, "M"), (0, "m"), (8, "M"), (5, "m"), (7, "M")],
        drums={"kick": "X..x............", "hat": "....g.......g...", "shaker": "..g...g...g...g."},
        bass=dict(pattern="x.......x.......", cutoff=(600, 250, 0.3), level=0.5, gate=0.95),
        arp=dict(pattern=["0.1.2.1.0.1.2.1.", "0.1.2.3.2.1.0.1."], cutoff=(2200, 900, 0.05), level=0.16,
                 shape="triangle", octave=12),
        tune=[(0, 0, 7, 1.5), (0, 1.5, 3, 0.5), (0, 2, 2, 1), (0, 3, 0, 1),
              (1, 0, 3, 2), (1, 2, 5, 1), (1, 3, 3, 0.5), (1, 3.5, 2, 0.5),
              (2, 0, 5, 1.5), (2, 1.5, 8, 0.5), (2, 2, 7, 1), (2, 3, 5, 1),
              (3, 0, 11, 2), (3, 2, 7, 2),
              (4, 0, 7, 1.5), (4, 1.5, 12, 0.5), (4, 2, 10, 1), (4, 3, 8, 1),
              (5, 0, 7, 2), (5, 2, 5, 1), (5, 3, 3, 1),
              (6, 0, 5, 1), (6, 1, 3, 1), (6, 2, 2, 1), (6, 3, 5, 1),
              (7, 0, 2, 1), (7, 1, -1, 3)],
        lead=dict(voice="bell", level=0.5, octave=12, pan=0.2),
        levels=dict(pad=0.55, arp=1.0, lead=1.0, drums=0.7, bass=0.6, pump=0.15)),
    # The first street: A minor, a half-time beat under a pulsing bass, the tune on a lead from the start.
    "MusicLevel1": dict(
        seed=502, bpm=100, bars=8, root=-12,
        chords=[(0, "m"), (0, "m"), (8, "M"), (10, "M"), (0, "m"), (0, "m"), (8, "M"), (7, "M")],
        drums={"kick": "X.......X.x.....", "snare": "........X.......", "hat": "x.x.x.x.x.x.x.xg",
               "open": ["..............x.", "................"]},
        bass=dict(pattern="x.x.x.x.x.x.x.o.", cutoff=(900, 300, 0.08), level=0.55),
        arp=dict(pattern="0.12.10.2.1.0.21", cutoff=(2600, 1000, 0.04), level=0.12),
        tune=[(0, 0, 7, 1.5), (0, 1.5, 5, 0.5), (0, 2, 3, 1), (0, 3, 2, 1),
              (1, 0, 0, 3), (1, 3, 2, 0.5), (1, 3.5, 3, 0.5),
              (2, 0, 8, 1.5), (2, 1.5, 7, 0.5), (2, 2, 5, 1), (2, 3, 3, 1),
              (3, 0, 2, 2), (3, 2, 5, 1), (3, 3, 7, 1),
              (4, 0, 12, 1.5), (4, 1.5, 10, 0.5), (4, 2, 7, 1), (4, 3, 8, 0.5), (4, 3.5, 7, 0.5),
              (5, 0, 3, 2), (5, 2, 2, 1), (5, 3, 0, 1),
              (6, 0, 0, 1), (6, 1, 3, 1), (6, 2, 8, 1.5), (6, 3.5, 7, 0.5),
              (7, 0, 7, 2), (7, 2, 11, 1), (7, 3, 14, 1)],
        lead=dict(voice="synth", cutoff=(3200, 1800, 0.2), level=0.3),
        levels=dict(pad=0.45, arp=1.0, lead=1.0, drums=0.8, bass=0.7, pump=0.3)),
    # Dusk, walkers and runts: E minor, a driving four-beat kick and sixteenth hats.
    "MusicLevel2": dict(
        seed=503, bpm=108, bars=8, root=-17,
        chords=[(0, "m"), (8, "M"), (10, "M"), (7, "M"), (0, "m"), (8, "M"), (5, "m"), (7, "M")],
        drums={"kick": "X...X...X...X.x.", "clap": "....X.......X...", "hat": "gxgxgxgxgxgxgxgx",
               "open": "..x...x...x...x."},
        bass=dict(pattern="x.xx.xx.x.xx.xo.", cutoff=(1100, 350, 0.06), level=0.5),
        arp=dict(pattern=["0.1.2.1.0.1.2.1.", "2.1.0.1.2.3.2.1."], cutoff=(2800, 1100, 0.04), level=0.1),
        tune=[(0, 0, 12, 1), (0, 1, 10, 0.5), (0, 1.5, 7, 0.5), (0, 2, 10, 1), (0, 3, 7, 1),
              (1, 0, 8, 2), (1, 2, 7, 1), (1, 3, 3, 1),
              (2, 0, 5, 1.5), (2, 1.5, 7, 0.5), (2, 2, 10, 2),
              (3, 0, 11, 2), (3, 2, 7, 1), (3, 3, 2, 1),
              (4, 0, 12, 0.5), (4, 0.5, 14, 0.5), (4, 1, 15, 1), (4, 2, 14, 1), (4, 3, 12, 1),
              (5, 0, 8, 1.5), (5, 1.5, 7, 0.5), (5, 2, 3, 2),
              (6, 0, 5, 1), (6, 1, 8, 1), (6, 2, 12, 1), (6, 3, 10, 1),
              (7, 0, 11, 3), (7, 3, 7, 1)],
        lead=dict(voice="synth", cutoff=(3600, 2000, 0.2), level=0.28),
        levels=dict(pad=0.4, arp=1.0, lead=1.0, drums=0.8, bass=0.7, pump=0.35)),
    # A short night street, dense: C minor with its flat second, slow and heavy, toms rolling at the end.
    "MusicLevel3": dict(
        seed=504, bpm=88, bars=8, root=-21,
        chords=[(0, "m"), (1, "M"), (0, "m"), (10, "M"), (8, "M"), (5, "m"), (7, "M"), (7, "M")],
        drums={"kick": "X.....x...X.....", "snare": "........X.......",
               "hat": "x..gx..gx..gx..g",
               "tom": ["................"] * 7 + ["........x.x.xx.x"]},
        bass=dict(pattern="x..x..x.x..x..o.", cutoff=(700, 260, 0.1), level=0.6),
        arp=dict(pattern="0..1..2.0..1..2.", cutoff=(1800, 700, 0.05), level=0.14, shape="saw"),
        tune=[(0, 0, 7, 2), (0, 2, 8, 1), (0, 3, 7, 1),
              (1, 0, 5, 1.5), (1, 1.5, 3, 0.5), (1, 2, 1, 2),
              (2, 0, 0, 1), (2, 1, 3, 1), (2, 2, 7, 1), (2, 3, 12, 1),
              (3, 0, 10, 3), (3, 3, 8, 1),
              (4, 0, 7, 1.5), (4, 1.5, 8, 0.5), (4, 2, 12, 2),
              (5, 0, 8, 1), (5, 1, 7, 1), (5, 2, 5, 2),
              (6, 0, 11, 2), (6, 2, 7, 1), (6, 3, 8, 1),
              (7, 0, 7, 4)],
        lead=dict(voice="synth", cutoff=(2400, 1300, 0.25), level=0.3, octave=-12),
        levels=dict(pad=0.5, arp=1.0, lead=1.0, drums=0.85, bass=0.75, pump=0.3)),
    # The long green night: F sharp minor, quicker, the bass bouncing in octaves, open hats off the beat.
    "MusicLevel4": dict(
        seed=505, bpm=116, bars=8, root=-15,
        chords=[(0, "m"), (8, "M"), (10, "M"), (7, "M"), (0, "m"), (8, "M"), (10, "M"), (7, "M")],
        drums={"kick": FOUR, "snare": "....X.......X..g", "hat": "xgxgxgxgxgxgxgxg", "open": "..x...x...x...x."},
        bass=dict(pattern="xoxoxoxoxoxoxoxo", cutoff=(1200, 380, 0.05), level=0.45, gate=0.7),
        arp=None,
        tune=[(0, 0, 7, 0.75), (0, 0.75, 7, 0.75), (0, 1.5, 8, 0.5), (0, 2, 7, 1), (0, 3, 3, 1),
              (1, 0, 5, 1.5), (1, 1.5, 3, 0.5), (1, 2, 0, 2),
              (2, 0, 10, 0.75), (2, 0.75, 10, 0.75), (2, 1.5, 12, 0.5), (2, 2, 10, 1), (2, 3, 7, 1),
              (3, 0, 11, 2), (3, 2, 7, 2),
              (4, 0, 12, 0.75), (4, 0.75, 12, 0.75), (4, 1.5, 15, 0.5), (4, 2, 14, 1), (4, 3, 12, 1),
              (5, 0, 8, 1.5), (5, 1.5, 10, 0.5), (5, 2, 12, 2),
              (6, 0, 10, 1), (6, 1, 8, 1), (6, 2, 7, 1), (6, 3, 5, 1),
              (7, 0, 7, 2), (7, 2, 11, 1), (7, 3, 7, 1)],
        lead=dict(voice="synth", cutoff=(3400, 1900, 0.2), level=0.28),
        levels=dict(pad=0.4, arp=1.0, lead=1.0, drums=0.8, bass=0.75, pump=0.35)),
    # The burning street: G minor, fastest, sixteenth bass and hats, a snare with ghost notes.
    "MusicLevel5": dict(
        seed=506, bpm=128, bars=8, root=-14,
        chords=[(0, "m"), (8, "M"), (5, "m"), (7, "M"), (0, "m"), (8, "M"), (10, "M"), (7, "M")],
        drums={"kick": "X..x..X...X..x..", "snare": "....X..g.g..X..g", "hat": "xxgxxxgxxxgxxxgx",
               "tom": ["................"] * 7 + ["..........x.x.xx"]},
        bass=dict(pattern="xxoxxxoxxxoxxxox", cutoff=(1300, 420, 0.04), level=0.42, gate=0.6),
        arp=dict(pattern="0.1.2.1.0.1.2.1.", cutoff=(3000, 1200, 0.03), level=0.09),
        tune=[(0, 0, 12, 0.5), (0, 0.5, 10, 0.5), (0, 1, 12, 0.5), (0, 1.5, 15, 0.5), (0, 2, 14, 1), (0, 3, 10, 1),
              (1, 0, 8, 1.5), (1, 1.5, 10, 0.5), (1, 2, 12, 1), (1, 3, 7, 1),
              (2, 0, 5, 0.5), (2, 0.5, 7, 0.5), (2, 1, 8, 1), (2, 2, 12, 1), (2, 3, 10, 0.5), (2, 3.5, 8, 0.5),
              (3, 0, 11, 2), (3, 2, 7, 1), (3, 3, 9, 1),
              (4, 0, 15, 1), (4, 1, 14, 0.5), (4, 1.5, 12, 0.5), (4, 2, 10, 1), (4, 3, 12, 1),
              (5, 0, 15, 1.5), (5, 1.5, 17, 0.5), (5, 2, 15, 1), (5, 3, 14, 1),
              (6, 0, 12, 1), (6, 1, 10, 1), (6, 2, 9, 1), (6, 3, 10, 1),
              (7, 0, 11, 2), (7, 2, 14, 2)],
        lead=dict(voice="synth", cutoff=(3800, 2100, 0.2), level=0.26),
        levels=dict(pad=0.35, arp=1.0, lead=1.0, drums=0.85, bass=0.75, pump=0.4)),
}


def make_music():
    for name, p in MUSIC.items():
        write_clip(name, music_bed(**p), 0.8, loop=True, quality=2)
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
