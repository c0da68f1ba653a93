"""Sound effects and letter sounds, written as content/sounds/se/NAME.ogg.

The names are the logical sound names the game plays ("ui_ok", "get_item", ...); the audio list
("data/audio.json") maps each to "sounds/se/NAME".
"""

import os
import zlib

import numpy as np

from common import CONTENT
from synth import (RATE, bell, env_adsr, fade_edges, highpass, lowpass, noise, normalise, note_freq, place, pluck,
                   reverb, t_axis, write_ogg)

SE_DIR = os.path.join(CONTENT, "sounds", "se")


def _rng(name):
    return np.random.default_rng(zlib.crc32(name.encode()))


def _blips(notes, step, length, fn=bell, gain=1.0, **kw):
    out = np.zeros(int((step * len(notes) + length) * RATE))
    for i, n in enumerate(notes):
        place(out, fn(note_freq(n), length, **kw) * gain, i * step)
    return out


def _whoosh(rng, seconds, f0, f1, gain=1.0):
    n = noise(seconds, rng)
    t = t_axis(seconds)
    # sweep a band by mixing two low-passes whose cut-off moves
    lo = lowpass(n, f0)
    hi = lowpass(n, f1)
    k = t / seconds
    out = lo * (1 - k) + hi * k
    return highpass(out, 150) * np.sin(np.pi * k) ** 1.5 * gain * 3


def _knock(freq, seconds=0.12, rng=None):
    t = t_axis(seconds)
    body = np.sin(2 * np.pi * freq * t) * np.exp(-t * 45)
    click = lowpass(noise(seconds, rng), 3000) * np.exp(-t * 120) * 2
    return body + click


def _thud(rng, seconds, freq=70):
    t = t_axis(seconds)
    return (np.sin(2 * np.pi * freq * t * (1 - 0.3 * t)) * np.exp(-t * 9)
            + lowpass(noise(seconds, rng), 400) * np.exp(-t * 14) * 3)


def _voice(freq, shape):
    """A letter tick: very short, one pitch per character; shape sets the timbre."""
    seconds = 0.05
    t = t_axis(seconds)
    if shape == "square":
        w = np.sign(np.sin(2 * np.pi * freq * t)) * 0.35
    elif shape == "pluck":
        w = pluck(freq, seconds, brightness=0.7, decay=30)
    else:
        w = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t)
    w = lowpass(w, 4000) * env_adsr(len(t), 0.003, 0.02, 0.5, 0.025)
    return w


def sounds():
    s = {}
    r = _rng
    s["ui_ok"] = _blips(["E6", "B6"], 0.05, 0.25)
    s["ui_cancel"] = _blips(["B5", "E5"], 0.06, 0.25)
    s["ui_open"] = np.concatenate([_whoosh(r("ui_open"), 0.22, 600, 5000, 0.6), np.zeros(int(0.25 * RATE))])
    place(s["ui_open"], bell(note_freq("A6"), 0.3) * 0.8, 0.12)
    s["ui_close"] = np.concatenate([_whoosh(r("ui_close"), 0.2, 5000, 600, 0.6), np.zeros(int(0.2 * RATE))])
    place(s["ui_close"], bell(note_freq("D6"), 0.25) * 0.6, 0.08)
    s["slide_open"] = _whoosh(r("slide_open"), 0.26, 400, 6000)
    s["slide_close"] = _whoosh(r("slide_close"), 0.22, 6000, 400)
    s["ui_move"] = np.zeros(int(0.35 * RATE))
    place(s["ui_move"], _knock(180, rng=r("m1")), 0.0)
    place(s["ui_move"], _knock(150, rng=r("m2")) * 0.8, 0.16)
    s["ui_decision"] = _blips(["C6", "E6", "G6"], 0.06, 0.4)
    t = t_axis(0.32)
    s["ui_error"] = np.sign(np.sin(2 * np.pi * 110 * t)) * 0.3 * (np.sin(2 * np.pi * 12 * t) > -0.2) * np.exp(-t * 4)
    s["ui_error"] = lowpass(s["ui_error"], 1800)
    s["button_push01"] = _knock(900, 0.08, r("b1")) * 0.6
    s["switch01"] = np.zeros(int(0.16 * RATE))
    place(s["switch01"], _knock(1400, 0.05, r("s1")) * 0.6, 0)
    place(s["switch01"], _knock(700, 0.08, r("s2")) * 0.8, 0.05)
    # camera shutter: click, a burst of noise, the curtain closing
    cam = np.zeros(int(0.36 * RATE))
    place(cam, _knock(2000, 0.04, r("c1")), 0)
    place(cam, highpass(noise(0.08, r("c2")), 2000) * np.exp(-t_axis(0.08) * 30) * 0.8, 0.02)
    place(cam, _knock(1200, 0.06, r("c3")) * 0.8, 0.12)
    s["camera"] = cam
    # a wooden sliding door: rolling rumble then a knock against the frame
    roll = lowpass(noise(0.5, r("d1")), 500) * np.sin(np.pi * t_axis(0.5) / 0.5) * 3
    door = np.zeros(int(0.9 * RATE))
    place(door, roll, 0)
    place(door, _knock(120, 0.3, r("d2")) * 1.4, 0.48)
    s["door_close01"] = door
    door_open = np.zeros(int(0.8 * RATE))
    place(door_open, _knock(160, 0.2, r("o1")), 0)
    place(door_open, lowpass(noise(0.55, r("o2")), 600) * np.sin(np.pi * t_axis(0.55) / 0.55) * 3, 0.08)
    s["door_open"] = door_open
    steps = np.zeros(int(1.4 * RATE))
    for k in range(4):
        place(steps, _knock(90 + 10 * (k % 2), 0.16, r("f%d" % k)) * (0.9 - 0.1 * k), k * 0.32)
    s["footsteps"] = lowpass(steps, 1500)
    paper = highpass(noise(0.4, r("paper")), 1500) * (0.5 + 0.5 * np.abs(np.sin(2 * np.pi * 9 * t_axis(0.4))))
    s["paper"] = paper * np.sin(np.pi * t_axis(0.4) / 0.4) * 0.8
    s["chime"] = _blips(["E5", "G#5", "B5", "E6"], 0.12, 1.4, gain=0.8)
    thunder = lowpass(noise(3.0, r("thunder")), 180) * np.exp(-t_axis(3.0) * 1.1) * 5
    thunder += lowpass(noise(3.0, r("thunder2")), 1200) * np.exp(-t_axis(3.0) * 6) * 1.5
    s["thunder"] = thunder
    s["get_item"] = _blips(["C6", "E6", "G6", "C7"], 0.07, 0.5)
    s["get_evidence"] = _blips(["G5", "C6", "E6", "G6", "C7", "E7"], 0.07, 0.7)
    s["lvup"] = np.concatenate([_blips(["C5", "E5", "G5", "C6"], 0.1, 0.5, fn=pluck), np.zeros(int(0.6 * RATE))])
    place(s["lvup"], bell(note_freq("C6"), 1.0) + bell(note_freq("G6"), 1.0) * 0.5, 0.4)
    s["hirameki"] = np.zeros(int(1.0 * RATE))
    sweep_t = t_axis(0.25)
    place(s["hirameki"], np.sin(2 * np.pi * (600 + 3000 * sweep_t) * sweep_t) * np.exp(-sweep_t * 6) * 0.4, 0)
    place(s["hirameki"], bell(note_freq("E7"), 0.8), 0.2)
    place(s["hirameki"], bell(note_freq("B6"), 0.7) * 0.6, 0.26)
    s["kiduki"] = _blips(["A6", "E7"], 0.09, 0.5)
    gt = t_axis(0.6)
    s["ginen"] = np.sin(2 * np.pi * (400 - 120 * gt + 20 * np.sin(2 * np.pi * 6 * gt)) * gt) * np.exp(-gt * 3) * 0.6
    s["bomb"] = _thud(r("bomb"), 1.0, 55) + lowpass(noise(1.0, r("bomb2")), 2500) * np.exp(-t_axis(1.0) * 8)
    s["damage"] = _thud(r("damage"), 0.5, 90) + pluck(note_freq("E4"), 0.5) * 0.5
    s["damage2"] = _thud(r("damage2"), 0.7, 60) * 1.2
    s["argument_submit"] = np.concatenate([_whoosh(r("as"), 0.18, 800, 7000), np.zeros(int(0.5 * RATE))])
    place(s["argument_submit"], _thud(r("as2"), 0.5, 80) * 1.2, 0.15)
    place(s["argument_submit"], bell(note_freq("D6"), 0.5) * 0.5, 0.15)
    gong = bell(note_freq("A2"), 2.0, decay=0.8) * 1.5
    gong = np.concatenate([gong, np.zeros(int(0.2 * RATE))])
    place(gong, _thud(r("gong"), 0.6, 65), 0)
    s["argument_start"] = gong
    s["block_set"] = _thud(r("block"), 0.4, 120)
    place(s["block_set"], _knock(300, 0.2, r("block2")), 0)
    s["object_move01"] = lowpass(noise(0.6, r("move")), 700) * np.sin(np.pi * t_axis(0.6) / 0.6) * 3
    mach = np.zeros(int(1.1 * RATE))
    for k in range(7):
        place(mach, _knock(500 + 60 * (k % 3), 0.07, r("x%d" % k)) * 0.7, k * 0.11)
    place(mach, bell(note_freq("G5"), 0.3) * 0.6, 0.8)
    s["exchange_machine"] = mach
    # piano keys: white 0-5 then black 6-9
    for i, n in enumerate(["C4", "D4", "E4", "F4", "G4", "A4", "C#4", "Eb4", "F#4", "G#4"]):
        f = note_freq(n)
        s["piano_%d" % i] = pluck(f, 1.4, brightness=0.55, decay=1.6) + 0.3 * pluck(f * 2, 1.4, brightness=0.4,
                                                                                  decay=2.5)
    # letter sounds, one per character voice
    s["girl01"] = _voice(880, "sine")
    s["boy01"] = _voice(520, "pluck")
    s["woman01"] = _voice(660, "sine")
    s["man01"] = _voice(330, "square")
    return s


NO_REVERB = {"girl01", "boy01", "woman01", "man01", "button_push01", "switch01"}


def make(only=None):
    written = []
    for k, (name, x) in enumerate(sorted(sounds().items())):
        if only and only not in name:
            continue
        if name not in NO_REVERB:
            x = reverb(x, seconds=0.6, mix=0.18, seed=k + 1)
        x = fade_edges(normalise(x, 0.8 if name not in NO_REVERB else 0.6), 0.001, 0.02)
        written.append(write_ogg(os.path.join(SE_DIR, name + ".ogg"), x, quality=2, serial=1000 + k))
    return written


if __name__ == "__main__":
    import sys
    for p in make(sys.argv[1] if len(sys.argv) > 1 else None):
        print(p)
