"""Small synthesiser shared by the sound and music generators: tones, plucks, bells, noise,
envelopes, a convolution reverb, and writing WAV then Ogg Vorbis.

Ogg Vorbis files are made with oggenc (Debian package vorbis-tools) with a fixed stream serial
number, so the same samples always give the same bytes.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def note_freq(name):
    """'A4' -> 440.0; sharps as 'C#4', flats as 'Eb4'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + (octave - 4) * 12) / 12.0)


def env_adsr(n, attack, decay, sustain, release):
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    s = max(0, n - a - d - r)
    parts = [np.linspace(0, 1, a, endpoint=False) if a else np.zeros(0),
             np.linspace(1, sustain, d, endpoint=False) if d else np.zeros(0),
             np.full(s, sustain),
             np.linspace(sustain, 0, r) if r else np.zeros(0)]
    e = np.concatenate(parts)
    if len(e) < n:
        e = np.concatenate([e, np.zeros(n - len(e))])
    return e[:n]


def sine(freq, seconds, phase=0.0):
    t = t_axis(seconds)
    return np.sin(2 * np.pi * freq * t + phase)


def pluck(freq, seconds, brightness=1.0, decay=2.5, harmonics=10):
    """A plucked string by additive harmonics; higher ones die away faster."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for k in range(1, harmonics + 1):
        if freq * k > RATE / 2.2:
            break
        amp = (1.0 / k ** 1.1) * (brightness ** (k - 1))
        out += amp * np.sin(2 * np.pi * freq * k * t * (1 + 0.0004 * k)) * np.exp(-t * decay * (0.6 + 0.5 * k))
    attack = np.minimum(1.0, t / 0.004)
    return out * attack / 2.2


def bell(freq, seconds, decay=1.6):
    t = t_axis(seconds)
    ratios = [(1.0, 1.0), (2.0, 0.5), (2.76, 0.45), (5.4, 0.25), (8.93, 0.12)]
    out = np.zeros_like(t)
    for r, a in ratios:
        out += a * np.sin(2 * np.pi * freq * r * t) * np.exp(-t * decay * (0.7 + r * 0.35))
    return out * np.minimum(1.0, t / 0.002) / 2.0


def pad(freq, seconds, attack=0.8, release=1.2, detune=0.004):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for d in (-detune, 0.0, detune):
        for k, a in ((1, 1.0), (2, 0.35), (3, 0.18), (4, 0.08)):
            out += a * np.sin(2 * np.pi * freq * (1 + d) * k * t)
    return out * env_adsr(len(t), attack, 0.2, 0.85, release) / 5.0


def noise(seconds, rng):
    return rng.uniform(-1.0, 1.0, int(round(seconds * RATE)))


def lowpass(x, cutoff):
    """One-pole low-pass filter (cutoff in Hz), vectorised through an exponential kernel."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    n = min(len(x), int(RATE * 0.2) + 1)
    kernel = (1 - a) * a ** np.arange(n)
    return np.convolve(x, kernel)[:len(x)]


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def reverb(x, seconds=1.8, mix=0.25, seed=7):
    """Convolution with a decaying noise tail: a soft room without metallic ringing."""
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    ir = rng.standard_normal(n) * np.exp(-np.arange(n) / RATE * (6.9 / seconds))
    ir = lowpass(ir, 5000)
    ir /= np.sqrt(np.sum(ir ** 2))
    size = 1
    while size < len(x) + n:
        size *= 2
    wet = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:len(x) + n]
    dry = np.concatenate([x, np.zeros(n)])
    return dry * (1 - mix) + wet * mix


def place(buf, sound, start):
    i = int(round(start * RATE))
    if i >= len(buf):
        return buf
    end = min(len(buf), i + len(sound))
    buf[i:end] += sound[:end - i]
    return buf


def normalise(x, peak=0.89):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def write_wav(path, samples):
    """samples: float array, mono (n,) or stereo (n, 2), -1..1."""
    data = np.clip(samples, -1.0, 1.0)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = (data * 32767.0).round().astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_ogg(path, samples, quality=3, serial=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", path, wav], check=True)
    return path
