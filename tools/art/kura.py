"""Chapter 2's escape: 菊屋's storehouse (kura), four views ("bg/escape_kura_NAME.png"), the
puzzles' close-ups ("events/"), the pages of the memo, the items found there, and the exchange
screen's translated words. The close-ups are 560 x 560 and their parts sit where the escape
scene builds each puzzle's controls (keys, slots, buttons), so what is drawn is what is touched."""

import math
import os

from PIL import Image

from common import (IMAGES, CONTENT, PALETTE, SERIF_BOLD, SANS_BOLD, Layer, composite, draw_text_centered, fit_font,
                    font, save_png)
import interface
import rooms

_c = rooms._c
CU = 560
LANG_DIRS = {"ja": os.path.join(IMAGES), "hant": os.path.join(CONTENT, "lang", "zh-Hant", "images"),
             "hans": os.path.join(CONTENT, "lang", "zh-Hans", "images")}


def _plaster(img, y0=26, y1=568):
    lay = Layer(rooms.W, rooms.H)
    for k in range(0, rooms.W, 160):
        lay.line([(k, y0), (k, y1)], fill=(210, 200, 180, 40), width=2)
    return composite(img, lay.finish())


# --- the four views

def kura_door():
    img = _plaster(rooms._room((150, 140, 124), (96, 74, 50)))
    lay = Layer(rooms.W, rooms.H)
    lay.rect(150, 90, 490, 588, fill=(58, 50, 44, 255))                       # the heavy door
    lay.rect(150, 90, 490, 588, outline=_c(PALETTE["ink"]), width=10)
    for gy in (180, 300, 420, 540):
        lay.rect(150, gy, 490, gy + 14, fill=(34, 30, 28, 255))
    lay.rect(380, 300, 460, 400, fill=_c(PALETTE["gold"]), radius=6)          # the button lock's box
    for r in range(4):
        for col in range(2):
            lay.rect(392 + col * 34, 310 + r * 22, 416 + col * 34, 326 + r * 22, fill=(30, 28, 36, 255), radius=3)
    img = composite(img, lay.finish())
    return rooms._lamp(img, 80, 140).convert("RGB")


def kura_piano():
    img = _plaster(rooms._room((140, 128, 112), (92, 70, 48)))
    lay = Layer(rooms.W, rooms.H)
    lay.rect(110, 300, 530, 600, fill=_c(PALETTE["wood_dk"]), radius=6)      # an old upright piano
    lay.rect(130, 420, 510, 470, fill=(240, 234, 220, 255))
    for k in range(1, 12):
        lay.line([(130 + k * 32, 420), (130 + k * 32, 470)], fill=(80, 70, 60, 255), width=2)
    lay.rect(250, 110, 410, 240, fill=_c(PALETTE["paper"]))                   # the score on the wall
    for k in range(5):
        lay.line([(262, 140 + k * 16), (398, 140 + k * 16)], fill=_c(PALETTE["ink"], 200), width=2)
    img = composite(img, lay.finish())
    return rooms._lamp(img, 560, 150).convert("RGB")


def kura_wall():
    img = rooms._room((120, 96, 84), (92, 70, 48))
    lay = Layer(rooms.W, rooms.H)
    for row in range(12):                                                    # a brick wall
        y = 60 + row * 42
        shift = 0 if row % 2 else 40
        for k in range(-1, 8):
            x = shift + k * 80
            if row == 6 and k == 4:
                lay.rect(x + 4, y + 4, x + 76, y + 38, fill=(24, 16, 14, 255))  # a gap
                continue
            lay.rect(x + 4, y + 4, x + 76, y + 38, fill=(150, 70, 52, 255), radius=3)
    lay.rect(60, 460, 220, 560, fill=_c(PALETTE["wood"]), radius=4)          # a ledger on a stand
    lay.rect(76, 470, 204, 540, fill=_c(PALETTE["paper"]))
    img = composite(img, lay.finish())
    return img.convert("RGB")


def kura_window():
    img = _plaster(rooms._room((146, 134, 118), (94, 72, 50)))
    lay = Layer(rooms.W, rooms.H)
    lay.rect(190, 100, 450, 300, fill=(40, 60, 96, 255))                      # a barred window
    for gx in range(210, 450, 40):
        lay.rect(gx, 100, gx + 8, 300, fill=_c(PALETTE["ink"]))
    lay.rect(180, 90, 460, 310, outline=_c(PALETTE["wood_dk"]), width=12)
    lay.rect(120, 400, 520, 590, fill=_c(PALETTE["wood"]), radius=6)          # a chest with four plates
    for k in range(4):
        cx = 170 + k * 100
        lay.ellipse(cx - 38, 450, cx + 38, 526, fill=_c(PALETTE["gold"]))
        lay.ellipse(cx - 26, 462, cx + 26, 514, fill=_c(PALETTE["wood_dk"]))
    img = composite(img, lay.finish())
    return rooms._lamp(img, 80, 150).convert("RGB")


BACKGROUNDS = {"escape_kura_door": kura_door, "escape_kura_piano": kura_piano, "escape_kura_wall": kura_wall,
               "escape_kura_window": kura_window}


# --- the close-ups (y grows downwards here; the scene's coordinates grow upwards from 560)

def _up(y):
    return CU - y


def piano_closeup(L):
    L.rect(0, 200, 560, 560, fill=_c(PALETTE["wood_dk"]))
    for k in range(6):                                                       # white keys, centred at 45 + 79k
        x = 45 + 79 * k
        L.rect(x - 37, _up(260), x + 37, _up(0), fill=(244, 238, 224, 255), radius=6)
    for x in (96, 232, 318, 404):                                            # black keys, centred at 240
        L.rect(x - 22, _up(315), x + 22, _up(165), fill=(28, 24, 24, 255), radius=4)
    L.rect(0, 200, 560, 230, fill=_c(PALETTE["wood"]))


def wall_closeup(L):
    holes = {(0, 3), (1, 1), (1, 0), (2, 3), (2, 2), (3, 2), (3, 0)}
    L.rect(0, 0, 560, 560, fill=(70, 40, 32, 255))
    for col in range(4):
        for row in range(4):
            x0, y1 = 16 + col * 112, _up(75 + row * 80.5)
            box = (x0 + 3, y1 - 80.5 + 3, x0 + 109, y1 - 3)
            L.rect(*box, fill=(20, 14, 12, 255) if (col, row) in holes else (156, 74, 54, 255), radius=4)


def brick_slot(L):
    L.rect(0, 0, 106, 74, fill=(196, 110, 70, 255), radius=5)
    L.rect(8, 8, 98, 30, fill=(220, 140, 96, 255), radius=4)


def ledger_closeup(L):
    L.rect(60, 40, 500, 500, fill=_c(PALETTE["paper"]), radius=6)
    for k in range(10):
        L.line([(90, 80 + k * 40), (470, 80 + k * 40)], fill=(150, 140, 120, 255), width=2)


# The keypad: four places at the top, twelve keys below (the dial's Pos and ButtonRect).
KEYPAD_POS = [(128 + 80 * k, 420) for k in range(4)]
KEYPAD_KEYS = [("1", 0, 0), ("2", 1, 0), ("3", 2, 0), ("4", 0, 1), ("5", 1, 1), ("6", 2, 1), ("7", 0, 2),
               ("8", 1, 2), ("9", 2, 2), ("0", 1, 3)]


def keypad_rect(col, row):
    return 115 + col * 115, 310 - row * 86, 100, 74   # x, y (bottom-left, upwards), width, height


def keypad_closeup(L):
    L.rect(80, 20, 480, 540, fill=(58, 54, 62, 255), radius=16)
    L.rect(110, _up(514), 450, _up(406), fill=(20, 18, 24, 255), radius=8)
    for label, col, row in KEYPAD_KEYS:
        x, y, w, h = keypad_rect(col, row)
        L.rect(x, _up(y + h), x + w, _up(y), fill=_c(PALETTE["gold"]), radius=10)


def keypad_labels(img):
    f = font(SERIF_BOLD, 40)
    for label, col, row in KEYPAD_KEYS:
        x, y, w, h = keypad_rect(col, row)
        draw_text_centered(img, x + w / 2, _up(y + h / 2), label, f, _c(PALETTE["ink"]))
    return img


def lock_closeup(L):
    L.rect(100, 60, 420, 540, fill=_c(PALETTE["gold"]), radius=18)
    L.rect(118, 80, 402, 520, fill=(120, 92, 50, 255), radius=12)
    for col, x in enumerate((131, 258)):
        for y in (285, 205, 125, 45):
            L.rect(x - 4, _up(y + 74), x + 104, _up(y - 4), fill=(60, 44, 24, 255), radius=10)
    L.rect(249, _up(479), 389, _up(415), fill=_c(PALETTE["jade"]), radius=14)   # the unlock knob
    L.ellipse(300, _up(464), 338, _up(430), fill=_c(PALETTE["paper"]))


def plate_closeup(L):
    L.rect(0, 0, 560, 560, fill=_c(PALETTE["wood"]))
    L.ellipse(60, 60, 500, 500, fill=_c(PALETTE["gold"]))
    L.ellipse(80, 80, 480, 480, fill=_c(PALETTE["wood_dk"]))
    L.polygon([(280, 18), (262, 52), (298, 52)], fill=_c(PALETTE["vermilion"]))   # the crest mark above


# The four plates' rings and the angles (clockwise) that bring each arrow up to the crest.
PLATE_TARGETS = [108, 216, 72, 288]


def plate_ring(target):
    size = 380
    L = Layer(size, size)
    L.ellipse(0, 0, size, size, fill=(232, 206, 150, 255))
    L.ellipse(40, 40, size - 40, size - 40, fill=(74, 52, 40, 255))
    # The arrow drawn turned back by the target, so turning the ring clockwise by it points it up.
    a = math.radians(-target)
    cx = cy = size / 2
    tip = (cx + math.sin(a) * 180, cy - math.cos(a) * 180)
    left = (cx + math.sin(a - 0.22) * 120, cy - math.cos(a - 0.22) * 120)
    right = (cx + math.sin(a + 0.22) * 120, cy - math.cos(a + 0.22) * 120)
    L.polygon([tip, left, right], fill=_c(PALETTE["vermilion"]))
    for k in range(10):
        b = math.radians(k * 36)
        L.ellipse(cx + math.sin(b) * 160 - 5, cy - math.cos(b) * 160 - 5, cx + math.sin(b) * 160 + 5,
                  cy - math.cos(b) * 160 + 5, fill=_c(PALETTE["ink"]))
    return L.finish()


def window_closeup(L):
    L.rect(0, 0, 560, 560, fill=(34, 50, 84, 255))
    L.ellipse(190, 120, 370, 300, fill=(236, 206, 176, 255))                  # お菊 behind the bars
    L.rect(160, 300, 400, 560, fill=_c(PALETTE["jade"]))
    L.pieslice(180, 100, 380, 260, 180, 360, fill=(30, 26, 30, 255))
    for gx in range(40, 560, 80):
        L.rect(gx, 0, gx + 16, 560, fill=_c(PALETTE["ink"]))


def score_page():
    """The score on the piano's wall: the keyboard drawn small, each key marked with the places
    in the tune where it is played (white keys 0 to 5 from the left, the black ones above)."""
    img = Image.new("RGBA", (400, 400), (0, 0, 0, 0))
    L = Layer(400, 400)
    L.rect(10, 10, 390, 390, fill=_c(PALETTE["paper"]), radius=8)
    for k in range(5):
        L.line([(30, 40 + k * 12), (370, 40 + k * 12)], fill=_c(PALETTE["ink"], 160), width=2)
    scale = 340 / 480
    for k in range(6):
        x = 30 + (45 + 79 * k - 37) * scale
        L.rect(x, 150, x + 74 * scale, 370, fill=(250, 246, 236, 255), outline=_c(PALETTE["ink"]), width=2)
    for x in (96, 232, 318, 404):
        cx = 30 + x * scale
        L.rect(cx - 16, 150, cx + 16, 250, fill=_c(PALETTE["ink"]))
    img = composite(img, L.finish())
    f = font(SERIF_BOLD, 26)
    places = {}
    for order, key in enumerate((1, 6, 5, 5, 4, 4, 8), start=1):
        places.setdefault(key, []).append(str(order))
    for key, orders in places.items():
        if key < 6:
            cx, cy, col = 30 + (45 + 79 * key) * scale, 320, PALETTE["vermilion"]
        else:
            cx, cy, col = 30 + (96, 232, 318, 404)[key - 6] * scale, 200, PALETTE["gold"]
        for n, text in enumerate(orders):
            draw_text_centered(img, cx, cy - 30 * (len(orders) - 1) / 2 + 30 * n, text, f, _c(col))
    draw_text_centered(img, 200, 110, "♪", font(SANS_BOLD, 40), _c(PALETTE["ink"]))
    return img


def score_closeup(L):
    L.rect(0, 0, 560, 560, fill=(140, 128, 112, 255))
    L.rect(70, 70, 490, 490, fill=_c(PALETTE["wood_dk"]), radius=6)


def box_picture(opened):
    L = Layer(130, 100)
    L.rect(4, 30, 126, 98, fill=(70, 72, 80, 255), radius=6)
    if opened:
        L.rect(4, 4, 126, 30, fill=(40, 40, 46, 255), radius=6)
        L.rect(14, 38, 116, 88, fill=(20, 18, 22, 255), radius=4)
    else:
        L.rect(2, 20, 128, 40, fill=(96, 98, 108, 255), radius=6)
        for k in range(3):
            L.rect(34 + k * 24, 56, 52 + k * 24, 74, fill=_c(PALETTE["gold"]), radius=3)
    return L.finish()


# The chapter's title cards: its number, and the escape's call in the other languages.
AVANT = {"ja": ("第二章", None), "hant": ("第二章", "解開謎題"), "hans": ("第二章", "解开谜题")}


def code_page():
    """The paper from the chest: the four plates' numbers in the order of the crests."""
    img = Image.new("RGBA", (400, 400), (0, 0, 0, 0))
    L = Layer(400, 400)
    L.rect(20, 40, 380, 360, fill=_c(PALETTE["paper"]), radius=8)
    L.polygon([(200, 70), (186, 96), (214, 96)], fill=_c(PALETTE["vermilion"]))
    img = composite(img, L.finish())
    draw_text_centered(img, 200, 210, "0 7 2 5", font(SERIF_BOLD, 84), _c(PALETTE["ink"]))
    return img


def pattern_page():
    """The drawing in the keypad's box: eight rounds, the black ones to press."""
    img = Image.new("RGBA", (400, 400), (0, 0, 0, 0))
    L = Layer(400, 400)
    L.rect(40, 10, 360, 390, fill=_c(PALETTE["paper"]), radius=8)
    black = (True, True, False, True, True, False, False, True)   # left column top down, then right
    for i, on in enumerate(black):
        cx, cy = (140 if i < 4 else 260), 70 + (i % 4) * 86
        L.ellipse(cx - 32, cy - 32, cx + 32, cy + 32, fill=_c(PALETTE["ink"]) if on else None,
                  outline=_c(PALETTE["ink"]), width=5)
    return composite(img, L.finish())


def charm(L):
    L.rect(130, 80, 270, 320, fill=_c(PALETTE["vermilion"]), radius=14)
    L.rect(150, 110, 250, 290, outline=_c(PALETTE["gold"]), width=6, radius=8)
    L.line([(200, 20), (200, 80)], fill=_c(PALETTE["gold"]), width=8)


def brick(L):
    L.rect(60, 130, 340, 270, fill=(186, 98, 66, 255), radius=10)
    L.rect(80, 150, 320, 190, fill=(214, 132, 92, 255), radius=6)


def towel(L):
    L.rect(70, 120, 330, 280, fill=(226, 232, 240, 255), radius=8)
    for k in range(5):
        L.line([(90 + k * 55, 130), (90 + k * 55, 270)], fill=(70, 100, 160, 255), width=10)


ITEMS = {"charm": charm, "brick": brick, "towel": towel}

# The exchange screen's words: the other side's heading, the panel's title, the request tag.
EXCHANGE_WORDS = {
    "ja": ("お菊さんの持ち物", "交換するものを選んでね", "ほしい！"),
    "hant": ("阿菊姐的東西", "選一樣要交換的東西吧", "想要！"),
    "hans": ("阿菊姐的东西", "选一样要交换的东西吧", "想要！"),
}


def _lettering(w, h, text, size, fill, back=None):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if back:
        L = Layer(w, h)
        L.rect(2, 2, w - 2, h - 2, fill=_c(back), radius=12)
        L.rect(4, 4, w - 4, h - 4, outline=_c(PALETTE["gold"]), width=2.5, radius=11)
        img = L.finish()
    draw_text_centered(img, w / 2, h / 2, text, fit_font(SERIF_BOLD, text, w - 24, size), _c(fill),
                       stroke=2, stroke_fill=_c(PALETTE["ink"]))
    return img


def exchange_panel():
    L = Layer(600, 560)
    L.rect(0, 0, 600, 560, fill=(28, 24, 40, 255), radius=20)
    L.rect(4, 4, 596, 556, outline=_c(PALETTE["gold"]), width=3, radius=18)
    L.rect(30, 150, 570, 290, fill=(14, 12, 22, 255), radius=10)
    return L.finish()


def request_frame():
    L = Layer(112, 112)
    L.rect(4, 4, 108, 108, outline=_c(PALETTE["vermilion"]), width=6, radius=12)
    return L.finish()


def request_arrow():
    L = Layer(48, 40)
    L.polygon([(4, 0), (44, 0), (24, 38)], fill=_c(PALETTE["vermilion"]))
    return L.finish()


def exchange_button():
    """Two arrows passing each other: the same in every language."""
    L = Layer(200, 80)
    L.rect(2, 2, 198, 78, fill=_c(PALETTE["vermilion"]), radius=14)
    L.rect(5, 5, 195, 75, outline=_c(PALETTE["gold"]), width=3, radius=12)
    L.rect(60, 24, 130, 34, fill=_c(PALETTE["paper"]))
    L.polygon([(130, 16), (150, 29), (130, 42)], fill=_c(PALETTE["paper"]))
    L.rect(70, 46, 140, 56, fill=_c(PALETTE["paper"]))
    L.polygon([(70, 38), (50, 51), (70, 64)], fill=_c(PALETTE["paper"]))
    return L.finish()


def cancel_button():
    L = Layer(200, 80)
    L.rect(2, 2, 198, 78, fill=(60, 56, 80, 255), radius=14)
    L.rect(5, 5, 195, 75, outline=_c(PALETTE["gold"]), width=3, radius=12)
    L.line([(80, 20), (120, 60)], fill=_c(PALETTE["paper"]), width=9)
    L.line([(120, 20), (80, 60)], fill=_c(PALETTE["paper"]), width=9)
    return L.finish()


def count_plate():
    """The header's countdown: a clock and a plate under the two digits the scene puts at 219 and
    253; the rest is clear, so the chapter's title beside it stays readable."""
    w, h = 360, 80
    L = Layer(w, h)
    L.rect(196, 12, 290, 68, fill=(12, 14, 30, 235), radius=10)
    L.rect(198, 14, 288, 66, outline=_c(PALETTE["gold"]), width=2, radius=9)
    L.ellipse(156, 22, 192, 58, fill=_c(PALETTE["paper"]), outline=_c(PALETTE["gold"]), width=3)
    L.line([(174, 40), (174, 28)], fill=_c(PALETTE["ink"]), width=3)
    L.line([(174, 40), (184, 44)], fill=_c(PALETTE["ink"]), width=3)
    return L.finish()


def make(only=None):
    del only
    written = []
    for name, fn in BACKGROUNDS.items():
        written.append(save_png(fn(), os.path.join(IMAGES, "16-9", "bg", name + ".png")))
    ev = os.path.join(IMAGES, "events")
    for name, draw in (("kura_piano_closeup", piano_closeup), ("kura_wall_closeup", wall_closeup),
                       ("kura_ledger_closeup", ledger_closeup), ("kura_lock_closeup", lock_closeup),
                       ("kura_plate_closeup", plate_closeup), ("kura_window_closeup", window_closeup)):
        written.append(save_png(rooms._closeup(draw), os.path.join(ev, name + ".png")))
    written.append(save_png(keypad_labels(rooms._closeup(keypad_closeup)), os.path.join(ev, "kura_keypad_closeup.png")))
    page = score_page().resize((420, 420), Image.LANCZOS)
    base = rooms._closeup(score_closeup)
    base.alpha_composite(page, (70, 70))
    written.append(save_png(base, os.path.join(ev, "kura_score_closeup.png")))
    written.append(save_png(box_picture(False), os.path.join(ev, "kura_box.png")))
    written.append(save_png(box_picture(True), os.path.join(ev, "kura_box_open.png")))
    for lang, (first, second) in AVANT.items():
        d = os.path.join(IMAGES, "parts", "avant") if lang == "ja" else LANG_DIRS[lang]
        written.append(save_png(interface.avant_card(first), os.path.join(d, "avant02_1.png")))
        if second:
            written.append(save_png(interface.avant_card(second, "探索", accent=PALETTE["jade"]),
                                    os.path.join(d, "avant02_2.png")))
    slot = Layer(106, 74)
    brick_slot(slot)
    written.append(save_png(slot.finish(), os.path.join(ev, "kura_brick_slot.png")))
    for k, target in enumerate(PLATE_TARGETS):
        written.append(save_png(plate_ring(target), os.path.join(ev, "kura_ring%d.png" % (k + 1))))
    for name, fn in (("kura_score", score_page), ("kura_code", code_page), ("kura_pattern", pattern_page)):
        page = fn()
        written.append(save_png(page, os.path.join(ev, name + ".png")))
        written.append(save_png(page.resize((100, 100), Image.LANCZOS), os.path.join(IMAGES, "items", name + ".png")))
    for name, draw in ITEMS.items():
        big = Layer(400, 400)
        draw(big)
        img = big.finish()
        written.append(save_png(img, os.path.join(ev, "kura_" + name + ".png")))
        written.append(save_png(img.resize((100, 100), Image.LANCZOS), os.path.join(IMAGES, "items", "kura_" + name + ".png")))
    g = os.path.join(IMAGES, "parts", "game")
    written.append(save_png(exchange_panel(), os.path.join(g, "game_exchange_panel.png")))
    written.append(save_png(request_frame(), os.path.join(g, "game_exchange_frame.png")))
    written.append(save_png(request_arrow(), os.path.join(g, "game_exchange_arrow.png")))
    written.append(save_png(exchange_button(), os.path.join(g, "game_exchange_ok.png")))
    written.append(save_png(count_plate(), os.path.join(g, "game_count_bg.png")))
    written.append(save_png(cancel_button(), os.path.join(g, "game_exchange_cancel.png")))
    for lang, (other, display, request) in EXCHANGE_WORDS.items():
        d = os.path.join(LANG_DIRS[lang], "parts", "game")
        written.append(save_png(_lettering(360, 64, other, 34, PALETTE["paper"]), os.path.join(d, "game_exchange_other.png")))
        written.append(save_png(_lettering(520, 60, display, 32, PALETTE["gold"]), os.path.join(d, "game_exchange_display.png")))
        written.append(save_png(_lettering(150, 52, request, 28, PALETTE["paper"], back=PALETTE["vermilion"]),
                                os.path.join(d, "game_exchange_request.png")))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
