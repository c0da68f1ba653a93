"""Music tracks, written as content/sounds/bgm/NAME.ogg (stereo).

Each track is an optional intro followed by a loop section that runs to the end of the file.
The reverb tail that rings past the end is folded back onto the start of the loop, so the jump
from the end to the loop start is seamless. Loop starts (seconds) are in LOOPS and belong in
the audio list as ["sounds/bgm/NAME", start].
"""

import os

import numpy as np

from common import CONTENT
from synth import RATE, bell, normalise, note_freq, pad, place, pluck, reverb, write_ogg

BGM_DIR = os.path.join(CONTENT, "sounds", "bgm")


def _render(events, length, loop_start, pan_seed=0, rev=2.4, mix=0.32):
    """events: (start s, mono samples, pan -1..1). Returns stereo samples of `length` seconds."""
    n = int(round(length * RATE))
    tail = int(rev * RATE) + RATE
    left = np.zeros(n + tail)
    right = np.zeros(n + tail)
    for start, x, pan in events:
        gl, gr = np.sqrt((1 - pan) / 2), np.sqrt((1 + pan) / 2)
        place(left, x * gl, start)
        place(right, x * gr, start)
    out = []
    for ch, seed in ((left, 11 + pan_seed), (right, 23 + pan_seed)):
        wet = reverb(ch, seconds=rev, mix=mix, seed=seed)
        body, spill = wet[:n].copy(), wet[n:]
        # fold everything past the end back onto the loop start
        ls = int(round(loop_start * RATE))
        k = 0
        while k < len(spill):
            room = n - ls
            chunk = spill[k:k + room]
            body[ls:ls + len(chunk)] += chunk
            k += room
        out.append(body)
    stereo = np.stack(out, axis=1)
    return normalise(stereo, 0.7)


def _scale_notes(line, beat, octave_shift=0):
    """line: 'E5 . G5 A5 - ...' one token per beat: a note, '.' a rest, '-' holds (ignored)."""
    notes = []
    for i, tok in enumerate(line.split()):
        if tok in (".", "-"):
            continue
        name = tok[:-1] + str(int(tok[-1]) + octave_shift)
        length = 1
        rest = line.split()[i + 1:]
        for r in rest:
            if r == "-":
                length += 1
            else:
                break
        notes.append((i * beat, note_freq(name), length * beat))
    return notes


def title():
    """Lantern night: a plucked melody over slow chords in a gentle pentatonic major, 68 bpm."""
    beat = 60 / 68.0
    bar = beat * 4
    intro_bars, loop_bars = 2, 12
    loop_start = intro_bars * bar
    length = (intro_bars + loop_bars) * bar
    chords = [["D3", "A3", "F#4"], ["B2", "F#3", "D4"], ["G2", "D3", "B3"], ["A2", "E3", "C#4"]]
    ev = []
    for b in range(intro_bars + loop_bars):
        ch = chords[b % 4] if b >= intro_bars else chords[0]
        for k, n in enumerate(ch):
            ev.append((b * bar, pad(note_freq(n), bar + 0.6, attack=1.0, release=1.0) * 0.55, -0.3 + 0.3 * k))
        ev.append((b * bar, pluck(note_freq(ch[0]) / 2, bar, brightness=0.4, decay=1.2) * 0.7, 0.0))
    melody = ("F#5 - A5 B5 A5 - F#5 E5 D5 - - . E5 F#5 A5 - "
              "B5 - D6 B5 A5 - F#5 - E5 - - . D5 E5 F#5 - "
              "A5 - B5 A5 F#5 - E5 D5 B4 - D5 - E5 - - . "
              "F#5 - E5 D5 B4 - A4 - D5 - - - . . . . ")
    for cycle in range(loop_bars // 4):
        for start, f, dur in _scale_notes(melody, beat / 2 * 1):
            t = loop_start + cycle * 4 * bar + start * 1.0
            if t < length:
                ev.append((t, pluck(f, dur + 1.2, brightness=0.6, decay=1.4) * 0.8, 0.25))
    # wind chimes here and there
    rng = np.random.default_rng(68)
    for k in range(14):
        t = float(rng.uniform(0.5, length - 1.0))
        n = ["A6", "B6", "D7", "F#7", "E7"][int(rng.integers(0, 5))]
        ev.append((t, bell(note_freq(n), 2.0, decay=1.2) * 0.12, float(rng.uniform(-0.8, 0.8))))
    return _render(ev, length, loop_start), loop_start


def mystery():
    """Investigation: a low drone, pizzicato steps in a minor mode and a ticking wood block, 84 bpm."""
    beat = 60 / 84.0
    bar = beat * 4
    loop_bars = 16
    length = loop_bars * bar
    ev = []
    for b in range(loop_bars):
        root = ["A2", "A2", "F2", "G2"][(b // 2) % 4]
        ev.append((b * bar, pad(note_freq(root), bar + 0.4, attack=0.6, release=0.6) * 0.7, -0.2))
        ev.append((b * bar, pad(note_freq(root) * 1.5, bar + 0.4, attack=0.9, release=0.6) * 0.35, 0.3))
        for q in range(4):
            ev.append((b * bar + q * beat, _tick(0.6 if q == 0 else 0.35), 0.6))
    line = "A4 . C5 E5 . D5 C5 . B4 . E4 . A4 - - . "
    line2 = "F4 . A4 C5 . B4 A4 . G4 . D5 . B4 - - . "
    for b in range(0, loop_bars, 2):
        src = line if (b // 2) % 2 == 0 else line2
        for start, f, dur in _scale_notes(src, beat / 2):
            ev.append((b * bar + start, pluck(f, 0.9, brightness=0.5, decay=4.0) * 0.8, -0.35))
        if b >= 8:
            for start, f, dur in _scale_notes(src, beat / 2, octave_shift=1):
                ev.append((b * bar + start + beat / 2, bell(f, 1.0, decay=2.5) * 0.12, 0.4))
    return _render(ev, length, 0.0, pan_seed=2, rev=1.8, mix=0.25), 0.0


def teahouse():
    """Tea-house calm: a slow bell melody and warm chords, 60 bpm, a one-bar intro."""
    beat = 1.0
    bar = beat * 4
    intro_bars, loop_bars = 1, 10
    loop_start = intro_bars * bar
    length = (intro_bars + loop_bars) * bar
    chords = [["C3", "G3", "E4"], ["A2", "E3", "C4"], ["F2", "C3", "A3"], ["G2", "D3", "B3"], ["C3", "G3", "E4"]]
    ev = []
    for b in range(intro_bars + loop_bars):
        ch = chords[(b - intro_bars) % 5] if b >= intro_bars else chords[0]
        for k, n in enumerate(ch):
            ev.append((b * bar, pad(note_freq(n), bar + 1.0, attack=1.4, release=1.4) * 0.5, -0.4 + 0.4 * k))
    melody = "E5 - G5 - A5 - G5 E5 D5 - - - C5 - D5 - E5 - - - G4 - A4 C5 D5 - - - - - . . "
    for cycle in range(2):
        for start, f, dur in _scale_notes(melody, beat / 2):
            t = loop_start + cycle * 5 * bar + start * 1.0
            if t < length:
                ev.append((t, bell(f, dur + 2.0, decay=0.9) * 0.45, 0.2))
                ev.append((t, pluck(f / 2, dur + 1.0, brightness=0.5, decay=1.5) * 0.35, -0.2))
    return _render(ev, length, loop_start, pan_seed=4, rev=2.8, mix=0.35), loop_start


def _tick(gain):
    t = np.arange(int(0.08 * RATE)) / RATE
    return (np.sin(2 * np.pi * 1800 * t) * np.exp(-t * 120) + np.sin(2 * np.pi * 900 * t) * np.exp(-t * 80)) * 0.25 * gain


TRACKS = {"title": title, "mystery": mystery, "teahouse": teahouse}
LOOPS = {}


def make(only=None):
    written = []
    for k, (name, fn) in enumerate(TRACKS.items()):
        if only and only != name:
            continue
        x, loop_start = fn()
        LOOPS[name] = round(loop_start, 4)
        written.append(write_ogg(os.path.join(BGM_DIR, name + ".ogg"), x, quality=2, serial=2000 + k))
    return written


if __name__ == "__main__":
    import sys
    for p in make(sys.argv[1] if len(sys.argv) > 1 else None):
        print(p)
    print(LOOPS)
