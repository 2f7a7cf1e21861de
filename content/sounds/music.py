#!/usr/bin/env python3
"""Writes music.wav beside this file: the game's calm camp tune, a 12 s loop
(16 kHz, 16-bit mono PCM) of plucked notes over a soft bass, played on the
music channel (its volume is the settings panel's Music). The generator is
the source; run it again after a change and commit both."""
import math
import os
import struct
import wave

RATE = 16000
BEAT = 0.5            # seconds a beat: 120 beats a minute
BARS = 6              # 4 beats a bar: 12 s
# A pentatonic melody, one note (or a rest, None) per half beat, in semitones
# above A3 (220 Hz).
MELODY = [
    12, None, 15, 17, 19, None, 17, 15,   12, None, 10, 12, 15, None, None, None,
    17, None, 19, 22, 19, None, 17, 15,   17, None, 15, 12, 10, None, None, None,
    12, None, 15, 17, 19, 22, 24, None,   22, 19, 17, 15, 12, None, None, None,
]
BASS = [0, -5, -2, -7, 0, -5]  # one per bar, semitones above A2


def freq(semitones, base):
    return base * 2 ** (semitones / 12)


def pluck(t, f, length):
    """A plucked tone: quick attack, exponential decay, two soft harmonics."""
    if t < 0 or t >= length:
        return 0.0
    env = min(1.0, t / 0.01) * math.exp(-t * 3.2) * min(1.0, (length - t) / 0.05)
    w = 2 * math.pi * f * t
    return env * (math.sin(w) + 0.3 * math.sin(2 * w) + 0.1 * math.sin(3 * w))


def main():
    total = int(RATE * BEAT * 4 * BARS)
    out = [0.0] * total
    step = BEAT / 2
    for i, note in enumerate(MELODY):
        if note is None:
            continue
        start = int(i * step * RATE)
        length = step * 3
        f = freq(note, 220.0)
        for n in range(int(length * RATE)):
            if start + n < total:
                out[start + n] += 0.32 * pluck(n / RATE, f, length)
    for bar, note in enumerate(BASS):
        start = int(bar * BEAT * 4 * RATE)
        length = BEAT * 4
        f = freq(note, 110.0)
        for n in range(int(length * RATE)):
            t = n / RATE
            env = min(1.0, t / 0.08) * min(1.0, (length - t) / 0.3)
            out[start + n] += 0.22 * env * math.sin(2 * math.pi * f * t)
    peak = max(abs(s) for s in out) or 1.0
    frames = b"".join(struct.pack("<h", int(s / peak * 0.7 * 32767)) for s in out)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "music.wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
