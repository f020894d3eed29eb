#!/usr/bin/env python3
"""Writes the camera shutter sound effect: 16-bit PCM WAV, 2 channels, 44,100 Hz,
18,976 frames. Deterministic: the same bytes on every run (fixed noise seed)."""
import math
import random
import struct
import sys
from pathlib import Path

RATE = 44100
CHANNELS = 2
FRAMES = 18976
DEFAULT_OUT = Path(__file__).resolve().parent.parent / 'ui' / 'foundation' / 'sounds' / 'camera.wav'


def click(t, start, decay, tone_hz, rng_value, noise_mix):
    """One mechanical click: a short noise burst over a damped resonance."""
    if t < start:
        return 0.0
    dt = t - start
    env = math.exp(-dt / decay)
    tone = math.sin(2 * math.pi * tone_hz * dt)
    return env * ((1 - noise_mix) * tone + noise_mix * rng_value)


def synthesise():
    rng = random.Random(20260417)
    left, right = [], []
    lowpassed = 0.0
    for i in range(FRAMES):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
        # Simple one-pole low-pass keeps the noise from sounding like hiss.
        lowpassed += 0.35 * (noise - lowpassed)
        # Curtain opening, a faint spring whirr, then the curtain closing.
        first = click(t, 0.000, 0.010, 2400.0, lowpassed, 0.7)
        body = click(t, 0.002, 0.030, 180.0, lowpassed, 0.25) * 0.6
        whirr = 0.0
        if 0.02 <= t < 0.16:
            whirr = 0.08 * math.sin(2 * math.pi * 95.0 * t) * lowpassed * math.sin(math.pi * (t - 0.02) / 0.14)
        second = click(t, 0.165, 0.014, 1900.0, lowpassed, 0.65) * 0.85
        tail = click(t, 0.168, 0.060, 140.0, lowpassed, 0.3) * 0.45
        mono = first + body + whirr + second + tail
        # Fade the last 20 ms to silence so the sample ends cleanly.
        remaining = (FRAMES - 1 - i) / RATE
        if remaining < 0.02:
            mono *= remaining / 0.02
        mono *= 0.7
        left.append(mono * 0.96 + 0.04 * lowpassed * math.exp(-t / 0.05))
        right.append(mono * 0.96 - 0.04 * lowpassed * math.exp(-t / 0.05))
    return left, right


def to_pcm16(value):
    return max(-32768, min(32767, int(round(value * 32767))))


def wav_bytes():
    left, right = synthesise()
    data = bytearray()
    for l, r in zip(left, right):
        data += struct.pack('<hh', to_pcm16(l), to_pcm16(r))
    block_align = CHANNELS * 2
    header = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE'
    header += b'fmt ' + struct.pack('<IHHIIHH', 16, 1, CHANNELS, RATE, RATE * block_align, block_align, 16)
    header += b'data' + struct.pack('<I', len(data))
    return header + bytes(data)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUT
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(wav_bytes())
    print(f'wrote {out} ({FRAMES} frames)')


if __name__ == '__main__':
    main()
