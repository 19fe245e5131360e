#!/usr/bin/env python3
"""Writes the game's sample library: short mono 16-bit WAV clips synthesised from noise, tones and
envelopes, one folder per category, and library.txt describing the samples (levels, random
ranges, crossfades). Deterministic: every clip draws from its own seeded generator, so a re-run
writes the same bytes. Run from anywhere; it writes beside itself."""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050


def write_wav(rel, samples):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def n(seconds):
    return int(seconds * RATE)


def env(i, total, attack, decay):
    """Linear attack, exponential decay (decay = time constant in seconds)."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * math.exp(-t / decay) * (1.0 if i < total else 0.0)


def lowpassed_noise(rng, count, smooth):
    """White noise through a one-pole low-pass (smooth 0..1, higher is duller)."""
    out, y = [], 0.0
    for _ in range(count):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y)
    peak = max(1e-9, max(abs(v) for v in out))
    return [v / peak for v in out]


def thump(seed, seconds, pitch, smooth, decay, level):
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, smooth)
    out = []
    for i in range(count):
        t = i / RATE
        body = math.sin(2 * math.pi * pitch * t * (1 - 0.3 * t / seconds))
        out.append(level * env(i, count, 0.002, decay) * (0.6 * body + 0.4 * noise[i]))
    return out


def click(seed, seconds, pitch, level):
    rng = random.Random(seed)
    count = n(seconds)
    out = []
    for i in range(count):
        t = i / RATE
        ring = math.sin(2 * math.pi * pitch * t) * math.exp(-t / 0.012)
        tick = rng.uniform(-1, 1) * math.exp(-t / 0.002)
        out.append(level * (0.7 * ring + 0.3 * tick))
    return out


def hum(seed, seconds, base, wobble, level, attack=0.0, release=0.0, sweep=0.0):
    """A motor: a few harmonics, a little noise, a slow pitch wobble; optional ramps and sweep."""
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, 0.9)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        frac = i / max(1, count - 1)
        f = base * (1 + sweep * frac) * (1 + wobble * math.sin(2 * math.pi * 3 * t))
        phase += 2 * math.pi * f / RATE
        tone = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
        g = 1.0
        if attack > 0:
            g *= min(1.0, t / attack)
        if release > 0:
            g *= min(1.0, (seconds - t) / release)
        out.append(level * g * (0.55 * tone / 1.75 + 0.15 * noise[i]))
    return out


def gravel_grain(seed, seconds, level):
    """One stone of a gravel texture: a short, bright burst of noise with a quick decay."""
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, 0.2 + 0.1 * rng.random())
    return [level * env(i, count, 0.001, seconds / 5) * noise[i] for i in range(count)]


def creak_grain(seed, seconds, pitch, level):
    """One tick of a creak: a resonant, slightly falling ring under a little friction noise."""
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, 0.6)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += 2 * math.pi * pitch * (1 - 0.2 * t / seconds) / RATE
        out.append(level * env(i, count, 0.002, seconds / 3) * (0.7 * math.sin(phase) + 0.3 * noise[i]))
    return out


def seamless(samples, fade):
    """Crossfades the tail into the head so the clip loops without a click."""
    k = n(fade)
    body = samples[: len(samples) - k]
    for i in range(k):
        w = i / k
        body[i] = body[i] * w + samples[len(samples) - k + i] * (1 - w)
    return body


def splash(seed, seconds, level):
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, 0.5)
    return [level * env(i, count, 0.01, 0.12) * noise[i] for i in range(count)]


def bubble(seed, seconds, pitch, level):
    rng = random.Random(seed)
    count = n(seconds)
    out, phase = [], rng.uniform(0, math.pi)
    for i in range(count):
        t = i / RATE
        f = pitch * (1 + 2.5 * t / seconds)  # a bubble's pitch rises as it closes
        phase += 2 * math.pi * f / RATE
        out.append(level * math.sin(phase) * math.exp(-t / (seconds / 4)) * min(1.0, t / 0.003))
    return out


def underwater(seed, seconds, level):
    rng = random.Random(seed)
    count = n(seconds)
    noise = lowpassed_noise(rng, count, 0.985)
    return [level * noise[i] for i in range(count)]


def drone(seed, seconds, base, level):
    """The title's soundtrack: detuned low partials swelling slowly, faded in and out."""
    rng = random.Random(seed)
    count = n(seconds)
    partials = [(base * r * (1 + rng.uniform(-0.004, 0.004)), rng.uniform(0, 2 * math.pi), a)
                for r, a in ((1, 1.0), (1.5, 0.5), (2, 0.35), (3, 0.15))]
    step = [2 * math.pi * f / RATE for f, _, _ in partials]
    out = []
    for i in range(count):
        t = i / RATE
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * t / 7.0)
        g = min(1.0, t / 2.0) * min(1.0, (seconds - t) / 3.0)
        v = sum(a * math.sin(ph + st * i) for (_, ph, a), st in zip(partials, step)) / 2.0
        out.append(level * g * swell * v)
    return out


def crack(seed, seconds, pitch, level):
    """A dry snap: a noise burst with a few high, fast-dying rings (a pane or a board cracking)."""
    rng = random.Random(seed)
    count = n(seconds)
    rings = [(pitch * rng.uniform(0.8, 1.6), rng.uniform(0, 2 * math.pi)) for _ in range(3)]
    out = []
    for i in range(count):
        t = i / RATE
        ring = sum(math.sin(2 * math.pi * f * t + ph) for f, ph in rings) / 3
        out.append(level * (0.5 * rng.uniform(-1, 1) * math.exp(-t / 0.004) + 0.5 * ring * math.exp(-t / 0.03)))
    return out


def shatter(seed, seconds, level):
    """Glass breaking apart: a burst, then a shower of small tinkles that thins out."""
    rng = random.Random(seed)
    count = n(seconds)
    out = [level * 0.6 * rng.uniform(-1, 1) * math.exp(-(i / RATE) / 0.02) for i in range(count)]
    for _ in range(40):
        start = int(rng.uniform(0, 0.7) ** 2 * count)
        f = rng.uniform(2500, 6000)
        amp = level * 0.35 * rng.uniform(0.3, 1.0) * math.exp(-start / RATE / 0.25)
        for j in range(min(n(0.05), count - start)):
            t = j / RATE
            out[start + j] += amp * math.sin(2 * math.pi * f * t) * math.exp(-t / 0.01)
    peak = max(1e-9, max(abs(v) for v in out))
    return [v * min(1.0, level / peak) for v in out]


def whoosh(seed, seconds, level):
    """Air torn by a swinging arm: noise swelling and fading, duller as it goes."""
    rng = random.Random(seed)
    count = n(seconds)
    out, y = [], 0.0
    for i in range(count):
        t = i / count
        smooth = 0.55 + 0.4 * t
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y * math.sin(math.pi * t) ** 2)
    peak = max(1e-9, max(abs(v) for v in out))
    return [level * v / peak for v in out]

def drone_voice(seed, seconds, base, level):
    """One voice of the menu's drone bed: a steady, slowly beating stack of detuned partials,
    without the title drones' swell in and out, made into a seamless loop."""
    rng = random.Random(seed)
    count = n(seconds)
    partials = [(base * r * (1 + rng.uniform(-0.003, 0.003)), rng.uniform(0, 2 * math.pi), a)
                for r, a in ((1, 1.0), (2, 0.4), (3, 0.2), (1.5, 0.3))]
    step = [2 * math.pi * f / RATE for f, _, _ in partials]
    beat = 2 * math.pi / count * 2  # two slow beats per loop: the loop's ends meet
    return seamless([level * (0.8 + 0.2 * math.sin(beat * i)) *
                     sum(a * math.sin(ph + st * i) for (_, ph, a), st in zip(partials, step)) / 2.0
                     for i in range(count)], 0.25)


def music_track(seed, seconds, root, chords, tempo, level):
    """A short synthesised track: a soft pad on each chord of `chords` (semitones over `root`, one
    chord a bar of four beats) with a plucked arpeggio over it, faded in and out."""
    rng = random.Random(seed)
    count = n(seconds)
    beat = 60.0 / tempo
    out = [0.0] * count
    bar = 4 * beat
    t0 = 0.0
    k = 0
    while t0 < seconds:
        chord = chords[k % len(chords)]
        freqs = [root * 2 ** (st / 12.0) for st in chord]
        start, end = n(t0), min(count, n(t0 + bar))
        for f in freqs:
            w = 2 * math.pi * f / RATE
            ph = rng.uniform(0, 2 * math.pi)
            for i in range(start, end):
                x = (i - start) / max(1, end - start)
                out[i] += 0.12 * math.sin(ph + w * i) * min(1.0, x * 6) * min(1.0, (1 - x) * 6)
        for b in range(8):  # eighth notes up and down the chord, an octave higher
            f = 2 * freqs[(b if b < 4 else 7 - b) % len(freqs)]
            w = 2 * math.pi * f / RATE
            ns = n(t0 + b * beat / 2)
            for i in range(ns, min(count, ns + n(beat / 2))):
                t = (i - ns) / RATE
                out[i] += 0.18 * math.sin(w * i) * math.exp(-t * 7) * min(1.0, t / 0.004)
        t0 += bar
        k += 1
    return [level * v * min(1.0, (i / RATE) / 0.5) * min(1.0, (seconds - i / RATE) / 1.5) for i, v in enumerate(out)]


# (category, sample name, crossFade, vB, vR, pB, pR, [(clip id, samples, vB, vR, pB, pR)])
def spark(seed, seconds, level):
    """An electric crackle: hiss under sharp clicks that come thick at first and thin out."""
    rng = random.Random(seed)
    count = n(seconds)
    out = [0.25 * level * rng.uniform(-1, 1) * math.exp(-i / RATE / (seconds / 4)) for i in range(count)]
    for _ in range(int(40 * seconds) + 3):
        at = int(count * rng.random() ** 2)
        amp = level * rng.uniform(0.4, 1.0)
        for j in range(min(n(0.004), count - at)):
            out[at + j] += amp * math.exp(-j / n(0.0008)) * (1 if j % 2 == 0 else -1)
    return [max(-1.0, min(1.0, v)) for v in out]


SAMPLES = [
    ("Footsteps", "footstep", 0.1, 0.8, 2, 1, 60,
     [("footstep-%d" % k, thump(100 + k, 0.12, 90 + 15 * k, 0.8, 0.03, 0.7), 1, 0, 1, 0) for k in range(1, 5)]),
    ("Grab", "grab", 0.1, 1, 1.5, 1, 0,
     [("grab-%d" % k, thump(200 + k, 0.14, 160 + 30 * k, 0.6, 0.035, 0.6), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Impacts", "impact", 0.1, 1, 3, 1, 100,
     [("impact-%d" % k, thump(300 + k, 0.3, 60 + 20 * k, 0.85, 0.08, 0.9), 1, 0, 1, 0) for k in range(1, 4)]),
    # Collision sounds by surface, three of each to vary: a dull knock of stone, a hollow one of
    # wood, a ringing clank of metal, a bright tick of glass.
    ("Impacts", "stoneImpact", 0.1, 1, 2, 1, 60,
     [("stoneImpact-%d" % k, thump(320 + k, 0.25, 50 + 12 * k, 0.9, 0.05, 0.9), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Impacts", "woodImpact", 0.1, 1, 2, 1, 60,
     [("woodImpact-%d" % k, thump(330 + k, 0.2, 140 + 25 * k, 0.7, 0.04, 0.8), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Impacts", "metalImpact", 0.1, 1, 2, 1, 60,
     [("metalImpact-%d" % k, [a + b for a, b in zip(thump(340 + k, 0.5, 90 + 15 * k, 0.6, 0.2, 0.6),
                                                    hum(345 + k, 0.5, 420 + 60 * k, 0.0, 0.3, release=0.45))], 1, 0, 1, 0)
      for k in range(1, 4)]),
    ("Impacts", "glassImpact", 0.1, 1, 2, 1, 60,
     [("glassImpact-%d" % k, crack(350 + k, 0.15, 3600 + 500 * k, 0.6), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Doors", "door", 0.1, 0.9, 1, 1, 30,
     [("door-1", thump(401, 0.45, 70, 0.9, 0.15, 0.8), 1, 0, 1, 0),
      ("door-2", thump(402, 0.45, 55, 0.9, 0.18, 0.8), 1, 0, 1, 0)]),
    ("Engine", "engine", 0.25, 0.8, 0, 1, 0,
     [("engine-start", hum(501, 0.6, 40, 0.02, 0.7, attack=0.3, sweep=0.5), 1, 0, 1, 0),
      ("engine-loop", seamless(hum(502, 1.1, 60, 0.02, 0.7), 0.1), 1, 0, 1, 0),
      ("engine-stop", hum(503, 0.6, 60, 0.02, 0.7, release=0.5, sweep=-0.5), 1, 0, 1, 0)]),
    # The cart's engine, one loop per gear the gearbox picks by letter: "A" reverse (a strained
    # whine), "B" idling in neutral, "C" first, "D" second.
    ("Engine", "gearbox", 0.15, 0.8, 0, 1, 0,
     [("gearbox-%s-loop" % letter, seamless(hum(510 + k, 1.0, base, 0.03, 0.6), 0.1), 1, 0, 1, 0)
      for k, (letter, base) in enumerate((("A", 52), ("B", 36), ("C", 58), ("D", 84)))]),
    ("Lever", "lever", 0.1, 0.9, 1, 1, 40,
     [("lever-1", click(601, 0.08, 1800, 0.6), 1, 0, 1, 0),
      ("lever-2", click(602, 0.08, 1500, 0.6), 1, 0, 1, 0)]),
    # A lever springing into its end: a low knock under a click.
    ("Lever", "leverSnap", 0.1, 1, 1, 1, 40,
     [("leverSnap-%d" % k, [a + b for a, b in zip(thump(610 + k, 0.2, 110 + 20 * k, 0.7, 0.04, 0.6),
                                                  click(620 + k, 0.2, 1200, 0.35))], 1, 0, 1, 0) for k in range(1, 3)]),
    ("Button", "button", 0.1, 0.9, 0, 1, 0,
     [("button-1", click(701, 0.1, 1100, 0.6), 1, 0, 1, 0),
      ("button-2", click(702, 0.1, 900, 0.6), 1, 0, 0.9, 0)]),
    # A button springing back out: a lighter, higher click than its press.
    ("Button", "buttonRelease", 0.1, 0.7, 1, 1, 30,
     [("buttonRelease-1", click(711, 0.07, 1600, 0.45), 1, 0, 1, 0),
      ("buttonRelease-2", click(712, 0.07, 1400, 0.45), 1, 0, 1, 0)]),
    ("Servo", "servo", 0.15, 0.6, 0, 1, 0,
     [("servo-start", hum(801, 0.3, 220, 0.01, 0.5, attack=0.15, sweep=0.3), 1, 0, 1, 0),
      ("servo-loop", seamless(hum(802, 0.9, 290, 0.01, 0.5), 0.08), 1, 0, 1, 0),
      ("servo-stop", hum(803, 0.3, 290, 0.01, 0.5, release=0.25, sweep=-0.3), 1, 0, 1, 0)]),
    ("Water", "splash", 0.1, 1, 2, 1, 80,
     [("splash-1", splash(901, 0.5, 0.8), 1, 0, 1, 0),
      ("splash-2", splash(902, 0.5, 0.8), 1, 0, 1, 0)]),
    ("Water", "bubbles", 0.1, 0.8, 2, 1, 100,
     [("bubbles-%d" % k, bubble(1000 + k, 0.09, 300 + 120 * k, 0.6), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Water", "underwater", 0.5, 0.5, 0, 1, 0,
     [("underwater-loop", seamless(underwater(1101, 1.2, 0.5), 0.2), 1, 0, 1, 0)]),
    ("Glass", "glassCrack", 0.1, 0.8, 2, 1, 80,
     [("glassCrack-%d" % k, crack(1300 + k, 0.2, 3000 + 400 * k, 0.7), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Glass", "glassShatter", 0.1, 1, 1, 1, 60,
     [("glassShatter-%d" % k, shatter(1400 + k, 0.9, 0.8), 1, 0, 1, 0) for k in range(1, 3)]),
    ("Wood", "woodBreak", 0.1, 1, 2, 1, 60,
     [("woodBreak-%d" % k, crack(1500 + k, 0.35, 700 + 150 * k, 0.8), 1, 0, 1, 0) for k in range(1, 3)]),
    # The siege machines: a winch's pawl dropping into a tooth, the catapult arm's swing, an axe
    # biting into a trunk and a heavy thing landing.
    ("Siege", "winchClick", 0.1, 0.9, 1, 1, 30,
     [("winchClick-%d" % k, [a + b for a, b in zip(click(2000 + k, 0.09, 2200 - 200 * k, 0.5),
                                                   thump(2010 + k, 0.09, 180, 0.6, 0.02, 0.3))], 1, 0, 1, 0)
      for k in range(1, 3)]),
    ("Siege", "whoosh", 0.1, 1, 1, 1, 40,
     [("whoosh-%d" % k, whoosh(2020 + k, 0.7, 0.8), 1, 0, 1, 0) for k in range(1, 3)]),
    ("Siege", "chop", 0.1, 1, 2, 1, 60,
     [("chop-%d" % k, [a + b for a, b in zip(crack(2030 + k, 0.25, 900 + 120 * k, 0.6),
                                             thump(2040 + k, 0.25, 120, 0.7, 0.05, 0.5))], 1, 0, 1, 0)
      for k in range(1, 4)]),
    ("Siege", "thud", 0.1, 1, 2, 1, 60,
     [("thud-%d" % k, thump(2050 + k, 0.5, 45 + 10 * k, 0.9, 0.12, 0.9), 1, 0, 1, 0) for k in range(1, 3)]),
    # Granular textures: many short grains played as one-shots at a rate that follows a drive.
    ("Gravel", "gravel", 0, 0.8, 0.2, 1, 150,
     [("gravel-%d" % k, gravel_grain(1600 + k, 0.04, 0.7), 1, 0, 1, 0) for k in range(1, 5)]),
    ("Creak", "creak", 0, 0.7, 0.2, 1, 100,
     [("creak-%d" % k, creak_grain(1700 + k, 0.06, 300 + 60 * k, 0.6), 1, 0, 1, 0) for k in range(1, 4)]),
    # A rope taking weight: a slow, low groan of fibre on fibre, three of them to vary.
    ("Rope", "ropeCreak", 0.1, 0.7, 1, 1, 60,
     [("ropeCreak-%d" % k, creak_grain(1800 + k, 0.35, 90 + 25 * k, 0.6), 1, 0, 1, 0) for k in range(1, 4)]),
    # Electricity: a plug meeting current crackles (a few fast clicks over hiss), a running
    # generator hums on its mains note with a buzz, and a short bangs under a long crackle.
    ("Electric", "spark", 0.1, 0.8, 1, 1, 60,
     [("spark-%d" % k, spark(2000 + k, 0.3, 0.7), 1, 0, 1, 0) for k in range(1, 4)]),
    ("Electric", "hum", 0.3, 0.6, 0, 1, 0,
     [("hum-loop", seamless(hum(2010, 1.2, 50, 0.005, 0.5), 0.1), 1, 0, 1, 0)]),
    ("Electric", "short", 0.1, 1, 1, 1, 40,
     [("short-1", [a + b for a, b in zip(thump(2020, 0.9, 55, 0.8, 0.12, 0.6), spark(2021, 0.9, 0.5))], 1, 0, 1, 0)]),
    # Boats: a sail's wind and its cloth's flutter, loops the sail sets by its strength; the
    # launch's motor by switch letter: "A" with the propeller in the water, "B" racing out of it.
    ("Sailing", "sailWind", 0.3, 0.7, 0, 1, 0,
     [("sailWind-loop", seamless(lowpassed_noise(random.Random(2001), n(1.4), 0.8), 0.2), 1, 0, 1, 0)]),
    ("Sailing", "flutter", 0.2, 0.6, 0, 1, 0,
     [("flutter-loop", seamless([v * (0.5 + 0.5 * math.sin(2 * math.pi * 9 * i / n(1.0))) for i, v in
                                 enumerate(lowpassed_noise(random.Random(2002), n(1.0), 0.4))], 0.1), 1, 0, 1, 0)]),
    ("Sailing", "motor", 0.2, 0.8, 0, 1, 0,
     [("motor-%s-loop" % letter, seamless(hum(2010 + k, 1.0, base, 0.04, 0.6), 0.1), 1, 0, 1, 0)
      for k, (letter, base) in enumerate((("A", 48), ("B", 75)))]),
    # Steam and fire: a boiler's fire loop by switch letter, "A" for one lump of coal up to "E"
    # for a full firebox (more crackle, a deeper roar), a valve's hissing plume, a whistle's
    # shriek and a lump of coal knocking against the grate.
    ("Fire", "fire", 0.3, 0.7, 0, 1, 0,
     [("fire-%s-loop" % letter, seamless([a + b for a, b in zip(
         lowpassed_noise(random.Random(2100 + k), n(1.2), 0.85 - 0.03 * k),
         spark(2110 + k, 1.2, 0.15 + 0.08 * k))], 0.15), 1, 0, 1, 0)
      for k, letter in enumerate("ABCDE")]),
    ("Steam", "steamHiss", 0.2, 0.6, 0, 1, 0,
     [("steamHiss-loop", seamless(lowpassed_noise(random.Random(2120), n(1.0), 0.15), 0.1), 1, 0, 1, 0)]),
    ("Steam", "whistle", 0.1, 0.8, 0, 1, 30,
     [("whistle-1", [a + b for a, b in zip(hum(2130, 1.4, 880, 0.004, 0.5, attack=0.08, release=0.4),
                                           hum(2131, 1.4, 1320, 0.004, 0.2, attack=0.08, release=0.4))], 1, 0, 1, 0)]),
    ("Fire", "coal", 0.1, 0.9, 2, 1, 60,
     [("coal-%d" % k, [a + b for a, b in zip(thump(2140 + k, 0.18, 180 + 40 * k, 0.6, 0.03, 0.6),
                                             click(2150 + k, 0.18, 2400, 0.2))], 1, 0, 1, 0) for k in range(1, 4)]),
    # Ambience beds, each one seamless loop the level's ambience zones fade in and out: a gusting
    # wind, running water, a cave's low room tone and a workshop's machinery.
    ("Ambience", "wind", 0.5, 0.6, 0, 1, 0,
     [("wind-loop", seamless([v * (0.7 + 0.3 * math.sin(2 * math.pi * i / n(1.6))) for i, v in
                              enumerate(underwater(1901, 1.8, 0.5))], 0.2), 1, 0, 1, 0)]),
    ("Ambience", "water", 0.5, 0.6, 0, 1, 0,
     [("water-loop", seamless(lowpassed_noise(random.Random(1902), n(1.8), 0.6), 0.2), 1, 0, 1, 0)]),
    ("Ambience", "cave", 0.5, 0.6, 0, 1, 0,
     [("cave-loop", seamless(hum(1903, 1.8, 45, 0.01, 0.4), 0.2), 1, 0, 1, 0)]),
    ("Ambience", "machinery", 0.5, 0.6, 0, 1, 0,
     [("machinery-loop", seamless(hum(1904, 1.8, 100, 0.03, 0.4), 0.2), 1, 0, 1, 0)]),
    # Long enough to carry the logos, the prompt and the drop into the menu.
    ("Music", "drones", 0.5, 0.8, 0, 1, 0,
     [("drones-1", drone(1201, 24.0, 55, 0.6), 1, 0, 1, 0)]),
    # The menu's drone bed: four looping voices the bed fades in and out, a low root, its fifth,
    # an octave up and a high shimmer.
    *[("Music", "droneVoice%d" % (k + 1), 0.5, 0.7, 0, 1, 0,
       [("droneVoice%d-1" % (k + 1), drone_voice(1301 + k, 4.0, base, 0.5), 1, 0, 1, 0)])
      for k, base in enumerate((55.0, 82.4, 110.0, 164.8))],
]


def lowpass(samples, smooth):
    out, y = [], 0.0
    for v in samples:
        y = smooth * y + (1 - smooth) * v
        out.append(y)
    return out


# A mechanism's motor heard through its cross-fading source: start, loop and end clips, two of
# each, for a motor in air (the first set) and one churning water (the second set, duller). They
# are plain clips the motor picks from (assets/sounds/Motor), not samples of the library.
MOTOR_CLIPS = [("motor-start-%d" % k, hum(1800 + k, 0.4, 150 + 20 * k, 0.01, 0.5, attack=0.2, sweep=0.4))
               for k in (1, 2)] + \
              [("motor-loop-%d" % k, seamless(hum(1810 + k, 1.0, 210 + 20 * k, 0.012, 0.5), 0.1)) for k in (1, 2)] + \
              [("motor-end-%d" % k, hum(1820 + k, 0.4, 210 + 20 * k, 0.01, 0.5, release=0.35, sweep=-0.4))
               for k in (1, 2)] + \
              [("motorWater-start-%d" % k, [v * 0.8 for v in lowpass(hum(1830 + k, 0.4, 120 + 15 * k, 0.02, 0.5,
                                                                          attack=0.2, sweep=0.3), 0.7)])
               for k in (1, 2)] + \
              [("motorWater-loop-%d" % k, seamless(lowpass(hum(1840 + k, 1.0, 160 + 15 * k, 0.025, 0.5), 0.7), 0.1))
               for k in (1, 2)] + \
              [("motorWater-end-%d" % k, lowpass(hum(1850 + k, 0.4, 160 + 15 * k, 0.02, 0.5, release=0.35, sweep=-0.3),
                                                 0.7)) for k in (1, 2)]

# The music player's tracks (assets/music, the resource catalogue's music folder), by resource
# name. They last a little over ten seconds: the player treats a shorter clip as finished once it
# has faded in. The menu's two share the soundtrack list with the level's three.
MUSIC_TRACKS = [
    ("LevelTheme1", music_track(2101, 10.6, 220.0, [(0, 4, 7), (5, 9, 12), (7, 11, 14), (0, 4, 7)], 96, 0.5)),
    ("LevelTheme2", music_track(2102, 10.6, 196.0, [(0, 3, 7), (8, 12, 15), (3, 7, 10), (10, 14, 17)], 104, 0.5)),
    ("LevelTheme3", music_track(2103, 10.6, 246.9, [(0, 4, 7), (9, 12, 16), (5, 9, 12), (7, 11, 14)], 88, 0.5)),
    ("MenuTheme1", music_track(2104, 10.6, 174.6, [(0, 4, 7, 11), (5, 9, 12, 16)], 72, 0.45)),
    ("MenuTheme2", music_track(2105, 10.6, 164.8, [(0, 3, 7, 10), (5, 8, 12, 15)], 66, 0.45)),
]


def num(v):
    """Numbers as the game writes them: whole values without a fraction, others as short as exact."""
    return str(int(v)) if float(v) == int(v) else repr(float(v))


def q(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def library_text():
    out = ['{\n  "samples": [']
    for si, (category, name, cross, vb, vr, pb, pr, clips) in enumerate(SAMPLES):
        is_loop = any(c[0].rsplit("-", 1)[-1] in ("start", "loop", "stop") for c in clips)
        # A part of one letter is a switch choice (the gearbox's engine variants).
        is_switch = any(len(part) == 1 and part.isalpha() for c in clips for part in c[0].split("-")[1:])
        lines = ["    {",
                 '      "name": %s,' % q(name),
                 '      "category": %s,' % q(category),
                 '      "isSwitch": %s,' % ("true" if is_switch else "false"),
                 '      "isLoop": %s,' % ("true" if is_loop else "false"),
                 '      "crossFade": %s,' % num(cross),
                 '      "clips": [']
        for ci, (cid, _, cvb, cvr, cpb, cpr) in enumerate(clips):
            lines += ["        {",
                      '          "_id": %s,' % q(cid),
                      '          "filename": %s,' % q(category + "/" + cid + ".wav"),
                      '          "vB": %s,' % num(cvb),
                      '          "vR": %s,' % num(cvr),
                      '          "pB": %s,' % num(cpb),
                      '          "pR": %s' % num(cpr),
                      "        }" + ("," if ci + 1 < len(clips) else "")]
        lines += ["      ],",
                  '      "vB": %s,' % num(vb),
                  '      "vR": %s,' % num(vr),
                  '      "pB": %s,' % num(pb),
                  '      "pR": %s' % num(pr),
                  "    }" + ("," if si + 1 < len(SAMPLES) else "")]
        out.append("\n" + "\n".join(lines))
    out.append("\n  ]\n}\n")
    return "".join(out)


def main():
    for category, _, _, _, _, _, _, clips in SAMPLES:
        for cid, samples, *_ in clips:
            write_wav(os.path.join(category, cid + ".wav"), samples)
    for name, samples in MUSIC_TRACKS:
        write_wav(os.path.join("..", "music", name + ".wav"), samples)
    for cid, samples in MOTOR_CLIPS:
        write_wav(os.path.join("..", "sounds", "Motor", cid + ".wav"), samples)
    with open(os.path.join(HERE, "library.txt"), "w", newline="\n") as f:
        f.write(library_text())


if __name__ == "__main__":
    main()
