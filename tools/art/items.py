"""Evidence and item pictures: a small list picture ("items/NAME.png", 100 x 100) and a large
detail picture ("events/NAME.png", 400 x 400) for each clue of the demo mystery."""

import math
import os

from PIL import Image

from common import IMAGES, PALETTE, Layer, save_png, shadowed
from motifs import lantern, quill

S = 400


def _c(col, a=255):
    return tuple(col[:3]) + (a,)


def letter(L):
    L.polygon([(70, 90), (330, 70), (340, 330), (80, 340)], fill=_c(PALETTE["paper"]))
    L.polygon([(250, 74), (330, 70), (334, 170), (290, 150), (270, 110)], fill=_c(PALETTE["paper_dk"]))  # torn corner
    for k in range(7):
        y = 130 + k * 28
        L.line([(110, y), (110 + 170 - (k % 3) * 30, y - 2)], fill=_c(PALETTE["ink"], 200), width=4)
    L.ellipse(230, 270, 300, 320, fill=_c(PALETTE["vermilion"]))   # a seal


def teacup(L):
    L.ellipse(70, 270, 330, 330, fill=_c(PALETTE["wood_dk"]))          # saucer shadow
    L.polygon([(100, 150), (300, 150), (270, 300), (130, 300)], fill=(236, 232, 220, 255))
    L.ellipse(100, 130, 300, 170, fill=(200, 196, 184, 255))
    L.ellipse(112, 136, 288, 164, fill=(120, 150, 80, 255))             # green tea
    L.rect(100, 190, 300, 206, fill=_c(PALETTE["jade"]))
    L.line([(150, 214), (170, 280)], fill=(150, 140, 130, 255), width=3)   # a crack
    L.line([(170, 280), (160, 296)], fill=(150, 140, 130, 255), width=3)


def key(L):
    g = _c(PALETTE["gold"])
    L.ellipse(60, 120, 180, 240, fill=g)
    L.punch(92, 152, 148, 208)
    L.rect(170, 168, 340, 192, fill=g)
    L.rect(290, 192, 310, 240, fill=g)
    L.rect(320, 192, 340, 226, fill=g)
    L.line([(70, 150), (100, 130)], fill=(255, 240, 200, 200), width=5)


def broken_lantern(L):
    lantern(L, 200, 200, 200, 240, body=PALETTE["vermilion"], lit=False, cord=40)
    L.polygon([(200, 150), (260, 120), (240, 200), (290, 230), (210, 240)], fill=_c(PALETTE["ink"]))   # a tear


def quill_pen(L):
    quill(L, 90, 330, 320, 60, 40, (250, 246, 232, 255), (190, 150, 100, 255))
    L.ellipse(60, 320, 130, 360, fill=_c(PALETTE["ink"]))   # ink spot


def hairpin(L):
    L.line([(80, 320), (300, 100)], fill=_c(PALETTE["gold"]), width=10)
    for k in range(5):
        a = math.radians(k * 72 - 90)
        cx, cy = 300 + math.cos(a) * 34, 100 + math.sin(a) * 34
        L.ellipse(cx - 26, cy - 26, cx + 26, cy + 26, fill=(240, 170, 190, 255))
    L.ellipse(284, 84, 316, 116, fill=_c(PALETTE["amber"]))


def river_map(L):
    L.rect(50, 70, 350, 330, fill=_c(PALETTE["paper"]), radius=6)
    L.line([(60, 260), (140, 220), (220, 240), (340, 170)], fill=(80, 130, 200, 255), width=18)
    L.rect(200, 200, 250, 250, outline=_c(PALETTE["wood"]), width=5)   # the bridge
    L.line([(110, 110), (150, 150)], fill=_c(PALETTE["vermilion"]), width=8)
    L.line([(150, 110), (110, 150)], fill=_c(PALETTE["vermilion"]), width=8)
    for k in range(4):
        L.rect(250 + k * 20, 90, 262 + k * 20, 120, fill=_c(PALETTE["wood_dk"]))


def coin_purse(L):
    L.ellipse(80, 150, 320, 340, fill=(120, 60, 80, 255))
    L.polygon([(120, 170), (280, 170), (250, 110), (150, 110)], fill=(140, 74, 96, 255))
    L.line([(150, 110), (200, 80), (250, 110)], fill=_c(PALETTE["gold"]), width=6)
    for k in range(6):
        L.ellipse(110 + k * 30, 230, 130 + k * 30, 250, fill=_c(PALETTE["gold"]))


ITEMS = {"letter": letter, "teacup": teacup, "key": key, "broken_lantern": broken_lantern, "quill": quill_pen,
         "hairpin": hairpin, "river_map": river_map, "coin_purse": coin_purse}


def detail(fn):
    L = Layer(S, S)
    fn(L)
    return shadowed(L.finish(), offset=(4, 8), radius=8, alpha=110)


def make(only=None):
    written = []
    for name, fn in ITEMS.items():
        if only and only not in name:
            continue
        big = detail(fn)
        written.append(save_png(big, os.path.join(IMAGES, "events", name + ".png")))
        small = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
        small.alpha_composite(big.resize((92, 92), Image.LANCZOS), (4, 4))
        written.append(save_png(small, os.path.join(IMAGES, "items", name + ".png")))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
