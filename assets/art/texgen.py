"""Noise and image building blocks for the texture and sprite generators.

Every image is a numpy float64 array in [0, 1], indexed [row, column(, channel)], and
every noise tiles: its lattice period divides the image, so a texture repeats without a
seam. The output must be the same on every machine (a test rebuilds the checked-in PNGs
and compares them), so this module keeps to operations that IEEE arithmetic rounds the
same way everywhere: +, -, *, /, sqrt, floor and integer hashing. No sin, exp or pow
(numpy may pick a different vectorised routine for those on another CPU), and no random
generator whose stream could change between numpy versions.
"""
import numpy as np

U32 = np.uint32
_MASK = 0xFFFFFFFF


# --- Hashing ----------------------------------------------------------------------------------
def hash_u32(ix, iy, seed):
    """A well-mixed 32-bit hash of integer lattice coordinates (arrays of any shape)."""
    ix = np.asarray(ix).astype(np.int64).astype(U32)
    iy = np.asarray(iy).astype(np.int64).astype(U32)
    h = ix * U32(0x8DA6B343) ^ iy * U32(0xD8163841) ^ U32((seed * 0x9E3779B1 + 0x7F4A7C15) & _MASK)
    h ^= h >> U32(16)
    h *= U32(0x7FEB352D)
    h ^= h >> U32(15)
    h *= U32(0x846CA68B)
    h ^= h >> U32(16)
    return h


def hash01(ix, iy, seed):
    """A hash of the lattice point as a float in [0, 1)."""
    return hash_u32(ix, iy, seed).astype(np.float64) * (1.0 / 4294967296.0)


# --- Coordinates ------------------------------------------------------------------------------
def grid(height, width=None):
    """Pixel-centre coordinates in [0, 1): (u along the columns, v down the rows)."""
    width = width or height
    v, u = np.meshgrid((np.arange(height) + 0.5) / height, (np.arange(width) + 0.5) / width, indexing="ij")
    return u, v


def fract(x):
    return x - np.floor(x)


def smooth(t):
    """The quintic fade: zero first and second derivatives at 0 and 1."""
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0)


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def triangle(x):
    """A wave with period 1 between 0 and 1, peaking at x = 0.5 (a stand-in for sine)."""
    return 1.0 - np.abs(2.0 * fract(x) - 1.0)


def wave(x):
    """A smooth wave with period 1 between 0 and 1 (the triangle wave smoothed)."""
    t = triangle(x)
    return t * t * (3.0 - 2.0 * t)


# --- Noise ------------------------------------------------------------------------------------
def value_noise(u, v, period, seed):
    """Smooth value noise in [0, 1] with `period` lattice cells across [0, 1) in u and v;
    period may be a pair (pu, pv) for stretched features."""
    pu, pv = (period, period) if np.isscalar(period) else period
    x, y = u * pu, v * pv
    x0, y0 = np.floor(x), np.floor(y)
    fx, fy = smooth(x - x0), smooth(y - y0)
    i0, j0 = np.mod(x0, pu), np.mod(y0, pv)
    i1, j1 = np.mod(x0 + 1, pu), np.mod(y0 + 1, pv)
    a = lerp(hash01(i0, j0, seed), hash01(i1, j0, seed), fx)
    b = lerp(hash01(i0, j1, seed), hash01(i1, j1, seed), fx)
    return lerp(a, b, fy)


# Sixteen unit directions for gradient noise, as constants rather than computed with cos/sin.
_DIRS = np.array([
    (1.0, 0.0), (0.9238795325112867, 0.3826834323650898), (0.7071067811865476, 0.7071067811865476),
    (0.3826834323650898, 0.9238795325112867), (0.0, 1.0), (-0.3826834323650898, 0.9238795325112867),
    (-0.7071067811865476, 0.7071067811865476), (-0.9238795325112867, 0.3826834323650898), (-1.0, 0.0),
    (-0.9238795325112867, -0.3826834323650898), (-0.7071067811865476, -0.7071067811865476),
    (-0.3826834323650898, -0.9238795325112867), (0.0, -1.0), (0.3826834323650898, -0.9238795325112867),
    (0.7071067811865476, -0.7071067811865476), (0.9238795325112867, -0.3826834323650898)])


def gradient_noise(u, v, period, seed):
    """Perlin-style gradient noise mapped to [0, 1] (0.5 on average)."""
    pu, pv = (period, period) if np.isscalar(period) else period
    x, y = u * pu, v * pv
    x0, y0 = np.floor(x), np.floor(y)
    fx, fy = x - x0, y - y0

    def corner(di, dj):
        g = _DIRS[hash_u32(np.mod(x0 + di, pu), np.mod(y0 + dj, pv), seed) & U32(15)]
        return g[..., 0] * (fx - di) + g[..., 1] * (fy - dj)

    sx, sy = smooth(fx), smooth(fy)
    n = lerp(lerp(corner(0, 0), corner(1, 0), sx), lerp(corner(0, 1), corner(1, 1), sx), sy)
    return np.clip(n * 0.7071067811865476 + 0.5, 0.0, 1.0)


def fbm(u, v, period, octaves, seed, gain=0.5, noise=gradient_noise):
    """Fractal sum of `octaves` noises, each at twice the frequency and `gain` times the
    amplitude of the last; normalised to [0, 1]."""
    pu, pv = (period, period) if np.isscalar(period) else period
    total = np.zeros_like(u)
    amplitude, norm = 1.0, 0.0
    for o in range(octaves):
        total += amplitude * noise(u, v, (pu << o, pv << o), seed + 101 * o)
        norm += amplitude
        amplitude *= gain
    return total / norm


def ridged(u, v, period, octaves, seed):
    """Ridged fractal: sharp crests where gradient noise crosses its mean (cracks, veins)."""
    return 1.0 - fbm_abs(u, v, period, octaves, seed)


def fbm_abs(u, v, period, octaves, seed):
    pu, pv = (period, period) if np.isscalar(period) else period
    total = np.zeros_like(u)
    amplitude, norm = 1.0, 0.0
    for o in range(octaves):
        total += amplitude * np.abs(gradient_noise(u, v, (pu << o, pv << o), seed + 31 * o) * 2.0 - 1.0)
        norm += amplitude
        amplitude *= 0.5
    return np.clip(total / norm * 1.6, 0.0, 1.0)


def cells(u, v, period, seed, jitter=1.0):
    """Worley noise: the distances to the nearest and second-nearest feature points
    (in cell units) and a per-cell random id in [0, 1), for pebbles, cracks and spots."""
    pu, pv = (period, period) if np.isscalar(period) else period
    x, y = u * pu, v * pv
    cx, cy = np.floor(x), np.floor(y)
    f1 = np.full(u.shape, 9.0)
    f2 = np.full(u.shape, 9.0)
    ids = np.zeros(u.shape)
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            nx, ny = cx + di, cy + dj
            wi, wj = np.mod(nx, pu), np.mod(ny, pv)
            px = nx + 0.5 + jitter * (hash01(wi, wj, seed) - 0.5)
            py = ny + 0.5 + jitter * (hash01(wi, wj, seed + 7) - 0.5)
            d = np.sqrt((px - x) * (px - x) + (py - y) * (py - y))
            closer = d < f1
            f2 = np.where(closer, f1, np.minimum(f2, d))
            ids = np.where(closer, hash01(wi, wj, seed + 13), ids)
            f1 = np.where(closer, d, f1)
    return f1, f2, ids


def warp(u, v, amount, period, seed):
    """Coordinates pushed about by a smooth noise field, for organic shapes."""
    du = (fbm(u, v, period, 3, seed) - 0.5) * amount
    dv = (fbm(u, v, period, 3, seed + 5) - 0.5) * amount
    return u + du, v + dv


# --- Filters ----------------------------------------------------------------------------------
def blur(img, passes=1):
    """A wrapping [1 2 1] blur, applied `passes` times along each axis."""
    out = img
    for _ in range(passes):
        out = (np.roll(out, 1, 0) + 2.0 * out + np.roll(out, -1, 0)) * 0.25
        out = (np.roll(out, 1, 1) + 2.0 * out + np.roll(out, -1, 1)) * 0.25
    return out


def curvature(height):
    """The negative Laplacian of the height: positive on crests and edges (where paint
    wears), negative in grooves (where dirt gathers)."""
    return 4.0 * height - np.roll(height, 1, 0) - np.roll(height, -1, 0) - np.roll(height, 1, 1) - np.roll(height, -1, 1)


def normalize01(img):
    lo, hi = float(img.min()), float(img.max())
    return (img - lo) / (hi - lo) if hi > lo else np.zeros_like(img)


# --- Colour -----------------------------------------------------------------------------------
def hex_rgb(code):
    code = code.lstrip("#")
    return np.array([int(code[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def ramp(t, stops):
    """Maps t in [0, 1] through colour stops [(position, "#rrggbb"), ...] in sRGB."""
    positions = [p for p, _ in stops]
    colours = np.array([hex_rgb(c) for _, c in stops])
    t = np.clip(t, 0.0, 1.0)
    return np.stack([np.interp(t, positions, colours[:, k]) for k in range(3)], axis=-1)


def mix(a, b, t):
    """Blends two colour images (or an image and a colour) by a mask."""
    t = np.asarray(t)
    if t.ndim == 2:
        t = t[..., None]
    return a + (np.asarray(b) - a) * t


def shade(colour, factor):
    f = np.asarray(factor)
    return colour * (f[..., None] if f.ndim == 2 else f)


# --- Normal maps and encoding -----------------------------------------------------------------
def normal_map(height, strength):
    """Tangent-space normals from a height field, +X right and +Y up on the image as seen
    (glTF's convention), encoded in [0, 1]. Strength is the height range in pixels."""
    dx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * 0.5 * strength
    dy_down = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * 0.5 * strength
    nx, ny, nz = -dx, dy_down, np.ones_like(height)
    length = np.sqrt(nx * nx + ny * ny + nz * nz)
    return np.stack([nx / length, ny / length, nz / length], axis=-1) * 0.5 + 0.5


def to_rgba8(rgb, alpha=None):
    """Quantises a float image to 8-bit RGBA (alpha 1 unless given)."""
    rgb = np.asarray(rgb)
    if rgb.ndim == 2:
        rgb = np.stack([rgb] * 3, axis=-1)
    a = np.ones(rgb.shape[:2]) if alpha is None else alpha
    out = np.concatenate([rgb, a[..., None]], axis=-1)
    return np.floor(np.clip(out, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def downsample(img, factor):
    """Box-filters an image by an integer factor (supersampled drawing to anti-aliasing)."""
    total = np.zeros((img.shape[0] // factor, img.shape[1] // factor, *img.shape[2:]))
    for dy in range(factor):  # explicit sums: a numpy reduction may vectorise differently elsewhere
        for dx in range(factor):
            total += img[dy::factor, dx::factor]
    return total / (factor * factor)
