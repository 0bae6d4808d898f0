#!/usr/bin/env python3
"""Synthesises the game's short sound effects into assets/Sounds/ as 16-bit mono PCM WAV.

    python3 tools/sfx_synth/sfx_synth.py [output folder]

Deterministic: the noise is seeded, so running it again writes the same files.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, n, attack, release_power=2.0):
    """A short linear attack, then a curved fall to zero at the end."""
    t = i / RATE
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    fall = (1.0 - i / n) ** release_power
    return rise * fall


def tone(freq, seconds, attack=0.004, release_power=2.0, harmonics=((1, 1.0),), glide=0.0):
    """A sine (plus harmonics) whose frequency may glide by `glide` times over its length."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1.0 + glide * i / n)
        phase += 2 * math.pi * f / RATE
        v = sum(a * math.sin(phase * h) for h, a in harmonics)
        out.append(v * envelope(i, n, attack, release_power))
    return out


def noise(seconds, rng, smoothing=0.0, release_power=3.0):
    """White noise, optionally low-passed by a one-pole filter, under a falling envelope."""
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        last = smoothing * last + (1.0 - smoothing) * rng.uniform(-1.0, 1.0)
        out.append(last * envelope(i, n, 0.002, release_power))
    return out


def mix(target, sound, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    if len(target) < start + len(sound):
        target.extend([0.0] * (start + len(sound) - len(target)))
    for i, v in enumerate(sound):
        target[start + i] += v * gain
    return target


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
NOTE = {"C5": 523.25, "E5": 659.25, "G5": 783.99, "A5": 880.0, "C6": 1046.5, "E6": 1318.5, "G6": 1568.0}


def click(pitch):
    s = tone(1900 * pitch, 0.03, attack=0.0008, release_power=3.0, harmonics=((1, 1.0), (2.5, 0.2)))
    return normalise(mix(s, noise(0.008, random.Random(7), 0.3), 0, 0.25), 0.6)


def win():
    s = []
    for k, (note, at) in enumerate((("C5", 0.0), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33))):
        length = 0.7 if k == 3 else 0.32
        mix(s, tone(NOTE[note], length, harmonics=BELL, release_power=1.6), at, 1.0 if k == 3 else 0.8)
    mix(s, tone(NOTE["E6"], 0.5, harmonics=BELL, release_power=2.0), 0.33, 0.35)
    mix(s, tone(NOTE["G6"], 0.45, harmonics=BELL, release_power=2.2), 0.40, 0.25)
    return normalise(s, 0.75)


def confetti(seed):
    rng = random.Random(seed)
    s = noise(0.09, rng, smoothing=0.55, release_power=4.0)  # the pop
    for _ in range(9):  # the glittering shreds
        at = 0.04 + rng.random() * 0.45
        f = rng.uniform(2200, 4200)
        mix(s, tone(f, rng.uniform(0.05, 0.12), attack=0.001, release_power=3.0), at, rng.uniform(0.15, 0.35))
    return normalise(s, 0.6)


def gem(base):
    s = tone(base, 0.07, attack=0.002, harmonics=BELL, release_power=1.5)
    mix(s, tone(base * 1.5, 0.14, attack=0.002, harmonics=BELL, release_power=2.0), 0.045)
    return normalise(s, 0.6)


SOUNDS = {
    "Click1": lambda: click(1.0),
    "Click2": lambda: click(1.12),
    "Win": win,
    "ConfettiBurst1": lambda: confetti(11),
    "ConfettiBurst2": lambda: confetti(23),
    "GemPickup1": lambda: gem(NOTE["E6"]),
    "GemPickup2": lambda: gem(NOTE["G6"]),
}


def write_wav(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
        w.writeframes(frames)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "Sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make() + silence(0.01)
        write_wav(out / f"{name}.wav", samples)
        print(f"{name}.wav {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
