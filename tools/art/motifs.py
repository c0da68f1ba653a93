"""Motifs shared by several pictures: paper lanterns, house rows, stars, the quill."""

import math

import numpy as np

from common import PALETTE, Layer, lerp_color, screen_glow


def lantern(layer, cx, cy, w, h, body=None, lit=True, ribs=5, tassel=True, cord=0):
    """A round paper lantern centred at (cx, cy), w wide and h high, on a Layer.

    cord: length of the hanging cord above the top cap (0 for none).
    """
    body = body or (PALETTE["vermilion"] if lit else PALETTE["vermilion_dk"])
    hi = lerp_color(body, PALETTE["amber_hi"], 0.55 if lit else 0.15)
    cap = PALETTE["ink"]
    cap_h = h * 0.12
    if cord:
        layer.line([(cx, cy - h / 2 - cap_h - cord), (cx, cy - h / 2)], fill=cap + (255,), width=max(1.0, w * 0.04))
    # body and a brighter core where the flame shows through the paper
    layer.ellipse(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, fill=body + (255,))
    layer.ellipse(cx - w * 0.32, cy - h * 0.36, cx + w * 0.32, cy + h * 0.36, fill=hi + (200 if lit else 90,))
    layer.ellipse(cx - w * 0.16, cy - h * 0.22, cx + w * 0.16, cy + h * 0.22,
                  fill=lerp_color(hi, (255, 255, 235), 0.6) + (160 if lit else 40,))
    # bamboo ribs: flattened ellipse arcs
    rib_col = lerp_color(body, PALETTE["ink"], 0.45) + (150,)
    for i in range(1, ribs + 1):
        t = i / (ribs + 1)
        y = cy - h / 2 + t * h
        half = (w / 2) * math.sqrt(max(0.0, 1 - ((y - cy) / (h / 2)) ** 2))
        layer.line([(cx - half, y), (cx + half, y)], fill=rib_col, width=max(0.6, h * 0.012))
    # caps
    layer.rect(cx - w * 0.3, cy - h / 2 - cap_h * 0.6, cx + w * 0.3, cy - h / 2 + cap_h * 0.4, fill=cap + (255,),
               radius=cap_h * 0.2)
    layer.rect(cx - w * 0.3, cy + h / 2 - cap_h * 0.4, cx + w * 0.3, cy + h / 2 + cap_h * 0.6, fill=cap + (255,),
               radius=cap_h * 0.2)
    if tassel:
        layer.line([(cx, cy + h / 2 + cap_h * 0.6), (cx, cy + h / 2 + cap_h * 2.2)],
                   fill=PALETTE["gold"] + (255,), width=max(1.0, w * 0.05))


def lantern_glows(arr, items, strength=0.55, scale=2.6):
    """Screen-blends a warm glow around each (cx, cy, w, h) lantern onto a float canvas."""
    for cx, cy, w, h in items:
        screen_glow(arr, cx, cy, max(w, h) * scale, PALETTE["amber"], strength=strength, falloff=2.2)
        screen_glow(arr, cx, cy, max(w, h) * 0.9, PALETTE["amber_hi"], strength=0.35, falloff=1.5)
    return arr


def catenary(x0, y0, x1, y1, sag, n=40):
    pts = []
    for i in range(n + 1):
        t = i / n
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)
        pts.append((x, y))
    return pts


def stars(arr, rng, count, y_max, bright=0.8):
    h, w = arr.shape[:2]
    for _ in range(count):
        x = int(rng.integers(0, w))
        y = int(rng.integers(0, int(y_max)))
        b = rng.uniform(0.25, bright)
        arr[y, x, :3] = np.minimum(1.0, arr[y, x, :3] + b)
        if b > 0.6 and 0 < x < w - 1 and 0 < y < h - 1:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                arr[y + dy, x + dx, :3] = np.minimum(1.0, arr[y + dy, x + dx, :3] + b * 0.35)
    return arr


def roof(layer, x0, x1, y, depth, color, overhang=10):
    """A tiled roof seen from the front: a trapezoid with upturned eaves and a ridge line."""
    layer.polygon([(x0 - overhang, y), (x0 + depth * 0.6, y - depth), (x1 - depth * 0.6, y - depth),
                   (x1 + overhang, y), (x1 + overhang + 6, y - 6), (x1 + overhang, y + 4),
                   (x0 - overhang, y + 4), (x0 - overhang - 6, y - 6)], fill=color)
    ridge = lerp_color(color[:3], (0, 0, 0), 0.3) + (255,)
    layer.rect(x0 + depth * 0.6, y - depth - 4, x1 - depth * 0.6, y - depth + 2, fill=ridge)
    tile = lerp_color(color[:3], (255, 255, 255), 0.08) + (255,)
    step = 9
    x = x0 - overhang + 4
    while x < x1 + overhang - 4:
        layer.line([(x, y + 2), (x + (0.6 if x < (x0 + x1) / 2 else -0.6) * depth * 0.5, y - depth * 0.55)],
                   fill=tile, width=1.2)
        x += step


def quill(layer, x0, y0, x1, y1, width, color, vein):
    """A feather quill from nib (x0, y0) to tip (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    pts_l, pts_r = [], []
    for i in range(21):
        t = i / 20
        # vane widens from the nib, swells past the middle and closes at the tip
        wv = width * (math.sin(math.pi * min(1.0, max(0.0, (t - 0.18) / 0.82))) ** 0.8) if t > 0.18 else 0
        px, py = x0 + dx * t, y0 + dy * t
        pts_l.append((px + nx * wv * 1.1, py + ny * wv * 1.1))
        pts_r.append((px - nx * wv * 0.75, py - ny * wv * 0.75))
    layer.polygon(pts_l + pts_r[::-1], fill=color)
    layer.line([(x0, y0), (x1, y1)], fill=vein, width=max(1.0, width * 0.12))
    for i in range(5, 19, 2):
        t = i / 20
        px, py = x0 + dx * t, y0 + dy * t
        layer.line([(px, py), (px + nx * width * 0.9 + ux * width * 0.5, py + ny * width * 0.9 + uy * width * 0.5)],
                   fill=vein[:3] + (90,), width=max(0.6, width * 0.05))


def new_layer(w, h):
    return Layer(w, h)
