"""What the tests read off the page's pixels: frame differences and the turn a camera made."""

import base64
import math

import numpy


def image(copy):
    """A canvas copy from the page's probe as an H x W x 3 array of floats, top row first."""
    rgba = numpy.frombuffer(base64.b64decode(copy["rgba"]), dtype=numpy.uint8)
    return rgba.reshape(copy["height"], copy["width"], 4)[:, :, :3].astype(numpy.float32)


def differing_fraction(a, b, threshold=24):
    """The share of pixels whose largest channel difference is above `threshold`."""
    return float((numpy.abs(a - b).max(axis=2) > threshold).mean())


def rotation(euler_degrees):
    """The engine's rotation for Euler angles: about z, then x, then y (R = Ry Rx Rz)."""
    x, y, z = (math.radians(a) for a in euler_degrees)
    rx = numpy.array([[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]])
    ry = numpy.array([[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]])
    rz = numpy.array([[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]])
    return ry @ rx @ rz


def turned_view_error(before, after, euler_before, euler_after, fov_degrees, step=2):
    """How far `after` is from `before` seen through a camera turned from `euler_before` to
    `euler_after` without moving: mean absolute difference over the pixels both views share.

    A pure turn moves every pixel by the same map whatever its depth, so the map follows from
    the perspective projection alone (vertical field of view, y up, +z ahead).
    Returns (error, share of `after` that `before` also shows)."""
    height, width = after.shape[:2]
    focal = (height / 2) / math.tan(math.radians(fov_degrees) / 2)
    v, u = numpy.mgrid[0:height:step, 0:width:step].astype(numpy.float64)
    rays = numpy.stack([(u + 0.5 - width / 2) / focal, (height / 2 - (v + 0.5)) / focal, numpy.ones_like(u)], axis=-1)
    back = rays @ (rotation(euler_before).T @ rotation(euler_after)).T
    ahead = back[..., 2] > 1e-6
    depth = numpy.where(ahead, back[..., 2], 1)
    u0 = numpy.rint(width / 2 + focal * back[..., 0] / depth - 0.5).astype(int)
    v0 = numpy.rint(height / 2 - focal * back[..., 1] / depth - 0.5).astype(int)
    seen = ahead & (u0 >= 0) & (u0 < width) & (v0 >= 0) & (v0 < height)
    if not seen.any():
        return math.inf, 0.0
    now = after[v[seen].astype(int), u[seen].astype(int)]
    then = before[v0[seen], u0[seen]]
    return float(numpy.abs(now - then).mean()), float(seen.mean())


def best_turn(before, after, euler_before, euler_after, fov_degrees, candidates):
    """Among yaw turns `candidates` (degrees, added to euler_before's y; pitch and roll as in
    euler_after), the one whose view best explains `after`, with every candidate's error."""
    errors = []
    for turn in candidates:
        guess = (euler_after[0], euler_before[1] + turn, euler_after[2])
        errors.append(turned_view_error(before, after, euler_before, guess, fov_degrees)[0])
    best = min(range(len(candidates)), key=lambda i: errors[i])
    return candidates[best], errors
