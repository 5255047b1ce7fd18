"""Sound effects and the music loop, synthesised and encoded to MP3 with lame.

Every effect is mono 44.1 kHz, shorter than 0.6 s (the win and lose jingles up to 1.6 and
1 s), normalised to the same loudness and kept well below clipping. The music is a 50 s
loop in five sections; notes that ring past its end are folded back onto its start, so it
repeats without a click or a dip.
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

import loudness

RATE = 44100
EFFECT_RMS = 0.11   # target loudness of every effect
PEAK_LIMIT = 0.5    # about -6 dBFS
MAX_EFFECT = 0.58   # seconds
JINGLES = {"win": 1.6, "lose": 1.0}  # the end-of-level jingles may run longer (seconds)


# -- primitives: each returns a list of float samples

def silence(dur):
    return [0.0] * int(dur * RATE)


def envelope(n, attack, decay, hold=0.0):
    """Linear attack, optional hold, exponential decay (decay = time constant)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * RATE)))
    tail = min(n, int(0.01 * RATE))  # every note ends at zero: no click when it stops
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def tone(freq, dur, attack=0.004, decay=0.1, hold=0.0, partials=((1, 1.0),), sweep=None,
         vibrato=(0, 0)):
    """A note; sweep(t) gives a frequency factor over time, vibrato = (rate Hz, depth)."""
    n = int(dur * RATE)
    env = envelope(n, attack, decay, hold)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        f = freq * (sweep(t / dur) if sweep else 1.0)
        if vibrato[0]:
            f *= 1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phases[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phases[k])
        out.append(s * env[i])
    return out


def noise(dur, seed, attack=0.002, decay=0.1, cutoff=0.3, hold=0.0, highpass=False):
    """Seeded white noise through a one-pole filter (cutoff 0..1 of the band)."""
    rnd = random.Random(seed)
    n = int(dur * RATE)
    env = envelope(n, attack, decay, hold)
    y = 0.0
    out = []
    for i in range(n):
        x = rnd.uniform(-1, 1)
        y += cutoff * (x - y)
        out.append(((x - y) if highpass else y) * env[i])
    return out


def bell(freq, dur, decay=0.18):
    return tone(freq, dur, attack=0.002, decay=decay,
                partials=((1, 1.0), (2.0, 0.35), (2.76, 0.18), (5.4, 0.06)))


def mix(*parts):
    """parts: (start seconds, samples, gain)."""
    end = max(int(s * RATE) + len(x) for s, x, _ in parts)
    out = [0.0] * end
    for start, samples, gain in parts:
        o = int(start * RATE)
        for i, v in enumerate(samples):
            out[o + i] += v * gain
    return out


def sequence(freqs, step, maker, gain=1.0):
    return [(i * step, maker(f), gain) for i, f in enumerate(freqs)]


def note(name):
    """'C5' style names to Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


# -- the effects

def fx_btn():
    return mix((0, tone(900, 0.08, decay=0.02, sweep=lambda t: 1 - 0.3 * t), 1.0),
               (0, noise(0.02, 1, decay=0.004, cutoff=0.6), 0.2))


def fx_buy():
    return mix((0, bell(note("B5"), 0.2, 0.06), 0.8), (0.08, bell(note("E6"), 0.45, 0.14), 1.0))


def fx_target():
    return mix((0, tone(note("C6"), 0.35, decay=0.12, partials=((1, 1), (3, 0.15)),
                        vibrato=(7, 0.01)), 1.0))


def fx_selectprop():
    return mix((0, tone(420, 0.2, attack=0.02, decay=0.08, sweep=lambda t: 1 + 1.2 * t), 0.8),
               (0, noise(0.2, 2, attack=0.05, decay=0.06, cutoff=0.25), 0.4))


def fx_switch():
    return mix((0, tone(660, 0.06, decay=0.02), 1.0), (0.07, tone(990, 0.08, decay=0.025), 1.0))


# The pops of one group climb a major pentatonic scale, a step per bubble (the game plays
# "eliminate" for the first and "eliminate_2" to "eliminate_8" for the next ones).
CHAIN_STEPS = [0, 2, 4, 7, 9, 12, 14, 16]


def fx_noeliminate():
    return mix((0, tone(150, 0.16, attack=0.002, decay=0.04, partials=((1, 1), (2.3, 0.3)),
                        sweep=lambda t: 1 - 0.2 * t), 1.0),
               (0, noise(0.05, 7, decay=0.012, cutoff=0.08), 0.8))


def fx_wallhit():
    return mix((0, tone(2400, 0.035, attack=0.0005, decay=0.008), 0.7),
               (0, noise(0.02, 8, attack=0.0005, decay=0.004, cutoff=0.7, highpass=True), 0.4))


def fx_canhit():
    return mix((0, tone(480, 0.16, attack=0.001, decay=0.035,
                        partials=((1, 1), (2.7, 0.45), (4.2, 0.12))), 1.0),
               (0, noise(0.02, 9, decay=0.005, cutoff=0.4), 0.3))


def fx_hit_maoqiu():
    return mix((0, tone(300, 0.22, attack=0.003, decay=0.07, sweep=lambda t: 1 - 0.35 * t,
                        vibrato=(18, 0.05)), 1.0),
               (0, noise(0.08, 10, decay=0.02, cutoff=0.1), 0.5))


def fx_fire():
    return mix((0, noise(0.45, 12, attack=0.12, decay=0.12, cutoff=0.18, hold=0.05), 1.0),
               (0, tone(220, 0.45, attack=0.1, decay=0.15, sweep=lambda t: 1 + 1.5 * t), 0.3))


def fx_fire_end():
    return mix((0, noise(0.35, 13, attack=0.005, decay=0.09, cutoff=0.5, highpass=True), 0.6),
               (0, noise(0.3, 14, attack=0.005, decay=0.06, cutoff=0.08), 0.6))


def fx_blackhole():
    return mix((0, tone(800, 0.55, attack=0.03, decay=0.2, hold=0.1, partials=((1, 1), (1.5, 0.3)),
                        sweep=lambda t: 1 - 0.8 * t, vibrato=(9, 0.04)), 1.0))


def fx_rock():
    return mix((0, noise(0.06, 17, attack=0.0005, decay=0.015, cutoff=0.35), 1.0),
               (0, tone(900, 0.08, attack=0.0005, decay=0.015, partials=((1, 1), (1.7, 0.5))), 0.5),
               (0.07, noise(0.05, 18, attack=0.0005, decay=0.012, cutoff=0.3), 0.6))


def fx_gembreak():
    rnd = random.Random(19)
    parts = [(0, noise(0.1, 20, attack=0.0005, decay=0.02, cutoff=0.8, highpass=True), 0.4)]
    for i in range(7):
        parts.append((i * 0.035 + rnd.uniform(0, 0.02), bell(rnd.uniform(2000, 4200), 0.3, 0.06),
                      0.4))
    return mix(*parts)


def fx_item_color():
    freqs = [note(n) for n in ("C6", "E6", "G6", "B6", "D7")]
    return mix(*sequence(freqs, 0.07, lambda f: bell(f, 0.25, 0.07), 0.6))


def fx_catsave():
    def meow(t):
        return 1 + 0.5 * math.sin(math.pi * min(1, t * 1.4)) - 0.25 * t
    return mix((0, tone(620, 0.45, attack=0.03, decay=0.12, hold=0.12,
                        partials=((1, 1), (2, 0.35), (3, 0.12)), sweep=meow,
                        vibrato=(6, 0.015)), 1.0))


def fx_collect():
    return mix((0, bell(note("A6"), 0.3, 0.08), 1.0), (0.04, bell(note("E7"), 0.25, 0.06), 0.4))


def fx_bonus():
    return mix((0, bell(note("C6"), 0.2, 0.07), 0.9), (0.1, bell(note("G6"), 0.35, 0.1), 1.0))


def fx_5combo():
    freqs = [note(n) for n in ("C5", "E5", "G5", "C6", "E6")]
    return mix(*sequence(freqs, 0.075, lambda f: tone(f, 0.22, decay=0.06,
                                                       partials=((1, 1), (2, 0.3))), 0.7))


def fx_starbegin():
    parts = [(0, noise(0.5, 21, attack=0.2, decay=0.1, cutoff=0.6, highpass=True), 0.15)]
    for i, n in enumerate(("G6", "C7", "E7")):
        parts.append((0.05 + i * 0.1, tone(note(n), 0.3, attack=0.05, decay=0.08), 0.3))
    return mix(*parts)


def fx_star_lighten():
    return mix((0, bell(note("G6"), 0.3, 0.09), 1.0), (0, bell(note("D7"), 0.3, 0.07), 0.35))


def fx_star(k):
    root = note(("C6", "E6", "G6")[k - 1])
    parts = [(0, bell(root, 0.45, 0.14), 1.0)]
    if k == 3:
        parts.append((0.1, bell(root * 2, 0.35, 0.1), 0.4))
    return mix(*parts)


def fx_complete():
    freqs = [note(n) for n in ("C5", "E5", "G5", "C6")]
    return mix(*sequence(freqs, 0.1, lambda f: tone(f, 0.25, decay=0.08,
                                                     partials=((1, 1), (2, 0.25), (3, 0.1))), 0.8))


def fx_win():
    """A celebration: a rising run, a sparkle and a ringing major chord (about 1.5 s)."""
    run = [note(n) for n in ("C5", "E5", "G5", "C6", "E6")]
    parts = sequence(run, 0.09, lambda f: bell(f, 0.3, 0.08), 0.65)
    for i, n in enumerate(("G6", "C7", "E7", "G7")):
        parts.append((0.5 + i * 0.05, bell(note(n), 0.25, 0.05), 0.2))
    for n in ("C5", "E5", "G5", "C6"):
        parts.append((0.55, tone(note(n), 0.95, attack=0.01, decay=0.3, hold=0.15,
                                 partials=((1, 1), (2, 0.3), (3, 0.1))), 0.35))
    parts.append((0.55, bell(note("C7"), 0.9, 0.3), 0.3))
    return mix(*parts)


def fx_lose():
    """Short and kind: two falling notes that settle on a soft major chord, not a sad one."""
    soft = dict(attack=0.015, decay=0.12, partials=((1, 1), (2, 0.15), (3, 0.05)))
    parts = [(0, tone(note("E5"), 0.24, **soft), 0.8), (0.2, tone(note("D5"), 0.24, **soft), 0.8)]
    for n in ("C4", "G4", "C5", "E5"):
        parts.append((0.4, tone(note(n), 0.5, attack=0.02, decay=0.18, hold=0.05,
                                partials=((1, 1), (2, 0.15))), 0.35))
    return mix(*parts)


def fx_open_chest():
    parts = [(0, tone(180, 0.2, attack=0.02, decay=0.06, sweep=lambda t: 1 + 0.4 * t,
                      vibrato=(30, 0.03)), 0.6)]
    for i, n in enumerate(("E6", "G6", "C7")):
        parts.append((0.15 + i * 0.08, bell(note(n), 0.25, 0.07), 0.6))
    return mix(*parts)


# Logical name -> (file under voice/, maker). "bomb" plays "voice/bubblebomb.mp3".

# -- layered effects: a transient, a body and a tail, each shaped on its own

def swept_noise(dur, seed, low0, low1, high0, high1, attack, decay, hold=0.0):
    """Seeded noise through a band whose edges move (one-pole low pass minus a slower one),
    low/high as shares of the band at the start (0) and the end (1)."""
    rnd = random.Random(seed)
    n = int(dur * RATE)
    env = envelope(n, attack, decay, hold)
    fast = slow = 0.0
    out = []
    for i in range(n):
        t = i / max(1, n - 1)
        x = rnd.uniform(-1, 1)
        fast += (high0 + (high1 - high0) * t) * (x - fast)
        slow += (low0 + (low1 - low0) * t) * (x - slow)
        out.append((fast - slow) * env[i])
    return out


def dropping_body(f_start, f_end, dur, decay, partials=((1, 1.0),), attack=0.001):
    """A pitched body that falls from f_start to f_end, quickly at first."""
    return tone(f_start, dur, attack=attack, decay=decay, partials=partials,
                sweep=lambda t: (f_end / f_start) ** (1 - (1 - t) ** 3))


def crackle(dur, seed, density, decay):
    """Sparse clicks of random size, thinning out: the snap of a discharge."""
    rnd = random.Random(seed)
    n = int(dur * RATE)
    out = [0.0] * n
    i = 0
    while i < n:
        t = i / RATE
        amp = math.exp(-t / decay) * rnd.uniform(0.3, 1.0) * (1 if rnd.random() < 0.5 else -1)
        width = rnd.randint(16, 70)
        for k in range(width):
            if i + k < n:
                out[i + k] += amp * math.exp(-k / (width * 0.3)) * (1 if k % 2 == 0 else -0.6)
        i += max(1, int(RATE / (density * (0.3 + rnd.random()))))
    return out


def made_pop(freq, seed):
    """A bubble popping: a short bright noise transient and a pitched body that drops."""
    click = swept_noise(0.012, seed, 0.05, 0.05, 0.9, 0.6, 0.0003, 0.003)
    body = dropping_body(freq * 1.7, freq, 0.09, 0.028, partials=((1, 1.0), (2.02, 0.22)))
    ring = bell(freq * 2, 0.16, 0.045)
    return mix((0, click, 0.55), (0.001, body, 1.0), (0.004, ring, 0.28))


def fx_made_eliminate(step=1):
    k = 2 ** (CHAIN_STEPS[step - 1] / 12)
    return made_pop(520 * k, 4 + step)


def fx_made_jar_drop(root, bright):
    """A bubble landing in a jar: a soft low thud, the jar's note on it; the 1000 jar's
    note rings brighter and longer, with a sparkle an octave up."""
    thud = dropping_body(150, 70, 0.14, 0.045, partials=((1, 1.0), (1.5, 0.2)), attack=0.002)
    puff = swept_noise(0.08, 61, 0.004, 0.004, 0.09, 0.03, 0.001, 0.02)
    chime = bell(root, 0.5, 0.12 + 0.06 * bright)
    parts = [(0, thud, 1.0), (0, puff, 0.5), (0.012, chime, 0.32 + 0.2 * bright)]
    if bright:
        parts.append((0.05, bell(root * 2, 0.4, 0.08), 0.22))
    return mix(*parts)


def fx_made_bomb():
    """A low boom: a sharp crack, a falling sub thump and a rumbling tail."""
    crack = swept_noise(0.03, 62, 0.08, 0.08, 0.95, 0.5, 0.0005, 0.006)
    thump = dropping_body(95, 38, 0.5, 0.16, partials=((1, 1.0), (2, 0.25), (3, 0.08)), attack=0.002)
    rumble = swept_noise(0.55, 63, 0.001, 0.001, 0.05, 0.015, 0.004, 0.14)
    return mix((0, crack, 0.6), (0, thump, 1.0), (0.005, rumble, 1.1))


def fx_made_lightning():
    """A crackle of a discharge over a falling zap."""
    snap = crackle(0.34, 64, 700, 0.1)
    hiss = swept_noise(0.34, 65, 0.2, 0.1, 0.7, 0.5, 0.001, 0.07)
    zap = tone(1600, 0.3, attack=0.002, decay=0.07, partials=((1, 1), (2, 0.4), (3, 0.2)),
               sweep=lambda t: 1 - 0.8 * t)
    return mix((0, snap, 0.8), (0, hiss, 0.18), (0, zap, 0.45))


def fx_made_shoot():
    """A whoosh: noise in a band that climbs quickly, then sinks away; a soft push under it."""
    rise = swept_noise(0.1, 66, 0.01, 0.03, 0.06, 0.3, 0.05, 0.04)
    fall = swept_noise(0.15, 67, 0.03, 0.005, 0.3, 0.05, 0.01, 0.05)
    push = tone(240, 0.12, attack=0.003, decay=0.04, sweep=lambda t: 1 - 0.4 * t)
    return mix((0, rise, 1.0), (0.06, fall, 0.9), (0, push, 0.3))


EFFECTS = [
    ("btn", "btn", fx_btn), ("buy", "buy", fx_buy), ("target", "target", fx_target),
    ("selectprop", "selectprop", fx_selectprop), ("shoot", "shoot", fx_made_shoot),
    ("switch", "switch", fx_switch), ("eliminate", "eliminate", fx_made_eliminate),
] + [(f"eliminate_{k}", f"eliminate_{k}", lambda k=k: fx_made_eliminate(k)) for k in range(2, 9)] + [
    ("noeliminate", "noeliminate", fx_noeliminate), ("wallhit", "wallhit", fx_wallhit),
    ("canhit", "canhit", fx_canhit),
    ("b_drop_green", "b_drop_green", lambda: fx_made_jar_drop(note("C6"), 0)),
    ("b_drop_purple", "b_drop_purple", lambda: fx_made_jar_drop(note("E6"), 0)),
    ("b_drop_yellow", "b_drop_yellow", lambda: fx_made_jar_drop(note("G6"), 1)),
    ("b_hit_maoqiu1", "b_hit_maoqiu1", fx_hit_maoqiu), ("bomb", "bubblebomb", fx_made_bomb),
    ("fire", "fire", fx_fire), ("fire_end", "fire_end", fx_fire_end),
    ("lightning", "lightning", fx_made_lightning), ("blackhole", "blackhole", fx_blackhole),
    ("rock", "rock", fx_rock), ("gembreak", "gembreak", fx_gembreak),
    ("item_color", "item_color", fx_item_color), ("catsave", "catsave", fx_catsave),
    ("collect", "collect", fx_collect), ("bonus", "bonus", fx_bonus),
    ("5combo", "5combo", fx_5combo), ("starbegin", "starbegin", fx_starbegin),
    ("star_lighten", "star_lighten", fx_star_lighten),
    ("star1", "star1", lambda: fx_star(1)), ("star2", "star2", lambda: fx_star(2)),
    ("star3", "star3", lambda: fx_star(3)), ("complete", "complete", fx_complete),
    ("win", "win", fx_win), ("lose", "lose", fx_lose),
    ("ui_open_chest", "ui_open_chest", fx_open_chest),
]


# -- the music loop

BPM = 96
BEAT = 60 / BPM
BAR = 4 * BEAT
# Five sections of four bars (50 s): the theme, its answer, a lift, a build and a quiet
# turn that leads back into the theme; the last G resolves into the first C.
SECTIONS = [
    ("theme", [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]),
    ("answer", [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]),
    ("lift", [("F3", "A3", "C4"), ("G3", "B3", "D4"), ("E3", "G3", "B3"), ("A3", "C4", "E4")]),
    ("build", [("D3", "F3", "A3"), ("G3", "B3", "D4"), ("C4", "E4", "G4"), ("E3", "G#3", "B3")]),
    ("turn", [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("D3", "F3", "A3"), ("G3", "B3", "D4")]),
]
ARP = [0, 1, 2, 1, 2, 1, 0, 1]  # chord-tone order of the eighth notes, an octave up
# Melodies as (beat within the section, note, beats); none in the quiet turn.
MELODIES = {
    "theme": [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5), (4, "A5", 1.5),
              (5.5, "G5", 0.5), (6, "E5", 2), (8, "F5", 1), (9, "A5", 1), (10, "C6", 1),
              (11, "A5", 1), (12, "B5", 1.5), (13.5, "A5", 0.5), (14, "G5", 2)],
    "answer": [(0, "G5", 1), (1, "E5", 1), (2, "G5", 1), (3, "C6", 1), (4, "E6", 1.5),
               (5.5, "D6", 0.5), (6, "C6", 2), (8, "A5", 1), (9, "C6", 1), (10, "F5", 2),
               (12, "G5", 1), (13, "B5", 1), (14, "D6", 2)],
    "lift": [(0, "A5", 1.5), (1.5, "C6", 0.5), (2, "F6", 2), (4, "D6", 1), (5, "B5", 1),
             (6, "G5", 2), (8, "E5", 1), (9, "G5", 1), (10, "B5", 2), (12, "C6", 1.5),
             (13.5, "B5", 0.5), (14, "A5", 2)],
    "build": [(0, "F5", 1), (1, "A5", 1), (2, "D6", 2), (4, "D6", 1), (5, "B5", 1), (6, "G5", 2),
              (8, "E5", 1), (9, "G5", 1), (10, "C6", 1), (11, "E6", 1), (12, "D6", 1.5),
              (13.5, "B5", 0.5), (14, "G#5", 2)],
}


# A second voice a sixth or a third under the lead where the music opens up, and a
# counter-melody of its own in the quiet turn, so the turn is as full as the theme it leads
# back into and the loop's join does not dip.
HARMONY = {
    "answer": [(0, "E5", 2), (2, "C5", 2), (4, "G5", 2), (6, "E5", 2), (8, "C5", 2), (10, "A4", 2),
               (12, "D5", 2), (14, "B4", 2)],
    "build": [(0, "D5", 2), (2, "F5", 2), (4, "B4", 2), (6, "D5", 2), (8, "C5", 2), (10, "G5", 2),
              (12, "B4", 2), (14, "E5", 2)],
    "turn": [(0, "E5", 1.5), (1.5, "C5", 0.5), (2, "A4", 2), (4, "C5", 1), (5, "F5", 1), (6, "A5", 2),
             (8, "F5", 1.5), (9.5, "D5", 0.5), (10, "A4", 2), (12, "B4", 1), (13, "D5", 1), (14, "G5", 2)],
}
MUSIC_LUFS = -16.0  # integrated loudness of the loop
MUSIC_PEAK = 0.8    # about -2 dBFS before encoding


def music():
    bars = [chord for _, chords in SECTIONS for chord in chords]
    total = len(bars) * BAR  # 20 bars at 96 BPM: exactly 50 s
    n = int(round(total * RATE))
    out = [0.0] * n
    cache = {}

    def add(start, key, maker, gain):
        # Notes ringing past the end wrap round to the start, so the loop joins seamlessly.
        if key not in cache:
            cache[key] = maker()
        o = int(round(start * RATE))
        for i, v in enumerate(cache[key]):
            out[(o + i) % n] += v * gain

    for b, chord in enumerate(bars):
        t0 = b * BAR
        section = SECTIONS[b // 4][0]
        for name in chord:
            add(t0, ("pad", name), lambda f=note(name): tone(
                f, BAR + 0.8, attack=0.45, decay=0.3, hold=BAR - 0.5,
                partials=((1, 1), (2, 0.25), (3, 0.05)), vibrato=(4.5, 0.002)), 0.07)
        bass = note(chord[0]) / 2
        if section in ("lift", "build"):  # the bass walks in quarters where the music lifts
            for k, mult in enumerate((1, 1, 1.5, 1)):
                add(t0 + k * BEAT, ("bassq", chord[0], mult), lambda f=bass * mult: tone(
                    f, BEAT * 0.95, attack=0.01, decay=0.25, partials=((1, 1), (2, 0.25))), 0.13)
        else:
            add(t0, ("bass", chord[0]), lambda f=bass: tone(
                f, BAR * 0.9, attack=0.03, decay=0.6, partials=((1, 1), (2, 0.2))), 0.14)
        arp_gain = 0.05
        for k in range(len(ARP)):
            name = chord[ARP[k]]
            add(t0 + k * BEAT / 2, ("arp", name), lambda f=note(name) * 2: bell(f, 0.9, 0.25),
                arp_gain)
        if section in ("answer", "lift", "build"):  # a soft shaker on the off-beats
            for k in range(4):
                add(t0 + (k + 0.5) * BEAT, ("shaker", k % 2), lambda k=k: noise(
                    0.08, 40 + k % 2, attack=0.01, decay=0.025, cutoff=0.8, highpass=True), 0.05)
        if section in ("lift", "build"):  # a soft kick on beats one and three
            for k in (0, 2):
                add(t0 + k * BEAT, ("kick",), soft_kick, 0.16)
    for s0, (section, _) in enumerate(SECTIONS):
        for beat, name, beats in MELODIES.get(section, []):
            add(s0 * 4 * BAR + beat * BEAT, ("lead", name, beats), lambda f=note(name), d=beats:
                tone(f, d * BEAT + 0.35, attack=0.015, decay=0.3, hold=d * BEAT * 0.4,
                     partials=((1, 1), (2, 0.18), (3, 0.08), (4, 0.03)), vibrato=(5, 0.004)),
                0.075)
        for beat, name, beats in HARMONY.get(section, []):
            add(s0 * 4 * BAR + beat * BEAT, ("harmony", name, beats), lambda f=note(name), d=beats:
                flute(f, d * BEAT), 0.075 if section == "turn" else 0.05)
    return level_music(out)


def soft_kick():
    """A round, quiet kick: a sine falling from 110 to 48 Hz, a touch of click."""
    return mix((0, tone(110, 0.28, attack=0.002, decay=0.07, sweep=lambda t: (48 / 110) ** min(1, 3 * t)), 1.0),
               (0, noise(0.01, 70, attack=0.0005, decay=0.002, cutoff=0.3), 0.15))


def flute(freq, dur):
    """A breathy second voice: slow attack, few partials, a little air."""
    body = tone(freq, dur + 0.3, attack=0.08, decay=0.25, hold=dur * 0.6,
                partials=((1, 1), (2, 0.08), (3, 0.03)), vibrato=(5.5, 0.005))
    air = noise(dur + 0.3, 71, attack=0.08, decay=0.2, hold=dur * 0.5, cutoff=0.15)
    return mix((0, body, 1.0), (0, air, 0.04))


def level_music(out):
    """The loop at MUSIC_LUFS integrated (BS.1770), its peaks kept under MUSIC_PEAK."""
    gain = 10 ** ((MUSIC_LUFS - loudness.integrated(out, RATE)) / 20)
    peak = max(abs(v) for v in out)
    gain = min(gain, MUSIC_PEAK / peak)
    return [v * gain for v in out]


# -- levels, files, encoding

def normalise(samples):
    """Same loudness for every effect, peaks kept under PEAK_LIMIT, soft ends."""
    n = len(samples)
    rms = math.sqrt(sum(v * v for v in samples) / n)
    peak = max(abs(v) for v in samples)
    g = min(EFFECT_RMS / rms, PEAK_LIMIT / peak)
    fade_in, fade_out = min(n, 44), min(n, 220)
    out = [v * g for v in samples]
    for i in range(fade_in):
        out[i] *= i / fade_in
    for i in range(fade_out):
        out[n - 1 - i] *= i / fade_out
    return out


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1, min(1, v)) * 32767)))
                               for v in samples))


def encode(wav, mp3, kbps):
    # CBR, no ReplayGain analysis, no ID3 tag: the output depends only on the samples.
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps),
                    "--cbr", "--resample", "44.1", wav, mp3], check=True)


def build(out):
    written = []
    folder = os.path.join(out, "voice")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(f"voice/{f}.mp3", lambda m=m: normalise(m()), 96, JINGLES.get(f, MAX_EFFECT))
                for _, f, m in EFFECTS]
        jobs.append(("voice/bgm.mp3", music, 64, None))
        for rel, make, kbps, longest in jobs:
            samples = make()
            if longest:
                assert len(samples) <= longest * RATE, rel
            wav = os.path.join(tmp, "sound.wav")
            write_wav(wav, samples)
            encode(wav, os.path.join(out, rel), kbps)
            written.append(rel)
    return written
