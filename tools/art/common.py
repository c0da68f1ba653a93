"""Shared drawing helpers for the picture generators: palette, canvases, gradients, glows, text.

Everything here is deterministic: random numbers come from seeded generators, and pictures are
saved without any metadata, so running the generators twice gives the same bytes.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
IMAGES = os.path.join(CONTENT, "images")
IMAGES_16_9 = os.path.join(IMAGES, "16-9")

DESIGN_W, DESIGN_H = 640, 1136

# The town at night: indigo skies, amber lantern light, vermilion wood, paper and ink.
PALETTE = {
    "night0": (11, 14, 32),
    "night1": (24, 30, 66),
    "night2": (44, 50, 96),
    "dusk": (92, 64, 110),
    "amber": (255, 178, 82),
    "amber_hi": (255, 222, 150),
    "amber_lo": (214, 112, 40),
    "vermilion": (190, 58, 42),
    "vermilion_dk": (118, 34, 30),
    "wood": (92, 58, 40),
    "wood_dk": (52, 33, 27),
    "paper": (243, 232, 206),
    "paper_dk": (214, 196, 160),
    "ink": (36, 30, 44),
    "jade": (62, 140, 120),
    "gold": (218, 168, 78),
    "water": (28, 46, 82),
    "white": (255, 255, 255),
}

# Fonts for lettering baked into pictures. They come from the Debian package fonts-noto-cjk
# (SIL Open Font License 1.1), which the build installs anyway; the face index 0 of each
# collection is the Japanese one.
SERIF_BOLD = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
SANS_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
SANS = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"

# Supersampling factor for shapes: drawn this much larger, then reduced, for smooth edges.
SS = 4


def out_path(*parts):
    path = os.path.join(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, path):
    """Writes a PNG with no text chunks or timestamps (Pillow adds none unless asked)."""
    path = out_path(path)
    img.save(path, format="PNG", optimize=True)
    return path


def save_jpg(img, path, quality=88):
    path = out_path(path)
    img.convert("RGB").save(path, format="JPEG", quality=quality, optimize=True, progressive=False)
    return path


def rgba(color, alpha=255):
    return (color[0], color[1], color[2], alpha)


def font(path, size):
    return ImageFont.truetype(path, size, index=0)


# ---- numpy canvases (float RGB or RGBA, 0-1) -------------------------------------------------

def vertical_gradient(w, h, stops):
    """stops: list of (t 0-1, (r, g, b)) from top to bottom. Returns float array h x w x 3."""
    ys = np.linspace(0.0, 1.0, h)
    out = np.zeros((h, w, 3))
    ts = [s[0] for s in stops]
    for c in range(3):
        vals = [s[1][c] / 255.0 for s in stops]
        col = np.interp(ys, ts, vals)
        out[:, :, c] = col[:, None]
    return out


def radial_glow(w, h, cx, cy, radius, color, strength=1.0, falloff=2.0):
    """An additive glow layer: colour times (1 - d/r)^falloff inside the radius."""
    yy, xx = np.mgrid[0:h, 0:w]
    d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / float(radius)
    a = np.clip(1.0 - d, 0.0, 1.0) ** falloff * strength
    layer = np.zeros((h, w, 3))
    for c in range(3):
        layer[:, :, c] = a * color[c] / 255.0
    return layer


def add_glow(base, cx, cy, radius, color, strength=1.0, falloff=2.0):
    h, w = base.shape[:2]
    x0, x1 = max(0, int(cx - radius)), min(w, int(cx + radius) + 1)
    y0, y1 = max(0, int(cy - radius)), min(h, int(cy + radius) + 1)
    if x0 >= x1 or y0 >= y1:
        return base
    glow = radial_glow(x1 - x0, y1 - y0, cx - x0, cy - y0, radius, color, strength, falloff)
    base[y0:y1, x0:x1, :3] += glow
    return base


def screen_glow(base, cx, cy, radius, color, strength=1.0, falloff=2.0):
    """Like add_glow but with a screen blend, so highlights never clip harshly."""
    h, w = base.shape[:2]
    x0, x1 = max(0, int(cx - radius)), min(w, int(cx + radius) + 1)
    y0, y1 = max(0, int(cy - radius)), min(h, int(cy + radius) + 1)
    if x0 >= x1 or y0 >= y1:
        return base
    glow = radial_glow(x1 - x0, y1 - y0, cx - x0, cy - y0, radius, color, strength, falloff)
    region = base[y0:y1, x0:x1, :3]
    base[y0:y1, x0:x1, :3] = 1.0 - (1.0 - region) * (1.0 - np.clip(glow, 0, 1))
    return base


def to_image(arr):
    arr = np.clip(arr, 0.0, 1.0)
    mode = "RGBA" if arr.shape[2] == 4 else "RGB"
    return Image.fromarray((arr * 255.0 + 0.5).astype(np.uint8), mode)


def from_image(img):
    return np.asarray(img, dtype=np.float64) / 255.0


def film_grain(arr, seed, amount=0.012):
    """A faint fixed-seed grain that hides gradient banding."""
    rng = np.random.default_rng(seed)
    noise = rng.standard_normal(arr.shape[:2])[:, :, None] * amount
    arr[:, :, :3] += noise
    return arr


# ---- supersampled vector layers --------------------------------------------------------------

class Layer:
    """An RGBA layer drawn SS times larger with ImageDraw, reduced to size on finish()."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * self.ss

    def _target(self, *colors):
        """ImageDraw replaces pixels; a see-through colour is drawn on a scratch picture and
        blended over instead, so it tints what lies below rather than punching a hole."""
        for c in colors:
            if c is not None and len(c) == 4 and c[3] < 255:
                scratch = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
                return scratch, ImageDraw.Draw(scratch)
        return None, self.draw

    def _done(self, scratch):
        if scratch is not None:
            self.img.alpha_composite(scratch)

    def pts(self, points):
        return [(x * self.ss, y * self.ss) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return [x0 * self.ss, y0 * self.ss, x1 * self.ss, y1 * self.ss]

    def polygon(self, points, fill, outline=None, width=0):
        scratch, d = self._target(fill, outline)
        d.polygon(self.pts(points), fill=fill, outline=outline, width=int(width * self.ss) if width else 1)
        self._done(scratch)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        scratch, d = self._target(fill, outline)
        d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                          width=max(1, int(width * self.ss)) if outline else 0)
        self._done(scratch)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0):
        scratch, d = self._target(fill, outline)
        if radius:
            d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=radius * self.ss, fill=fill,
                                        outline=outline, width=max(1, int(width * self.ss)) if outline else 0)
        else:
            d.rectangle(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                        width=max(1, int(width * self.ss)) if outline else 0)
        self._done(scratch)

    def line(self, points, fill, width=1.0):
        scratch, d = self._target(fill)
        d.line(self.pts(points), fill=fill, width=max(1, int(width * self.ss)), joint="curve")
        self._done(scratch)

    def arc(self, x0, y0, x1, y1, start, end, fill, width=1.0):
        scratch, d = self._target(fill)
        d.arc(self.box(x0, y0, x1, y1), start, end, fill=fill, width=max(1, int(width * self.ss)))
        self._done(scratch)

    def chord(self, x0, y0, x1, y1, start, end, fill):
        scratch, d = self._target(fill)
        d.chord(self.box(x0, y0, x1, y1), start, end, fill=fill)
        self._done(scratch)

    def punch(self, x0, y0, x1, y1, kind="ellipse", start=0, end=360):
        """Clears an area to full transparency (for crescents and arches)."""
        box = self.box(x0, y0, x1, y1)
        if kind == "chord":
            self.draw.chord(box, start, end, fill=(0, 0, 0, 0))
        elif kind == "ellipse":
            self.draw.ellipse(box, fill=(0, 0, 0, 0))
        else:
            self.draw.rectangle(box, fill=(0, 0, 0, 0))

    def pieslice(self, x0, y0, x1, y1, start, end, fill):
        scratch, d = self._target(fill)
        d.pieslice(self.box(x0, y0, x1, y1), start, end, fill=fill)
        self._done(scratch)

    def finish(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def composite(base, layer_img):
    """Alpha-composites an RGBA picture over an RGB or RGBA PIL picture of the same size."""
    if base.mode != "RGBA":
        base = base.convert("RGBA")
    return Image.alpha_composite(base, layer_img)


def blur(img, radius):
    return img.filter(ImageFilter.GaussianBlur(radius))


def shadowed(img, offset=(0, 4), radius=6, alpha=120):
    """Adds a soft drop shadow under an RGBA picture, keeping its size (the shadow may be cut)."""
    a = img.getchannel("A").point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(a)
    sh = blur(sh, radius)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh, (offset[0], offset[1]) if offset[0] >= 0 and offset[1] >= 0 else (0, 0))
    out.alpha_composite(img)
    return out


# ---- text ------------------------------------------------------------------------------------

def text_size(fnt, text):
    box = fnt.getbbox(text)
    return box[2] - box[0], box[3] - box[1], box


def draw_text_centered(img, cx, cy, text, fnt, fill, stroke=0, stroke_fill=None, shadow=None):
    """Draws text centred on (cx, cy) of a PIL picture; shadow is ((dx, dy), colour) or None."""
    d = ImageDraw.Draw(img)
    w, h, box = text_size(fnt, text)
    x = cx - w / 2 - box[0]
    y = cy - h / 2 - box[1]
    if shadow:
        (dx, dy), col = shadow
        d.text((x + dx, y + dy), text, font=fnt, fill=col, stroke_width=stroke, stroke_fill=col)
    d.text((x, y), text, font=fnt, fill=fill, stroke_width=stroke, stroke_fill=stroke_fill)


def fit_font(path, text, max_w, size):
    """The largest size not above `size` at which text fits in max_w pixels."""
    while size > 8:
        f = font(path, size)
        if text_size(f, text)[0] <= max_w:
            return f
        size -= 1
    return font(path, size)


# ---- small geometry --------------------------------------------------------------------------

def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lerp_color(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))
