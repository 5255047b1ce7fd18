"""Loudness as ITU-R BS.1770-4 measures it (K-weighting, 400 ms blocks, the -70 LUFS and
-10 LU gates), and sample peaks, for the generated sounds.

    /usr/bin/python3 tools/gen_assets/loudness.py assets/voice/bgm.mp3 assets/voice/*.mp3

decodes each MP3 with lame and prints its integrated loudness (a clip under 0.4 s, too short
for the gated figure, its whole-clip loudness), its sample peak, and for a loop the loudness
of its last and first 3 s, which must match for the join to go unheard.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave


def _biquad(samples, b0, b1, b2, a1, a2):
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def k_weighted(samples, rate):
    """The two K-weighting stages (a high shelf, then a high pass), for any sample rate."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = _biquad(samples, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                    (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    return _biquad(shelf, 1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def _block_powers(weighted, rate, block, step):
    n, size, hop = len(weighted), int(block * rate), int(step * rate)
    squares = [v * v for v in weighted]
    sums = [0.0]
    for v in squares:
        sums.append(sums[-1] + v)
    return [(sums[s + size] - sums[s]) / size for s in range(0, n - size + 1, hop)]


def _lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else float("-inf")


def integrated(samples, rate):
    """Integrated loudness (LUFS) of mono samples; -inf for silence or under 0.4 s."""
    powers = _block_powers(k_weighted(samples, rate), rate, 0.4, 0.1)
    above = [p for p in powers if _lufs(p) > -70]
    if not above:
        return float("-inf")
    gate = _lufs(sum(above) / len(above)) - 10
    kept = [p for p in above if _lufs(p) > gate]
    return _lufs(sum(kept) / len(kept))


def short_term(samples, rate):
    """Loudness of the whole of a stretch (LUFS), ungated: 3 s of a loop, or a short clip."""
    weighted = k_weighted(samples, rate)
    return _lufs(sum(v * v for v in weighted) / len(weighted))


def peak_dbfs(samples):
    peak = max(abs(v) for v in samples)
    return 20 * math.log10(peak) if peak > 0 else float("-inf")


def decode(mp3):
    """The samples of an MP3, decoded by lame (which honours the encoder delay and padding)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "decoded.wav")
        subprocess.run(["lame", "--quiet", "--decode", mp3, wav], check=True)
        with wave.open(wav, "rb") as w:
            rate, channels, frames = w.getframerate(), w.getnchannels(), w.readframes(w.getnframes())
    values = struct.unpack("<%dh" % (len(frames) // 2), frames)
    mono = [sum(values[i:i + channels]) / channels / 32768.0 for i in range(0, len(values), channels)]
    return mono, rate


def main(paths):
    for path in paths:
        samples, rate = decode(path)
        if len(samples) < 0.4 * rate:
            # Too short for a gated value: the loudness of the whole clip instead.
            line = f"{path}: {short_term(samples, rate):6.1f} LUFS (whole clip), peak {peak_dbfs(samples):5.1f} dBFS"
        else:
            line = f"{path}: {integrated(samples, rate):6.1f} LUFS, peak {peak_dbfs(samples):5.1f} dBFS"
        if len(samples) > 20 * rate:
            # A loop: the three seconds before the join against the three after it.
            tail, head = samples[-3 * rate:], samples[:3 * rate]
            line += f", last 3 s {short_term(tail, rate):5.1f} LUFS, first 3 s {short_term(head, rate):5.1f} LUFS"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
