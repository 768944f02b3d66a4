#!/usr/bin/env python3
"""Synthesises the app's short sound clips (16-bit mono WAV, 44.1 kHz) into this folder.

Every clip is made here from sine partials with smooth envelopes; nothing is sampled.
Run again after changing a recipe:  python3 data/sounds/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def note(freq, start, length, gain=0.5, partials=((1, 1.0), (2, 0.25), (3, 0.08)),
         attack=0.006, decay=6.0):
    """A bell-like note: partials of freq, quick attack, exponential decay."""
    return ("note", freq, start, length, gain, partials, attack, decay)


def render(events, total, fade_out=0.02):
    n = int(total * RATE)
    buf = [0.0] * n
    for _, freq, start, length, gain, partials, attack, decay in events:
        s0 = int(start * RATE)
        count = min(int(length * RATE), n - s0)
        for i in range(count):
            t = i / RATE
            env = min(1.0, t / attack) * math.exp(-decay * t)
            # short release so the note ends without a click
            rel = min(1.0, (count - i) / (0.01 * RATE))
            v = 0.0
            for mult, amp in partials:
                v += amp * math.sin(2 * math.pi * freq * mult * t)
            buf[s0 + i] += gain * env * rel * v
    fade = int(fade_out * RATE)
    for i in range(fade):
        buf[n - 1 - i] *= i / fade
    return buf


def write(name, samples, peak=0.7):
    top = max(1e-9, max(abs(x) for x in samples))
    scale = peak / top
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, x * scale)) * 32767)) for x in samples)
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def loop_hum(total):
    """A soft rising shimmer that loops seamlessly: every partial completes whole cycles."""
    n = int(total * RATE)
    cycles = [(round(523.25 * total), 0.5), (round(659.25 * total), 0.3), (round(783.99 * total), 0.25)]
    out = []
    for i in range(n):
        t = i / n
        trem = 0.75 + 0.25 * math.sin(2 * math.pi * round(4 * total) * t)  # about 4 Hz, whole cycles
        v = sum(a * math.sin(2 * math.pi * c * t) for c, a in cycles)
        out.append(v * trem)
    return out


C5, D5, E5, F5, G5, A5, B5, C6, E6, G6 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77, 1046.5, 1318.5, 1568.0
SOFT = ((1, 1.0), (2, 0.12))
BELL = ((1, 1.0), (2.01, 0.35), (3.0, 0.12), (4.2, 0.05))

CLIPS = {
    "click": ([note(1800, 0, 0.05, 0.6, SOFT, 0.001, 60)], 0.06),
    "forward": ([note(G5, 0, 0.09, 0.5, SOFT, 0.002, 25), note(C6, 0.06, 0.12, 0.5, SOFT, 0.002, 22)], 0.2),
    "backward": ([note(C6, 0, 0.09, 0.5, SOFT, 0.002, 25), note(G5, 0.06, 0.12, 0.5, SOFT, 0.002, 22)], 0.2),
    "toggle-on": ([note(E6, 0, 0.08, 0.5, SOFT, 0.001, 35)], 0.1),
    "toggle-off": ([note(B5 / 1.5, 0, 0.08, 0.5, SOFT, 0.001, 35)], 0.1),
    "confirm": ([note(E5, 0, 0.15, 0.5, BELL, 0.003, 14), note(A5, 0.08, 0.25, 0.5, BELL, 0.003, 10)], 0.35),
    "right": ([note(C6, 0, 0.3, 0.5, BELL, 0.003, 9), note(E6, 0.09, 0.4, 0.5, BELL, 0.003, 8)], 0.5),
    "wrong": ([note(196.0, 0, 0.3, 0.5, ((1, 1.0), (2, 0.3), (3, 0.15)), 0.005, 9),
               note(174.6, 0.12, 0.32, 0.5, ((1, 1.0), (2, 0.3), (3, 0.15)), 0.005, 9)], 0.45),
    "level-up": ([note(C5, 0.00, 0.3, 0.45, BELL, 0.003, 7), note(E5, 0.10, 0.3, 0.45, BELL, 0.003, 7),
                  note(G5, 0.20, 0.3, 0.45, BELL, 0.003, 7), note(C6, 0.30, 0.6, 0.55, BELL, 0.003, 4)], 0.9),
    "crown": ([note(G6, 0.00, 0.5, 0.35, BELL, 0.002, 6), note(E6, 0.07, 0.5, 0.35, BELL, 0.002, 6),
               note(C6, 0.14, 0.5, 0.35, BELL, 0.002, 6), note(G6, 0.21, 0.7, 0.45, BELL, 0.002, 4),
               note(C5, 0.21, 0.7, 0.35, SOFT, 0.01, 4)], 0.95),
    "achievement": ([note(G5, 0.0, 0.25, 0.45, BELL, 0.003, 8), note(C6, 0.12, 0.25, 0.45, BELL, 0.003, 8),
                     note(E6, 0.24, 0.6, 0.5, BELL, 0.003, 4), note(C5, 0.24, 0.6, 0.3, SOFT, 0.01, 4)], 0.85),
    "win": ([note(C5, 0.0, 0.2, 0.45, BELL, 0.003, 8), note(E5, 0.12, 0.2, 0.45, BELL, 0.003, 8),
             note(G5, 0.24, 0.2, 0.45, BELL, 0.003, 8), note(E6, 0.36, 0.7, 0.5, BELL, 0.003, 3.5),
             note(C6, 0.36, 0.7, 0.4, BELL, 0.003, 3.5)], 1.1),
    "lose": ([note(G5, 0.0, 0.3, 0.45, SOFT, 0.005, 7), note(E5, 0.15, 0.3, 0.45, SOFT, 0.005, 7),
              note(C5, 0.30, 0.5, 0.45, SOFT, 0.005, 4.5)], 0.85),
    "add": ([note(A5, 0, 0.12, 0.5, BELL, 0.002, 18), note(E6, 0.05, 0.18, 0.45, BELL, 0.002, 14)], 0.25),
    "delete": ([note(E5, 0, 0.12, 0.5, SOFT, 0.002, 18), note(A5 / 2, 0.05, 0.18, 0.45, SOFT, 0.002, 14)], 0.25),
    "heart": ([note(A5, 0, 0.18, 0.45, BELL, 0.002, 12), note(D5 * 2, 0.09, 0.3, 0.45, BELL, 0.002, 9)], 0.4),
}

if __name__ == "__main__":
    for name, (events, total) in CLIPS.items():
        write(name, render(events, total))
    # The experience-gain loop: 1.5 s of whole cycles, so it repeats without a seam.
    write("xp-loop", loop_hum(1.5), peak=0.35)
    print("wrote", len(CLIPS) + 1, "clips to", HERE)
