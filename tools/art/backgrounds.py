"""Story and escape backgrounds (640 x 1136): the lantern street, the tea-house, the study,
the riverside, and the title background."""

import math
import os

import numpy as np
from PIL import Image

from common import (DESIGN_H, DESIGN_W, IMAGES_16_9, PALETTE, Layer, add_glow, composite, from_image, lerp_color,
                    save_png, screen_glow, to_image, vertical_gradient, blur)
from motifs import catenary, lantern, lantern_glows, roof, stars

W, H = DESIGN_W, DESIGN_H


def _flatten(base_arr, layers):
    img = to_image(base_arr).convert("RGBA")
    for lay in layers:
        img = composite(img, lay)
    return img


def street_night():
    rng = np.random.default_rng(101)
    sky = vertical_gradient(W, H, [(0.0, PALETTE["night0"]), (0.30, PALETTE["night1"]), (0.50, PALETTE["dusk"]),
                                   (0.56, (70, 44, 70)), (1.0, (30, 24, 36))])
    stars(sky, rng, 160, H * 0.42)
    screen_glow(sky, 500, 150, 120, (200, 210, 255), 0.25, 2.0)   # moon halo
    img = to_image(sky).convert("RGBA")

    moon = Layer(W, H)
    moon.ellipse(470, 120, 530, 180, fill=(244, 238, 214, 255))
    moon.punch(482, 116, 542, 176)
    img = composite(img, moon.finish())

    horizon = 620
    vx = W / 2  # vanishing point of the street
    houses = Layer(W, H)
    far = lerp_color(PALETTE["night2"], PALETTE["ink"], 0.5) + (255,)
    # distant roofs along the horizon
    x = -20
    while x < W + 20:
        wdt = int(rng.integers(50, 90))
        top = horizon - int(rng.integers(30, 70))
        houses.rect(x, top, x + wdt, horizon + 10, fill=far)
        roof(houses, x + 4, x + wdt - 4, top, 14, far, overhang=6)
        x += wdt - 4
    # two rows of houses in perspective, left and right
    for side in (-1, 1):
        for i in range(5):
            t0 = i / 5.0
            t1 = (i + 1) / 5.0
            # the near edge is at the picture border; far edge towards the vanishing point
            def edge(t):
                return vx + side * (W * 0.58 * (1 - t) ** 1.6 + 40)
            xa, xb = edge(t1 * 0.9), edge(t0 * 0.9)
            ya_top = horizon - 60 - (1 - t1) ** 1.6 * 380
            yb_top = horizon - 60 - (1 - t0) ** 1.6 * 380
            ya_bot = horizon + (1 - t1) ** 1.6 * 200 + 10
            yb_bot = horizon + (1 - t0) ** 1.6 * 200 + 10
            wall = lerp_color(PALETTE["wood_dk"], PALETTE["night1"], 0.35 + 0.1 * (i % 2))
            houses.polygon([(xa, ya_top), (xb, yb_top), (xb, yb_bot), (xa, ya_bot)], fill=wall + (255,))
            # lit lattice windows
            for k in range(2):
                fy0 = ya_top + (ya_bot - ya_top) * (0.35 + 0.25 * k)
                fy1 = fy0 + (ya_bot - ya_top) * 0.14
                gy0 = yb_top + (yb_bot - yb_top) * (0.35 + 0.25 * k)
                gy1 = gy0 + (yb_bot - yb_top) * 0.14
                ma, mb = xa + (xb - xa) * 0.2, xa + (xb - xa) * 0.8
                fa = fy0 + (gy0 - fy0) * 0.2
                fb = fy0 + (gy0 - fy0) * 0.8
                ha = fy1 + (gy1 - fy1) * 0.2
                hb = fy1 + (gy1 - fy1) * 0.8
                warm = (255, 196, 110, 255) if (i + k) % 3 != 1 else (150, 96, 60, 255)
                houses.polygon([(ma, fa), (mb, fb), (mb, hb), (ma, ha)], fill=warm)
                for q in range(1, 4):
                    qx = ma + (mb - ma) * q / 4
                    qa = fa + (fb - fa) * q / 4
                    qb = ha + (hb - ha) * q / 4
                    houses.line([(qx, qa), (qx, qb)], fill=PALETTE["wood_dk"] + (255,), width=1.5)
            # eaves: a dark band over each house front
            houses.polygon([(xa, ya_top - 10), (xb, yb_top - 18), (xb, yb_top + 8), (xa, ya_top + 4)],
                           fill=PALETTE["ink"] + (255,))
    img = composite(img, houses.finish())

    # the stone road: a trapezoid to the vanishing point, with faint slabs
    road = Layer(W, H)
    road.polygon([(vx - 40, horizon + 10), (vx + 40, horizon + 10), (W + 200, H), (-200, H)], fill=(30, 26, 38, 255))
    for j in range(1, 14):
        t = (j / 14.0) ** 1.8
        y = horizon + 10 + t * (H - horizon - 10)
        half = 40 + t * (W / 2 + 200 - 40)
        road.line([(vx - half, y), (vx + half, y)], fill=(48, 40, 54, 220), width=1 + t * 2)
    for j in range(-6, 7):
        road.line([(vx + j * 8, horizon + 10), (vx + j * 110, H)], fill=(44, 38, 52, 160), width=1.5)
    img = composite(img, road.finish())

    # strings of lanterns across the street
    strings = Layer(W, H)
    glows = []
    for row, (y, sag, n, size) in enumerate([(560, 30, 7, 18), (470, 50, 6, 28), (330, 80, 5, 46)]):
        pts = catenary(-10, y, W + 10, y, sag)
        strings.line(pts, fill=(20, 16, 24, 255), width=1.2 + row)
        for k in range(n):
            t = (k + 0.5) / n
            idx = int(t * (len(pts) - 1))
            cx, cy = pts[idx]
            cy += size * 0.9
            lantern(strings, cx, cy, size * 0.9, size * 1.05, cord=size * 0.25)
            glows.append((cx, cy, size * 0.9, size * 1.05))
    arr = from_image(img)
    arr = lantern_glows(arr[:, :, :3].copy(), glows, strength=0.45)
    img = to_image(arr).convert("RGBA")
    img = composite(img, strings.finish())

    # warm light pooled on the road
    arr = from_image(img)[:, :, :3].copy()
    for gx, gy, gw, gh in glows[-5:]:
        screen_glow(arr, gx, 900 + (gy - 330) * 0.5, 170, PALETTE["amber_lo"], 0.28, 2.0)
    return to_image(arr)


def teahouse():
    rng = np.random.default_rng(202)
    base = vertical_gradient(W, H, [(0.0, (58, 36, 30)), (0.6, (96, 62, 44)), (0.62, (120, 100, 60)),
                                    (1.0, (84, 70, 44))])
    img = to_image(base).convert("RGBA")
    lay = Layer(W, H)
    # back wall: lit shoji screens between dark posts
    top, bot = 180, 690
    lay.rect(0, top - 30, W, top, fill=PALETTE["wood_dk"] + (255,))
    for i in range(4):
        x0 = 20 + i * 152
        x1 = x0 + 140
        lay.rect(x0, top, x1, bot, fill=(236, 214, 168, 255))
        for gx in range(1, 4):
            lay.line([(x0 + gx * 35, top), (x0 + gx * 35, bot)], fill=PALETTE["wood"] + (255,), width=2.5)
        for gy in range(1, 8):
            lay.line([(x0, top + gy * 64), (x1, top + gy * 64)], fill=PALETTE["wood"] + (255,), width=2.5)
        lay.rect(x0 - 12, top, x0, bot, fill=PALETTE["wood_dk"] + (255,))
    lay.rect(W - 12, top, W, bot, fill=PALETTE["wood_dk"] + (255,))
    lay.rect(0, bot, W, bot + 24, fill=PALETTE["wood_dk"] + (255,))
    # a shadow of a plum branch on the paper
    branch = (150, 120, 90, 120)
    lay.line([(380, 690), (420, 560), (470, 470), (540, 420)], fill=branch, width=8)
    lay.line([(420, 560), (360, 500)], fill=branch, width=5)
    lay.line([(470, 470), (480, 380)], fill=branch, width=4)
    for bx, by in ((360, 498), (480, 376), (540, 418), (505, 445), (392, 525)):
        lay.ellipse(bx - 9, by - 9, bx + 9, by + 9, fill=branch)
    # tatami floor in perspective
    lay.polygon([(0, bot + 24), (W, bot + 24), (W, H), (0, H)], fill=(122, 110, 68, 255))
    for j in range(1, 6):
        t = (j / 6.0) ** 1.5
        y = bot + 24 + t * (H - bot - 24)
        lay.line([(0, y), (W, y)], fill=(40, 60, 36, 255), width=2 + 3 * t)
    for j in range(-3, 4):
        lay.line([(W / 2 + j * 150, bot + 24), (W / 2 + j * 330, H)], fill=(120, 110, 64, 200), width=1.5)
    # the counter with tea things
    lay.rect(-10, 760, 330, 800, fill=PALETTE["wood"] + (255,), radius=4)
    lay.rect(0, 800, 320, 900, fill=PALETTE["wood_dk"] + (255,))
    lay.ellipse(40, 720, 110, 770, fill=(58, 90, 84, 255))                  # kettle body
    lay.rect(64, 708, 86, 724, fill=PALETTE["ink"] + (255,), radius=3)
    lay.arc(44, 690, 106, 760, 200, 340, fill=PALETTE["ink"] + (255,), width=4)
    lay.line([(108, 742), (132, 728)], fill=(58, 90, 84, 255), width=7)
    for cx in (170, 215, 260):
        lay.polygon([(cx - 16, 744), (cx + 16, 744), (cx + 11, 764), (cx - 11, 764)], fill=(232, 226, 210, 255))
        lay.rect(cx - 16, 742, cx + 16, 747, fill=(92, 140, 110, 255))
    # a low table and cushions in front
    lay.polygon([(330, 880), (600, 880), (640, 930), (300, 930)], fill=PALETTE["wood"] + (255,))
    lay.rect(300, 930, 640, 950, fill=PALETTE["wood_dk"] + (255,))
    lay.ellipse(240, 990, 360, 1030, fill=(150, 48, 44, 255))
    lay.ellipse(540, 990, 660, 1030, fill=(150, 48, 44, 255))
    # noren curtain at the top
    for i in range(5):
        x0 = i * 128 + 2
        lay.rect(x0 + 3, 0, x0 + 121, 130, fill=(34, 44, 84, 255))
        lay.rect(x0, 0, x0 + 124, 12, fill=(28, 34, 64, 255))
    lay.ellipse(W / 2 - 34, 34, W / 2 + 34, 102, fill=(236, 226, 200, 255))
    lay.ellipse(W / 2 - 26, 42, W / 2 + 26, 94, fill=(34, 44, 84, 255))
    lay.rect(W / 2 - 12, 50, W / 2 + 12, 86, fill=(236, 226, 200, 255), radius=10)
    img = composite(img, lay.finish())

    lamps = Layer(W, H)
    items = [(130, 250, 60, 78), (510, 250, 60, 78)]
    for cx, cy, w, h in items:
        lantern(lamps, cx, cy, w, h, body=(228, 150, 70), cord=90)
    arr = from_image(img)[:, :, :3].copy()
    lantern_glows(arr, items, strength=0.5, scale=3.2)
    screen_glow(arr, W / 2, 440, 420, (255, 200, 120), 0.16, 1.6)
    img = composite(to_image(arr).convert("RGBA"), lamps.finish())
    # steam above the cups
    steam = Layer(W, H)
    for cx in (170, 215, 260):
        steam.line([(cx, 740), (cx - 6, 716), (cx + 5, 696), (cx - 3, 672)], fill=(255, 255, 255, 60), width=4)
    img = composite(img, blur(steam.finish(), 2))
    return img.convert("RGB")


def study():
    base = vertical_gradient(W, H, [(0.0, (30, 26, 40)), (0.62, (54, 40, 44)), (0.64, (70, 46, 34)),
                                    (1.0, (44, 30, 26))])
    img = to_image(base).convert("RGBA")
    rng = np.random.default_rng(303)
    lay = Layer(W, H)
    # round moon window on the right
    lay.ellipse(400, 170, 600, 370, fill=(26, 34, 74, 255))
    lay.ellipse(470, 200, 530, 260, fill=(240, 236, 214, 255))
    for k in range(1, 4):
        lay.line([(400, 170 + k * 50), (600, 170 + k * 50)], fill=PALETTE["wood_dk"] + (255,), width=3)
        lay.line([(400 + k * 50, 170), (400 + k * 50, 370)], fill=PALETTE["wood_dk"] + (255,), width=3)
    lay.ellipse(396, 166, 604, 374, outline=PALETTE["wood"] + (255,), width=9)
    # bookshelves on the left
    sx0, sx1 = 20, 360
    lay.rect(sx0 - 10, 110, sx1 + 10, 720, fill=PALETTE["wood_dk"] + (255,))
    colours = [(120, 46, 40), (52, 80, 70), (140, 110, 60), (60, 56, 96), (160, 140, 110), (90, 40, 60)]
    for shelf in range(5):
        y1 = 220 + shelf * 112
        y0 = y1 - 96
        x = sx0
        while x < sx1 - 10:
            bw = int(rng.integers(12, 26))
            bh = int(rng.integers(60, 94))
            col = colours[int(rng.integers(0, len(colours)))]
            if rng.uniform() < 0.12:      # a stack of bound scrolls lying flat
                for s in range(3):
                    lay.rect(x, y1 - 14 * (s + 1), x + 44, y1 - 14 * s - 2, fill=(200, 184, 150, 255), radius=5)
                x += 50
                continue
            lay.rect(x, y1 - bh, x + bw, y1, fill=col + (255,))
            lay.rect(x + 2, y1 - bh + 10, x + bw - 2, y1 - bh + 14, fill=PALETTE["gold"] + (200,))
            x += bw + 1
        lay.rect(sx0 - 10, y1, sx1 + 10, y1 + 12, fill=PALETTE["wood"] + (255,))
    # floor boards
    lay.rect(0, 720, W, H, fill=(72, 48, 34, 255))
    for j in range(1, 9):
        t = (j / 9.0) ** 1.4
        lay.line([(0, 720 + t * 420), (W, 720 + t * 420)], fill=(52, 34, 26, 255), width=2)
    # desk with papers, inkstone and a lamp
    lay.polygon([(150, 800), (620, 800), (660, 860), (110, 860)], fill=PALETTE["wood"] + (255,))
    lay.rect(110, 860, 660, 890, fill=PALETTE["wood_dk"] + (255,))
    lay.rect(140, 890, 170, 1040, fill=PALETTE["wood_dk"] + (255,))
    lay.rect(590, 890, 620, 1040, fill=PALETTE["wood_dk"] + (255,))
    lay.polygon([(240, 812), (360, 806), (372, 846), (236, 852)], fill=(240, 232, 210, 255))
    lay.polygon([(300, 818), (410, 822), (404, 850), (296, 846)], fill=(230, 220, 196, 255))
    for k in range(4):
        lay.line([(312, 826 + k * 6), (392, 828 + k * 6)], fill=(60, 50, 60, 180), width=1.2)
    lay.rect(440, 818, 500, 840, fill=(30, 28, 34, 255), radius=4)
    lay.line([(470, 812), (520, 770)], fill=(200, 184, 150, 255), width=3)     # brush
    lay.rect(540, 740, 580, 808, fill=(236, 214, 168, 255), radius=6)         # paper lamp
    lay.rect(536, 734, 584, 742, fill=PALETTE["ink"] + (255,))
    lay.rect(536, 806, 584, 814, fill=PALETTE["ink"] + (255,))
    # a hanging scroll between shelf and window
    lay.rect(372, 420, 440, 700, fill=(226, 214, 186, 255))
    lay.rect(366, 414, 446, 424, fill=PALETTE["wood_dk"] + (255,))
    lay.rect(366, 696, 446, 706, fill=PALETTE["wood_dk"] + (255,))
    lay.line([(395, 470), (392, 560), (410, 610), (404, 660)], fill=(40, 36, 44, 255), width=5)
    lay.ellipse(398, 450, 418, 470, fill=(190, 58, 42, 255))
    img = composite(img, lay.finish())
    arr = from_image(img)[:, :, :3].copy()
    screen_glow(arr, 560, 774, 260, PALETTE["amber"], 0.42, 2.0)
    screen_glow(arr, 500, 270, 180, (150, 170, 255), 0.18, 2.0)
    # the far corners fall into shadow
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.sqrt(((xx - W * 0.6) / W) ** 2 + ((yy - H * 0.55) / H) ** 2)
    arr *= np.clip(1.15 - d * 0.9, 0.45, 1.0)[:, :, None]
    return to_image(arr)


def riverside():
    rng = np.random.default_rng(404)
    sky = vertical_gradient(W, H, [(0.0, PALETTE["night0"]), (0.35, PALETTE["night1"]), (0.47, (60, 54, 100)),
                                   (0.48, (22, 34, 64)), (1.0, (10, 16, 34))])
    stars(sky, rng, 180, H * 0.4)
    img = to_image(sky).convert("RGBA")
    water_y = 545
    lay = Layer(W, H)
    # far bank: rooftops and a pagoda
    x = -10
    while x < W:
        wdt = int(rng.integers(40, 80))
        top = water_y - int(rng.integers(20, 60))
        lay.rect(x, top, x + wdt, water_y, fill=(20, 22, 44, 255))
        roof(lay, x + 3, x + wdt - 3, top, 10, (20, 22, 44, 255), overhang=5)
        x += wdt - 2
    for lvl in range(4):
        y = water_y - 90 - lvl * 46
        half = 44 - lvl * 8
        lay.rect(150 - half * 0.6, y, 150 + half * 0.6, y + 46, fill=(18, 20, 40, 255))
        roof(lay, 150 - half, 150 + half, y, 12, (18, 20, 40, 255), overhang=8)
    lay.line([(150, water_y - 90 - 3 * 46 - 20), (150, water_y - 90 - 3 * 46 - 60)], fill=(18, 20, 40, 255), width=3)
    # arched stone bridge
    bx0, bx1, by = 300, 640, 520
    lay.chord(bx0, by - 120, bx1 + 80, by + 120, 180, 360, fill=(44, 42, 60, 255))
    lay.punch(bx0 + 40, by - 70, bx1 + 40, by + 160, "chord", 180, 360)
    lay.rect(bx0, by - 124, bx1 + 80, by - 112, fill=(58, 52, 70, 255))
    for k in range(9):
        px = bx0 + 20 + k * 40
        lay.rect(px, by - 150, px + 6, by - 118, fill=(58, 52, 70, 255))
    lay.line([(bx0, by - 146), (bx1 + 80, by - 146)], fill=(58, 52, 70, 255), width=4)
    img = composite(img, lay.finish())

    # water: darker bands and reflections of lanterns
    arr = from_image(img)[:, :, :3].copy()
    band = np.sin(np.linspace(0, 70, H - water_y))[:, None] * 0.02
    arr[water_y:, :, :] += band[:, :, None]
    # near bank with grass and a willow
    fore = Layer(W, H)
    fore.polygon([(0, 930), (230, 900), (420, 940), (640, 920), (640, H), (0, H)], fill=(20, 24, 26, 255))
    fore.polygon([(0, 980), (640, 1000), (640, H), (0, H)], fill=(16, 18, 22, 255))
    for k in range(26):
        gx = float(rng.uniform(0, W))
        fore.line([(gx, 940 + rng.uniform(0, 30)), (gx + rng.uniform(-12, 12), 890 + rng.uniform(0, 30))],
                  fill=(30, 44, 36, 255), width=2)
    fore.polygon([(40, 1000), (60, 640), (80, 600), (96, 640), (100, 1000)], fill=(26, 22, 24, 255))
    for k in range(24):
        ox = 70 + (k - 12) * 14
        top = 560 + abs(k - 12) * 6
        fore.line([(80, 600), (ox, top), (ox + rng.uniform(-10, 10), top + 260 + rng.uniform(0, 160))],
                  fill=(36, 62, 50, 220), width=3)
    # stone lantern on the bank
    fore.rect(500, 900, 540, 990, fill=(46, 44, 54, 255))
    fore.polygon([(480, 900), (560, 900), (540, 880), (500, 880)], fill=(58, 54, 64, 255))
    fore.rect(496, 836, 544, 880, fill=(46, 44, 54, 255))
    fore.rect(508, 846, 532, 870, fill=(255, 200, 110, 255))
    fore.polygon([(478, 836), (562, 836), (530, 806), (510, 806)], fill=(58, 54, 64, 255))
    fore_img = fore.finish()

    floats = Layer(W, H)
    items = []
    for k, (fx, fy, s) in enumerate([(90, 640, 16), (220, 700, 22), (360, 620, 12), (460, 760, 28),
                                     (300, 820, 34), (560, 680, 18), (150, 770, 26)]):
        floats.rect(fx - s * 0.7, fy + s * 0.5, fx + s * 0.7, fy + s * 0.8, fill=(40, 30, 26, 255))
        floats.rect(fx - s * 0.5, fy - s * 0.6, fx + s * 0.5, fy + s * 0.55, fill=(255, 196, 120, 255))
        floats.line([(fx, fy - s * 0.6), (fx, fy + s * 0.55)], fill=(200, 120, 60, 200), width=1.2)
        items.append((fx, fy, s, s))
    for fx, fy, s, _ in items:
        screen_glow(arr, fx, fy, s * 3.0, PALETTE["amber"], 0.45, 2.2)
        for r in range(1, 7):   # broken reflection streaks below each lantern
            ry = fy + s + r * 9
            if ry < H:
                x0, x1 = int(fx - s * (0.8 - r * 0.07)), int(fx + s * (0.8 - r * 0.07))
                arr[int(ry):int(ry) + 2, max(0, x0):min(W, x1), :] += np.array([0.5, 0.32, 0.12]) * (1 - r / 7)
    screen_glow(arr, 520, 850, 120, PALETTE["amber"], 0.35, 2.0)
    img = to_image(arr).convert("RGBA")
    img = composite(img, floats.finish())
    img = composite(img, fore_img)
    return img.convert("RGB")


def title_bg():
    rng = np.random.default_rng(505)
    sky = vertical_gradient(W, H, [(0.0, (8, 10, 28)), (0.45, (28, 30, 76)), (0.75, (82, 52, 96)),
                                   (1.0, (150, 80, 70))])
    stars(sky, rng, 220, H * 0.6, bright=0.9)
    img = to_image(sky).convert("RGBA")
    # town skyline at the bottom
    town = Layer(W, H)
    x = -10
    while x < W + 10:
        wdt = int(rng.integers(46, 96))
        top = 960 - int(rng.integers(10, 90))
        town.rect(x, top, x + wdt, H, fill=(14, 12, 26, 255))
        roof(town, x + 4, x + wdt - 4, top, 16, (14, 12, 26, 255), overhang=7)
        for k in range(int(rng.integers(0, 3))):
            wx = x + 10 + k * 20
            town.rect(wx, top + 30, wx + 10, top + 44, fill=(255, 190, 100, 255))
        x += wdt - 3
    # sky lanterns rising from the town, smaller as they go up
    rising = Layer(W, H)
    items = []
    for k in range(34):
        fy = float(rng.uniform(120, 900))
        s = 6 + (fy / 900.0) ** 1.6 * 26
        fx = float(rng.uniform(20, W - 20))
        rising.polygon([(fx - s * 0.55, fy - s * 0.7), (fx + s * 0.55, fy - s * 0.7), (fx + s * 0.42, fy + s * 0.6),
                        (fx - s * 0.42, fy + s * 0.6)], fill=(255, 186, 100, 255))
        rising.rect(fx - s * 0.44, fy + s * 0.5, fx + s * 0.44, fy + s * 0.64, fill=(150, 70, 40, 255))
        items.append((fx, fy, s, s))
    arr = from_image(img)[:, :, :3].copy()
    for fx, fy, s, _ in items:
        screen_glow(arr, fx, fy, s * 2.6, PALETTE["amber"], 0.5, 2.2)
    screen_glow(arr, W / 2, 1000, 500, (255, 140, 80), 0.25, 1.5)
    img = to_image(arr).convert("RGBA")
    img = composite(img, rising.finish())
    img = composite(img, town.finish())
    return img.convert("RGB")


BACKGROUNDS = {
    "bg/street_night.png": street_night,
    "bg/teahouse.png": teahouse,
    "bg/study.png": study,
    "bg/riverside.png": riverside,
    "bg/title_bg.png": title_bg,
}


def make(only=None):
    written = []
    for name, fn in BACKGROUNDS.items():
        if only and only not in name:
            continue
        img = fn()
        written.append(save_png(img, os.path.join(IMAGES_16_9, name)))
        if name == "bg/title_bg.png":
            written.append(save_png(img, os.path.join(IMAGES_16_9, "parts/title/title_bg.png")))
    return written


if __name__ == "__main__":
    import sys
    for p in make(sys.argv[1] if len(sys.argv) > 1 else None):
        print(p)
