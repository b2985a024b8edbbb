#!/usr/bin/env python3
"""Independent check of the golden tables: the whole chain written once more in Python,
every single-precision operation rounded to float explicitly, with the C library's sinf,
cosf, expf, logf and powf for the coefficients. Prints the first mismatch, or OK.

Usage: check_golden.py [table ...]   (default: every *.txt beside this script)
"""
import ctypes
import glob
import os
import struct
import sys

libm = ctypes.CDLL("libm.so.6")
for _name in ("sinf", "cosf", "expf", "logf"):
    getattr(libm, _name).restype = ctypes.c_float
    getattr(libm, _name).argtypes = [ctypes.c_float]
libm.powf.restype = ctypes.c_float
libm.powf.argtypes = [ctypes.c_float, ctypes.c_float]


def f(x):
    """Round a Python float (double) to single precision."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def from_bits(b):
    return struct.unpack("<f", struct.pack("<I", b))[0]


# A double product or sum of two floats rounded once is the correctly rounded float result.
def add(a, b): return f(a + b)
def sub(a, b): return f(a - b)
def mul(a, b): return f(a * b)
def div(a, b): return f(a / b)


TWO_PI = 6.283185307179586


class Biquad:
    def __init__(self):
        self.c = (0.0,) * 6
        self.h = [[0.0] * 4, [0.0] * 4]

    def high_pass(self, c, a):
        cp = add(c, 1.0)
        b0 = mul(cp, 0.5)
        self.c = (b0, -cp, b0, div(1.0, add(a, 1.0)), mul(c, -2.0), sub(1.0, a))

    def low_pass(self, c, a):
        cm = sub(1.0, c)
        b0 = mul(cm, 0.5)
        self.c = (b0, cm, b0, div(1.0, add(a, 1.0)), mul(c, -2.0), sub(1.0, a))

    def all_pass(self, c, a):
        self.c = (sub(1.0, a), mul(c, -2.0), add(a, 1.0), div(1.0, add(a, 1.0)), mul(c, -2.0), sub(1.0, a))

    def step(self, ch, x):
        b0, b1, b2, inv, a1, a2 = self.c
        x1, x2, y1, y2 = self.h[ch]
        s = add(mul(b0, x), mul(b1, x1))
        s = add(s, mul(b2, x2))
        s = sub(s, mul(a1, y1))
        s = sub(s, mul(a2, y2))
        y = mul(s, inv)
        self.h[ch] = [x, x1, y, y1]
        return y


class Envelope:
    FAST = from_bits(0x3F7FE5C9)
    SLOW = from_bits(0x3F7FFF37)
    KEEP = from_bits(0x3F666666)
    TAKE = from_bits(0x3DCCCCD0)
    SCALE = from_bits(0x3FD33333)
    FLOOR = from_bits(0x39A2877F)

    def __init__(self, attack, release, fs):
        self.ai = sub(1.0, attack)
        self.ri = sub(1.0, release)
        ratio = div(44100.0, fs)
        self.fc = libm.expf(mul(libm.logf(self.FAST), ratio))
        self.sc = libm.expf(mul(libm.logf(self.SLOW), ratio))
        self.fe = self.se = self.w = 0.0

    def follow(self, env, x, c):
        if x > env:
            return add(mul(env, self.KEEP), mul(x, self.TAKE))
        return add(mul(sub(1.0, c), x), mul(c, env))

    @staticmethod
    def depth(inv):
        if inv > 0.5:
            return sub(add(sub(inv, 0.5), inv), 0.5)
        return add(sub(0.5, inv), sub(0.5, inv))

    def gain(self, inv, ratio):
        h = self.depth(inv)
        g = add(mul(h, ratio), sub(1.0, h))
        if not inv > 0.5:
            g = div(1.0, g)
        return g if g < 2.0 else 2.0

    def step(self, l, r):
        x = mul(add(abs(l), abs(r)), 0.5)
        self.fe = self.follow(self.fe, x, self.fc)
        self.se = self.follow(self.se, x, self.sc)
        t = mul(self.fe, self.SCALE)
        g = 1.0
        if self.se > self.FLOOR and self.se > t:
            g = self.gain(self.ri, div(t, self.se))
        elif self.fe > self.FLOOR and self.se < t:
            q = div(self.se, t)
            self.w = div(1.0, q)
            g = self.gain(self.ai, q)
        else:
            self.w = 0.0
        return mul(g, l), mul(g, r)


def band(hp, lp, lo, hi, fs):
    r = 1.0 / fs
    k = from_bits(0x3F350BF3)
    wlo = f((lo * TWO_PI) * r)
    whi = f((hi * TWO_PI) * r)
    hp.high_pass(libm.cosf(wlo), mul(libm.sinf(wlo), k))
    lp.low_pass(libm.cosf(whi), mul(libm.sinf(whi), k))


class Harmonics:
    def __init__(self, h, fs):
        x1, a1, x2, a2, y1, b1, y2, b2 = h
        self.amt2 = add(a2, a1)
        self.amt3 = add(b2, b1)
        self.s = [Biquad() for _ in range(4)]
        band(self.s[0], self.s[1], add(mul(min(x1, x2), 10000.0), 10.0), add(mul(max(x1, x2), 10000.0), 10.0), fs)
        span, base = from_bits(0x45CE4001), from_bits(0x40D33334)
        band(self.s[2], self.s[3], add(mul(min(y1, y2), span), base), add(mul(max(y1, y2), span), base), fs)
        self.pole = libm.expf(div(from_bits(0xC35D0D89), fs))
        # The DC blocker at rest for silence: a zero band squares to 2*0*0 - 1 = -1.
        self.prev = [-1.0, -1.0]
        self.dc = [0.0, 0.0]

    def step(self, ch, x):
        b2 = self.s[1].step(ch, self.s[0].step(ch, x))
        b3 = self.s[3].step(ch, self.s[2].step(ch, x))
        s = sub(mul(mul(b2, b2), 2.0), 1.0)
        d = add(mul(self.pole, self.dc[ch]), sub(s, self.prev[ch]))
        self.prev[ch] = s
        self.dc[ch] = d
        cubic = sub(mul(mul(mul(b3, b3), b3), 1.5), mul(b3, 1.125))
        return add(add(sub(sub(x, b3), mul(cubic, self.amt3)), mul(sub(1.0, self.amt3), b3)), mul(self.amt2, d))


class Tone:
    def __init__(self, hipass, tilt, lopass, dynamic, fs):
        f0 = add(mul(hipass, 250.0), 10.0)
        w = f((f0 * TWO_PI) / fs)
        q = f(hipass * 1.3 + 0.2)
        self.hp = Biquad()
        self.hp.high_pass(libm.cosf(w), mul(libm.sinf(w), div(0.5, q)))
        r = 1.0 / fs
        w20 = f(r * 125.66370614359172)
        w21 = f(r * 131946.8914507713)
        self.ap = [Biquad() for _ in range(3)]
        self.ap[0].all_pass(libm.cosf(w20), mul(libm.sinf(w20), 10.0))
        for s in self.ap[1:]:
            s.all_pass(libm.cosf(w21), mul(libm.sinf(w21), 10.0))
        self.low = libm.powf(10.0, mul(sub(tilt, 0.5), 0.6))
        self.high = div(1.0, self.low)
        self.cut = libm.powf(10.0, mul(sub(1.0, lopass), -1.2))
        self.on = dynamic > 0.5

    @staticmethod
    def mix(x, a, g):
        return mul(add(mul(sub(x, a), g), add(a, x)), 0.5)

    def step(self, l, r, v):
        if self.on:
            g2 = add(mul(sub(1.0, v), self.low), v)
            g3 = add(mul(sub(1.0, v), self.high), v)
            g4 = add(mul(v, self.cut), sub(1.0, v))
        else:
            g2, g3, g4 = self.low, self.high, self.cut
        out = []
        for ch, x in ((0, l), (1, r)):
            h1 = self.hp.step(ch, x)
            h2 = self.mix(h1, self.ap[0].step(ch, h1), g2)
            h3 = self.mix(h2, self.ap[1].step(ch, h2), g3)
            out.append(self.mix(h3, self.ap[2].step(ch, h3), g4))
        return out


DEFAULTS = [0.5, 0.5, 0.0, 0.5, 1.0, 0.0, 0.1, 0.3, 0.3, 0.5, 0.1, 0.2, 0.6, 0.1, 0.0, 0.0, 0.5, 0.5, 1.0, 0.0, 0.0, 0.0, 1.0]


def level(v):
    return libm.powf(10.0, sub(mul(3.0, v), 1.5))


def golden_input(length):
    left, right = [], []
    state = 12345
    for i in range(length):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        noise = f(float(((state >> 9) & 0xFFFF) - 32768) / 65536.0)
        t = i % 256
        triangle = sub(f((t if t < 128 else 256 - t) / 128.0), 0.5)
        square = (0.75 if (i // 32) % 2 else -0.75) if (i // 1024) % 2 else 0.0
        left.append(add(add(triangle, mul(square, 0.5)), mul(noise, 0.25)))
        right.append(sub(mul(noise, 0.5), mul(triangle, 0.25)))
    return left, right


def render(params, length, fs=48000.0):
    v = [f(x) for x in DEFAULTS]
    for pid, value in params.items():
        v[pid] = f(value)
    env = Envelope(v[16], v[17], fs)
    harm = Harmonics(v[6:14], fs)
    tone = Tone(v[2], v[3], v[4], v[21], fs)
    gain, volume = level(v[0]), level(v[1])
    left, right = golden_input(length)
    out = []
    for i in range(length):
        gl, gr = mul(gain, left[i]), mul(gain, right[i])
        el, er = env.step(gl, gr)
        xl, xr = (el, er) if v[18] > 0.5 else (gl, gr)
        hl, hr = harm.step(0, xl), harm.step(1, xr)
        if v[14] > 0.5:
            xl, xr = hl, hr
        tl, tr = tone.step(xl, xr, env.w)
        out.append((mul(volume, tl), mul(volume, tr)))
    return out


def check(path):
    params, rows = {}, []
    with open(path) as table:
        for line in table:
            if line.startswith("# params:"):
                for item in line.split(":", 1)[1].split():
                    key, value = item.split("=")
                    params[int(key)] = float(value)
            elif line.strip() and not line.startswith("#"):
                index, lbits, rbits = line.split()
                rows.append((int(index), int(lbits, 16), int(rbits, 16)))
    out = render(params, rows[-1][0] + 1)
    for index, lbits, rbits in rows:
        if (bits(out[index][0]), bits(out[index][1])) != (lbits, rbits):
            print(f"{os.path.basename(path)}: sample {index}: table {lbits:08x} {rbits:08x}, "
                  f"model {bits(out[index][0]):08x} {bits(out[index][1]):08x}")
            return False
    print(f"{os.path.basename(path)}: OK ({len(rows)} samples)")
    return True


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    tables = sys.argv[1:] or sorted(glob.glob(os.path.join(here, "*.txt")))
    sys.exit(0 if all([check(t) for t in tables]) else 1)
