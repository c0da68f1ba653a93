"""Interface pictures: message window, name plate, buttons, panels, dialog frames, hearts, tabs,
arrows, title pictures, chapter cards, banners, emotion bubbles and the evidence card.

Every picture returned by PICTURES is saved under content/images/ by its name; the sprite
sheets (sheets.py) pack the ones that the game asks for as sprite frames.
"""

import math
import os

from PIL import Image, ImageDraw

from common import (IMAGES, PALETTE, SANS_BOLD, SERIF_BOLD, Layer, blur, composite, draw_text_centered, fit_font,
                    font, lerp_color, save_jpg, save_png, shadowed, star_points)
from motifs import lantern, quill

INK = PALETTE["ink"]
GOLD = PALETTE["gold"]
PAPER = PALETTE["paper"]
LACQUER = (30, 34, 62)
LACQUER_HI = (52, 58, 96)
CREAM = (250, 240, 216)


def _c(col, a=255):
    return tuple(col[:3]) + (a,)


# ---- building blocks -------------------------------------------------------------------------

def panel(w, h, fill=LACQUER, border=GOLD, radius=18, inner=True, alpha=235, border_w=3):
    L = Layer(w, h)
    L.rect(1, 1, w - 1, h - 1, fill=_c(fill, alpha), radius=radius)
    L.rect(2, 2, w - 2, h - 2, outline=_c(border), width=border_w, radius=radius - 1)
    if inner:
        L.rect(9, 9, w - 9, h - 9, outline=_c(border, 110), width=1.2, radius=max(2, radius - 7))
    # a lighter band at the top like light on lacquer
    L.rect(6, 5, w - 6, min(h * 0.45, 5 + h * 0.3), fill=_c((255, 255, 255), 14), radius=radius - 4)
    return L.finish()


def button(w, h, label=None, fill=PALETTE["vermilion"], text=CREAM, border=GOLD, size=None, pressed=False,
           radius=None):
    radius = radius if radius is not None else min(h / 2 - 2, 22)
    L = Layer(w, h)
    body = lerp_color(fill, (0, 0, 0), 0.25) if pressed else fill
    L.rect(1, 3, w - 1, h - 1, fill=_c(lerp_color(body, (0, 0, 0), 0.45)), radius=radius)   # lower lip
    L.rect(1, 1, w - 1, h - 4, fill=_c(body), radius=radius)
    L.rect(5, 4, w - 5, (h - 4) * 0.5, fill=_c((255, 255, 255), 34 if not pressed else 14), radius=radius - 3)
    L.rect(2, 2, w - 2, h - 4, outline=_c(border), width=2.5, radius=radius - 1)
    img = L.finish()
    if label:
        f = fit_font(SANS_BOLD, label, w - 24, size or int(h * 0.42))
        draw_text_centered(img, w / 2, (h - 4) / 2 + (1 if pressed else 0), label, f, _c(text), stroke=2,
                           stroke_fill=_c(lerp_color(body, (0, 0, 0), 0.5)))
    return img


def banner(w, h, text, fill=PALETTE["vermilion"], text_col=CREAM, serif=True):
    L = Layer(w, h)
    notch = h * 0.35
    L.polygon([(0, 0), (w, 0), (w - notch, h / 2), (w, h), (0, h), (notch, h / 2)], fill=_c(fill))
    L.polygon([(6, 5), (w - 6, 5), (w - notch - 4, h / 2), (w - 6, h - 5), (6, h - 5), (notch + 4, h / 2)],
              fill=None, outline=_c(GOLD), width=2)
    img = L.finish()
    f = fit_font(SERIF_BOLD if serif else SANS_BOLD, text, w - notch * 2 - 30, int(h * 0.55))
    draw_text_centered(img, w / 2, h / 2, text, f, _c(text_col), stroke=2, stroke_fill=_c(INK))
    return img


def lettering(w, h, text, size, col=CREAM, stroke_col=INK, serif=True, glow=None):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    f = fit_font(SERIF_BOLD if serif else SANS_BOLD, text, w - 16, size)
    if glow:
        g = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw_text_centered(g, w / 2, h / 2, text, f, _c(glow, 200), stroke=6, stroke_fill=_c(glow, 200))
        img = Image.alpha_composite(img, blur(g, 6))
    draw_text_centered(img, w / 2, h / 2, text, f, _c(col), stroke=3, stroke_fill=_c(stroke_col))
    return img


# ---- message window, name plate, cursor, choices ----------------------------------------------

def msg_window():
    w, h = 640, 250
    L = Layer(w, h)
    # All but opaque: at lower alphas the figures' sashes and sleeves showed through the text
    # as bands behind the first line.
    L.rect(8, 14, w - 8, h - 6, fill=(16, 18, 36, 250), radius=16)
    L.rect(10, 16, w - 10, h - 8, outline=_c(GOLD, 230), width=2.5, radius=15)
    L.rect(18, 24, w - 18, h - 16, outline=_c(GOLD, 90), width=1.2, radius=10)
    # corner knots
    for x, y in ((22, 28), (w - 22, 28), (22, h - 20), (w - 22, h - 20)):
        L.ellipse(x - 5, y - 5, x + 5, y + 5, fill=_c(GOLD))
    img = L.finish()
    # faint lantern light leaking in at the top edge
    glow = Layer(w, h)
    glow.rect(80, 16, w - 80, 22, fill=(255, 190, 110, 60), radius=3)
    return composite(img, blur(glow.finish(), 4))


def msg_nameplate():
    # Drawn in light greys: the game tints it with the speaker's colour.
    w, h = 240, 56
    L = Layer(w, h)
    L.polygon([(10, 0), (w - 24, 0), (w, h / 2), (w - 24, h), (10, h), (0, h / 2)], fill=(236, 236, 236, 255))
    L.polygon([(14, 5), (w - 26, 5), (w - 8, h / 2), (w - 26, h - 5), (14, h - 5), (6, h / 2)], fill=None,
              outline=(255, 255, 255, 255), width=2)
    L.rect(16, h - 14, w - 40, h - 8, fill=(200, 200, 200, 255), radius=2)
    return L.finish()


def msg_next():
    w = h = 36
    L = Layer(w, h)
    quill(L, 8, 32, 30, 4, 5, (250, 244, 226, 255), (190, 150, 100, 255))
    L.ellipse(4, 28, 12, 36, fill=_c(PALETTE["amber"]))
    return L.finish()


def msg_select():
    return panel(520, 86, fill=(24, 28, 54), border=GOLD, radius=20, alpha=225)


def padlock(size=52, col=GOLD):
    L = Layer(size, size)
    s = size
    L.arc(s * 0.26, s * 0.08, s * 0.74, s * 0.62, 180, 360, fill=_c(lerp_color(col, INK, 0.2)), width=s * 0.09)
    L.rect(s * 0.26, s * 0.34, s * 0.30, s * 0.5, fill=_c(lerp_color(col, INK, 0.2)))
    L.rect(s * 0.70, s * 0.34, s * 0.74, s * 0.5, fill=_c(lerp_color(col, INK, 0.2)))
    L.rect(s * 0.16, s * 0.42, s * 0.84, s * 0.94, fill=_c(col), radius=s * 0.08)
    L.ellipse(s * 0.44, s * 0.56, s * 0.56, s * 0.68, fill=_c(INK))
    L.rect(s * 0.475, s * 0.64, s * 0.525, s * 0.80, fill=_c(INK))
    return L.finish()


def heart(full=True, size=48):
    L = Layer(size, size)
    s = size
    col = (226, 64, 84) if full else (70, 64, 80)
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((s / 2 + x * s / 36, s * 0.52 + y * s / 36))
    L.polygon(pts, fill=_c(col), outline=_c((255, 240, 220) if full else (140, 130, 150)), width=2)
    if full:
        L.ellipse(s * 0.24, s * 0.26, s * 0.40, s * 0.40, fill=(255, 255, 255, 170))
    return L.finish()


def tab(enabled):
    w, h = 112, 62
    L = Layer(w, h)
    fill = PALETTE["vermilion"] if enabled else (70, 66, 86)
    L.rect(2, 2, w - 2, h + 20, fill=_c(fill), radius=14)
    L.rect(4, 4, w - 4, h + 20, outline=_c(GOLD if enabled else (130, 126, 140)), width=2, radius=12)
    return L.finish()


def header_bar():
    w, h = 640, 96
    L = Layer(w, h)
    L.rect(0, 0, w, h - 10, fill=_c(LACQUER, 235))
    L.rect(0, h - 12, w, h - 8, fill=_c(GOLD))
    for k in range(16):
        x = 20 + k * 40
        L.ellipse(x - 3, h - 6, x + 3, h, fill=_c(GOLD, 200))
    return L.finish()


def icon_button(kind, size=72):
    """Round lacquer buttons with a pictogram."""
    L = Layer(size, size)
    s = size
    L.ellipse(2, 4, s - 2, s - 1, fill=_c(lerp_color(LACQUER, (0, 0, 0), 0.5)))
    L.ellipse(2, 2, s - 2, s - 4, fill=_c(LACQUER))
    L.ellipse(4, 4, s - 4, s - 6, outline=_c(GOLD), width=2.5)
    c = _c(CREAM)
    m = s / 2
    if kind == "left":
        L.polygon([(s * 0.30, m - 1), (s * 0.60, s * 0.28), (s * 0.60, s * 0.70)], fill=c)
    elif kind == "right":
        L.polygon([(s * 0.70, m - 1), (s * 0.40, s * 0.28), (s * 0.40, s * 0.70)], fill=c)
    elif kind == "back":
        L.polygon([(m, s * 0.70), (s * 0.28, s * 0.40), (s * 0.72, s * 0.40)], fill=c)
    elif kind == "close":
        L.line([(s * 0.32, s * 0.30), (s * 0.68, s * 0.66)], fill=c, width=s * 0.09)
        L.line([(s * 0.68, s * 0.30), (s * 0.32, s * 0.66)], fill=c, width=s * 0.09)
    elif kind == "camera":
        L.rect(s * 0.24, s * 0.34, s * 0.76, s * 0.68, fill=c, radius=s * 0.05)
        L.rect(s * 0.38, s * 0.28, s * 0.56, s * 0.36, fill=c, radius=s * 0.02)
        L.ellipse(s * 0.39, s * 0.39, s * 0.61, s * 0.61, fill=_c(LACQUER))
        L.ellipse(s * 0.44, s * 0.44, s * 0.56, s * 0.56, fill=_c(PALETTE["amber"]))
    elif kind in ("rot_left", "rot_right"):
        L.arc(s * 0.26, s * 0.26, s * 0.74, s * 0.72, 200, 500 - 160, fill=c, width=s * 0.08)
        if kind == "rot_left":
            L.polygon([(s * 0.20, s * 0.42), (s * 0.40, s * 0.42), (s * 0.28, s * 0.24)], fill=c)
        else:
            L.polygon([(s * 0.80, s * 0.42), (s * 0.60, s * 0.42), (s * 0.72, s * 0.24)], fill=c)
    elif kind == "hide":
        L.ellipse(s * 0.22, s * 0.34, s * 0.78, s * 0.64, outline=c, width=s * 0.06)
        L.ellipse(s * 0.42, s * 0.40, s * 0.58, s * 0.58, fill=c)
        L.line([(s * 0.26, s * 0.70), (s * 0.74, s * 0.28)], fill=c, width=s * 0.06)
    elif kind == "memo":
        L.rect(s * 0.30, s * 0.24, s * 0.70, s * 0.72, fill=c, radius=s * 0.03)
        for k in range(4):
            y = s * (0.34 + k * 0.09)
            L.line([(s * 0.36, y), (s * 0.64, y)], fill=_c(LACQUER), width=s * 0.03)
    elif kind == "hint":
        lantern(L, m, m, s * 0.36, s * 0.42, body=PALETTE["amber"], tassel=False)
    elif kind == "menu":
        for k in range(3):
            y = s * (0.36 + k * 0.13)
            L.line([(s * 0.30, y), (s * 0.70, y)], fill=c, width=s * 0.07)
    return L.finish()


def saving_circle(size=64):
    L = Layer(size, size)
    for k in range(8):
        a = math.radians(k * 45 - 90)
        r = size * 0.36
        x, y = size / 2 + math.cos(a) * r, size / 2 + math.sin(a) * r
        d = size * (0.06 + 0.012 * k)
        L.ellipse(x - d, y - d, x + d, y + d, fill=(255, 255, 255, 90 + 20 * k))
    return L.finish()


def dialog_frame(theme):
    fills = {1: (LACQUER, GOLD), 2: (PAPER, PALETTE["vermilion"]), 3: ((96, 30, 34), GOLD)}
    fill, border = fills[theme]
    img = panel(160, 160, fill=fill, border=border, radius=26, alpha=245, border_w=4)
    L = Layer(160, 160)
    for x, y in ((20, 20), (140, 20), (20, 140), (140, 140)):
        L.polygon(star_points(x, y, 7, 3, n=4, rot=-90), fill=_c(border))
    return composite(img, L.finish())


def dialog_button(theme):
    fills = {1: LACQUER_HI, 2: PALETTE["vermilion"], 3: (214, 196, 160)}
    return button(200, 80, None, fill=fills[theme], radius=30)


def close_button():
    s = 64
    L = Layer(s, s)
    L.ellipse(2, 2, s - 2, s - 2, fill=_c(PALETTE["vermilion"]))
    L.ellipse(4, 4, s - 4, s - 4, outline=_c(GOLD), width=3)
    L.line([(s * 0.32, s * 0.32), (s * 0.68, s * 0.68)], fill=_c(CREAM), width=6)
    L.line([(s * 0.68, s * 0.32), (s * 0.32, s * 0.68)], fill=_c(CREAM), width=6)
    return L.finish()


# ---- item cells, evidence card ----------------------------------------------------------------

def item_frame():
    return panel(120, 120, fill=(236, 226, 200), border=PALETTE["wood"], radius=14, alpha=255)


def item_select():
    s = 124
    L = Layer(s, s)
    L.rect(2, 2, s - 2, s - 2, outline=_c(PALETTE["amber"]), width=5, radius=16)
    L.rect(7, 7, s - 7, s - 7, outline=(255, 240, 200, 160), width=2, radius=12)
    return L.finish()


def evidence_card():
    w, h = 520, 420
    L = Layer(w, h)
    L.rect(4, 4, w - 4, h - 4, fill=_c(PAPER), radius=18)
    L.rect(10, 10, w - 10, h - 10, outline=_c(PALETTE["vermilion"]), width=4, radius=14)
    L.rect(22, 22, w - 22, h - 22, outline=_c(PALETTE["wood"], 140), width=1.5, radius=8)
    L.rect(60, 86, w - 60, h - 40, fill=(252, 248, 236, 255), radius=6)    # the picture's place
    for x, y in ((36, 36), (w - 36, 36), (36, h - 36), (w - 36, h - 36)):
        L.polygon(star_points(x, y, 10, 4, n=4), fill=_c(GOLD))
    img = L.finish()
    top = banner(360, 58, "証拠品入手", fill=PALETTE["vermilion"])
    img.alpha_composite(top, ((w - 360) // 2, 16))
    return shadowed(img, offset=(0, 0), radius=5, alpha=140)


# ---- title ------------------------------------------------------------------------------------

def title_logo(sub="灯 籠 町 事 件 帖"):
    w, h = 600, 330
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # the big lantern that stands for the letter "a" of the mark, behind the word
    L = Layer(w, h)
    lantern(L, w / 2, 120, 120, 150, body=PALETTE["vermilion"], cord=30)
    quill(L, 350, 250, 520, 40, 20, (250, 246, 232, 255), (200, 160, 110, 255))
    glow = Layer(w, h)
    glow.ellipse(w / 2 - 110, 40, w / 2 + 110, 210, fill=(255, 190, 100, 120))
    img = composite(img, blur(glow.finish(), 28))
    img = composite(img, L.finish())
    f = fit_font(SERIF_BOLD, "Lanternquill", w - 40, 96)
    word = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw_text_centered(word, w / 2, 228, "Lanternquill", f, _c((255, 226, 160), 220), stroke=10,
                       stroke_fill=_c((255, 150, 60), 150))
    img = Image.alpha_composite(img, blur(word, 8))
    draw_text_centered(img, w / 2, 228, "Lanternquill", f, _c(CREAM), stroke=4, stroke_fill=_c(INK))
    draw_text_centered(img, w / 2, 300, sub, font(SERIF_BOLD, 30), _c(GOLD), stroke=2, stroke_fill=_c(INK))
    return img


def title_prompt(text="タップしてはじめる"):
    return lettering(480, 70, text, 36, col=CREAM, glow=PALETTE["amber"])


def footer_text(text="Lanternquill ～ 灯籠町事件帖 ～"):
    w, h = 640, 80
    L = Layer(w, h)
    L.rect(0, 0, w, h, fill=_c(LACQUER, 230))
    L.rect(0, 0, w, 4, fill=_c(GOLD))
    img = L.finish()
    f = font(SERIF_BOLD, 28)
    draw_text_centered(img, w / 2, h / 2 + 2, text, f, _c(CREAM))
    return img


def chapter_button():
    return panel(500, 110, fill=LACQUER, border=GOLD, radius=16)


def chapter_title_bar(title, close):
    """Chapter select's title bar: the heading on the bar, and at its right end a button of its
    own, so the two read as two things (the whole bar is the close button's touch area)."""
    w, h = 560, 84
    img = panel(w, h, fill=LACQUER, border=GOLD, radius=20, alpha=245)
    bw, bh = 150, 58
    bx = w - bw - 14
    by = (h - bh) // 2
    knob = button(bw, bh, close, fill=PALETTE["vermilion"], size=26)
    img.alpha_composite(knob, (bx, by))
    # a gold rule between the heading and the button
    L = Layer(w, h)
    L.rect(bx - 16, 16, bx - 14, h - 16, fill=_c(GOLD, 200))
    img = composite(img, L.finish())
    f = fit_font(SERIF_BOLD, title, bx - 60, 36)
    draw_text_centered(img, (bx - 16) / 2 + 4, h / 2, title, f, _c(CREAM), stroke=2, stroke_fill=_c(INK))
    return img


def section_heading(text, w=540, h=44):
    """A heading between chapter select's rows: lettering between two gold rules."""
    L = Layer(w, h)
    L.rect(0, 4, w, h - 4, fill=(12, 14, 30, 170), radius=8)
    img = L.finish()
    f = fit_font(SERIF_BOLD, text, w - 200, 28)
    tw = f.getbbox(text)[2] - f.getbbox(text)[0]
    R = Layer(w, h)
    for x0, x1 in ((20, w / 2 - tw / 2 - 18), (w / 2 + tw / 2 + 18, w - 20)):
        R.rect(x0, h / 2 - 1.5, x1, h / 2 + 1.5, fill=_c(GOLD, 220))
    img = composite(img, R.finish())
    draw_text_centered(img, w / 2, h / 2, text, f, _c(PALETTE["gold"]), stroke=2, stroke_fill=_c(INK))
    return img


def button_label(text, w, h, size=30):
    """Lettering alone, laid over a chapter button's plain picture."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    f = fit_font(SANS_BOLD, text, w - 12, size)
    draw_text_centered(img, w / 2, h / 2, text, f, _c(CREAM), stroke=2, stroke_fill=_c(INK))
    return img


def part_button(word, w=540, h=84):
    """A chapter button's picture that names its part ("プロローグ") on a tag at its left end,
    clear of the chapter's caption in the middle."""
    img = button(w, h, None, fill=LACQUER_HI, radius=30)
    f = fit_font(SANS_BOLD, word, 92, 18)
    tw = f.getbbox(word)[2] - f.getbbox(word)[0]
    tag_w = min(110, tw + 18)
    L = Layer(w, h)
    L.rect(16, h / 2 - 14, 16 + tag_w, h / 2 + 12, fill=_c(PALETTE["vermilion"]), radius=8)
    L.rect(17, h / 2 - 13, 15 + tag_w, h / 2 + 11, outline=_c(GOLD), width=1.5, radius=7)
    img = composite(img, L.finish())
    draw_text_centered(img, 16 + tag_w / 2, h / 2 - 1, word, f, _c(CREAM), stroke=1, stroke_fill=_c(INK))
    return img


# Chapter select's pictures with writing, by image key: (file, how to draw it from its words).
CHAPTER_SELECT_WORDS = {
    "title": ("チャプター選択", "閉じる"),
    "escape": "脱出パート",
    "mystery": "ミステリー",
    "ex": "番外編",
    "ep1": "其の一",
    "ep2": "其の二",
    "ep3": "其の三",
    "after": "その後",
    "prologue": "プロローグ",
    "epilogue": "エピローグ",
}


def chapter_select_pictures(words):
    t = "parts/title/"
    return {
        t + "title_chapter_title.png": chapter_title_bar(*words["title"]),
        t + "title_escape_title.png": section_heading(words["escape"]),
        t + "title_mystery_title.png": section_heading(words["mystery"]),
        t + "title_ex_episode_title.png": section_heading(words["ex"]),
        t + "title_mystery_ep1.png": button_label(words["ep1"], 240, 56),
        t + "title_mystery_ep2.png": button_label(words["ep2"], 240, 56),
        t + "title_mystery_ep3.png": button_label(words["ep3"], 240, 56),
        t + "title_mystery_ep_after.png": button_label(words["after"], 240, 56),
        t + "title_chapter_prologue.png": part_button(words["prologue"]),
        t + "title_chapter_epilogue.png": part_button(words["epilogue"], h=80),
    }


def avant_card(text, sub=None, accent=PALETTE["vermilion"]):
    w, h = 640, 220
    L = Layer(w, h)
    L.rect(0, 30, w, h - 30, fill=(12, 14, 30, 230))
    L.rect(0, 34, w, 38, fill=_c(GOLD))
    L.rect(0, h - 38, w, h - 34, fill=_c(GOLD))
    lantern(L, 70, h / 2, 50, 64, body=accent, cord=0)
    lantern(L, w - 70, h / 2, 50, 64, body=accent, cord=0)
    img = L.finish()
    f = fit_font(SERIF_BOLD, text, w - 220, 72 if sub is None else 60)
    draw_text_centered(img, w / 2, h / 2 - (16 if sub else 0), text, f, _c(CREAM), stroke=3, stroke_fill=_c(INK))
    if sub:
        draw_text_centered(img, w / 2, h / 2 + 44, sub, font(SANS_BOLD, 24), _c(GOLD))
    return img


# ---- debate banners and rule pages -------------------------------------------------------------

def rule_base(no):
    w, h = 540, 720
    L = Layer(w, h)
    L.rect(0, 0, w, h, fill=_c(PAPER), radius=20)
    L.rect(8, 8, w - 8, h - 8, outline=_c(PALETTE["vermilion"]), width=5, radius=16)
    for k in range(12):
        y = 150 + k * 44
        L.line([(50, y), (w - 50, y)], fill=_c(PALETTE["paper_dk"]), width=1.5)
    lantern(L, w - 80, 80, 50, 64, body=PALETTE["vermilion"])
    img = L.finish().convert("RGB")
    return img


RULE_TEXT = {
    1: ("議論のルール", ["証言の中に", "矛盾がひそんでいる。", "", "証拠品を長押しして", "怪しい発言に", "つきつけよう。"]),
    2: ("ライフについて", ["まちがった証拠を", "つきつけると", "ライフがひとつ減る。", "", "ライフがなくなると", "ゲームオーバー。"]),
}


def rule_text(no):
    w, h = 540, 720
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    title, lines = RULE_TEXT[no]
    draw_text_centered(img, w / 2 - 30, 80, title, font(SERIF_BOLD, 44), _c(PALETTE["vermilion"]))
    f = font(SANS_BOLD, 32)
    for k, line in enumerate(lines):
        if line:
            draw_text_centered(img, w / 2, 190 + k * 66, line, f, _c(INK))
    return img


# ---- emotion bubbles ---------------------------------------------------------------------------

def emotion(kind):
    s = 120
    L = Layer(s, s)
    if kind in ("surprise", "question", "silence", "idea"):
        L.ellipse(8, 8, s - 8, s - 26, fill=(255, 255, 255, 250), outline=_c(INK), width=3)
        L.polygon([(s * 0.40, s - 32), (s * 0.56, s - 30), (s * 0.44, s - 8)], fill=(255, 255, 255, 250))
        L.line([(s * 0.40, s - 31), (s * 0.44, s - 9), (s * 0.56, s - 30)], fill=_c(INK), width=3)
    img = L.finish()
    mark = {"surprise": ("！", PALETTE["vermilion"]), "question": ("？", (60, 90, 150)),
            "silence": ("…", INK)}.get(kind)
    if mark:
        draw_text_centered(img, s / 2, s / 2 - 12, mark[0], font(SANS_BOLD, 56), _c(mark[1]))
        return img
    L = Layer(s, s)
    if kind == "idea":
        pass
    if kind == "sweat":
        L.polygon([(60, 14), (34, 70), (44, 96), (76, 96), (86, 70)], fill=(150, 206, 255, 255), outline=_c(INK),
                  width=3)
        L.ellipse(48, 70, 60, 84, fill=(255, 255, 255, 220))
    elif kind == "anger":
        col = (224, 60, 60, 255)
        for ang in (45, 135, 225, 315):
            a = math.radians(ang)
            cx, cy = 60 + math.cos(a) * 22, 60 + math.sin(a) * 22
            L.arc(cx - 22, cy - 22, cx + 22, cy + 22, ang + 180 - 50, ang + 180 + 50, fill=col, width=9)
    elif kind == "note":
        L.ellipse(28, 74, 56, 96, fill=_c(INK))
        L.rect(50, 22, 56, 86, fill=_c(INK))
        L.polygon([(56, 22), (90, 34), (90, 48), (56, 38)], fill=_c(INK))
    img = composite(img, L.finish())
    if kind == "idea":
        lamp = Layer(s, s)
        lantern(lamp, 60, 46, 34, 40, body=PALETTE["amber"], tassel=False)
        for k in range(8):
            a = math.radians(k * 45)
            lamp.line([(60 + math.cos(a) * 30, 46 + math.sin(a) * 30), (60 + math.cos(a) * 40, 46 + math.sin(a) * 40)],
                      fill=_c(PALETTE["amber"]), width=4)
        img = composite(img, lamp.finish())
    return img


# ---- puzzles: piano keys, exchange buttons, digits ---------------------------------------------

def piano_key(white):
    if white:
        w, h = 76, 240
        L = Layer(w, h)
        L.rect(2, 0, w - 2, h - 2, fill=(255, 214, 140, 235), radius=8)
        L.rect(6, h * 0.55, w - 6, h - 8, fill=(255, 240, 200, 200), radius=6)
    else:
        w, h = 46, 150
        L = Layer(w, h)
        L.rect(1, 0, w - 1, h - 2, fill=(150, 80, 40, 240), radius=6)
        L.rect(5, h * 0.5, w - 5, h - 8, fill=(220, 130, 60, 220), radius=4)
    return L.finish()


def exchange_button(black):
    w, h = 100, 70
    L = Layer(w, h)
    fill = (30, 28, 36) if black else (240, 236, 226)
    L.rect(2, 2, w - 2, h - 2, fill=_c(fill), radius=10)
    L.rect(4, 4, w - 4, h - 4, outline=_c(GOLD), width=2.5, radius=9)
    return L.finish()


def digit_sprite(ch, w, h, fill=(255, 238, 200), bg=None):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if bg:
        L = Layer(w, h)
        L.rect(1, 1, w - 1, h - 1, fill=_c(bg[0]), radius=8)
        L.rect(3, 3, w - 3, h - 3, outline=_c(bg[1]), width=2, radius=7)
        L.rect(4, h * 0.48, w - 4, h * 0.52, fill=(0, 0, 0, 60))
        img = L.finish()
    f = fit_font(SERIF_BOLD, ch, w - 6, int(h * 0.74))
    draw_text_centered(img, w / 2, h / 2, ch, f, _c(fill), stroke=2, stroke_fill=_c(INK))
    return img


# ---- name plates -----------------------------------------------------------------------------

# The cast's full names, family name first, as docs/story.md gives them (the figures are in figures.py).
CAST_NAMES = {1: "鈴原 灯里", 2: "筆塚 蓮", 3: "花村 菊", 4: "柳 宗太"}


def name_plate(name):
    w, h = 240, 60
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    L = Layer(w, h)
    L.rect(2, 4, w - 2, h - 4, fill=_c(LACQUER, 235), radius=10)
    L.rect(4, 6, w - 4, h - 6, outline=_c(GOLD), width=2, radius=9)
    img = composite(img, L.finish())
    draw_text_centered(img, w / 2, h / 2, name, fit_font(SERIF_BOLD, name, w - 30, 34), _c(CREAM))
    return img


# ---- the list ---------------------------------------------------------------------------------

def pictures():
    """name (relative to content/images/) -> picture. Names are those the game looks up."""
    p = {}
    n = "parts/novel/"
    p[n + "msg_window.png"] = msg_window()
    p[n + "msg_nameplate.png"] = msg_nameplate()
    p[n + "msg_next.png"] = msg_next()
    p[n + "msg_select.png"] = msg_select()
    p[n + "msg_select_locked.png"] = padlock()
    p[n + "novel_header_life.png"] = heart(True)
    p[n + "novel_header_nolife.png"] = heart(False)
    p[n + "novel_item_tab_enabled.png"] = tab(True)
    p[n + "novel_item_tab_disabled.png"] = tab(False)
    p[n + "novel_header_bg.png"] = header_bar()
    p[n + "novel_menu_top.png"] = header_bar()
    p[n + "novel_criminal_title.png"] = banner(520, 84, "犯人は誰だ？")
    p[n + "evidence_get_frame.png"] = evidence_card()
    p[n + "item_frame.png"] = item_frame()
    p[n + "item_select.png"] = item_select()
    p[n + "panel_evidence.png"] = panel(600, 800, radius=24)
    p[n + "panel_backlog.png"] = panel(600, 900, radius=24, alpha=220)
    p[n + "btn_hide.png"] = icon_button("hide", 56)
    for no, name in CAST_NAMES.items():
        p[n + "char_name%02d.png" % no] = name_plate(name)
    for key, label in (("skip", "スキップ"), ("log", "ログ"), ("menu", "メニュー"), ("evidence", "証拠品"),
                       ("save", "セーブ"), ("auto", "オート"), ("title", "タイトル"), ("help", "ヘルプ"),
                       ("config", "設定"), ("submit", "つきつける")):
        p[n + "btn_%s.png" % key] = button(140, 56, label, fill=LACQUER_HI)
        p[n + "btn_%s_on.png" % key] = button(140, 56, label, fill=LACQUER_HI, pressed=True)
    g = "parts/game/"
    for kind, name in (("left", "game_move_left"), ("right", "game_move_right"), ("back", "game_move_back"),
                       ("close", "game_move_close"), ("camera", "game_button_camera"),
                       ("rot_left", "game_rotate_left"), ("rot_right", "game_rotate_right"),
                       ("memo", "game_button_memo"), ("hint", "game_button_hint"), ("menu", "game_button_menu")):
        p[g + name + ".png"] = icon_button(kind, 80 if "rotate" not in name else 64)
    p[g + "game_pwhite_on.png"] = piano_key(True)
    p[g + "game_pblack_on.png"] = piano_key(False)
    p[g + "game_exchap_btblack.png"] = exchange_button(True)
    p[g + "game_exchap_btwhite.png"] = exchange_button(False)
    p[g + "game_exchap_btunlock.png"] = button(140, 64, "解錠", fill=PALETTE["jade"])
    p[g + "game_item_frame.png"] = item_frame()
    p[g + "game_item_select.png"] = item_select()
    p[g + "game_detail_frame.png"] = panel(600, 600, fill=(20, 22, 40), radius=20, alpha=120)
    c = "parts/common/"
    # The scenes' own panels and buttons. The dialogs' frames and buttons ("common_dialog_*") are
    # the pictures of images/ui/dialog/dialog_parts.plist alone: one name, one picture, so no
    # sheet loaded later can change how a dialog looks.
    for t in (1, 2, 3):
        p[c + "common_panel_frame%d.png" % t] = dialog_frame(t)
        p[c + "common_panel_btn%d.png" % t] = dialog_button(t)
    p[c + "common_button_close.png"] = close_button()
    p[c + "common_bonus.png"] = banner(420, 84, "ボーナス", fill=PALETTE["jade"])
    p[c + "saving_circle.png"] = saving_circle()
    p[c + "footer_text.png"] = footer_text()
    p[c + "common_button_yes.png"] = button(200, 72, "はい", fill=PALETTE["vermilion"])
    p[c + "common_button_no.png"] = button(200, 72, "いいえ", fill=LACQUER_HI)
    p[c + "common_button_ok.png"] = button(200, 72, "OK", fill=PALETTE["vermilion"])
    p[c + "common_slider_bar.png"] = button(400, 20, None, fill=(60, 56, 80), radius=9)
    p[c + "common_slider_progress.png"] = button(400, 20, None, fill=PALETTE["amber_lo"], radius=9)
    p[c + "common_slider_ball.png"] = _ball()
    p[c + "common_check_off.png"] = _check(False)
    p[c + "common_check_on.png"] = _check(True)
    t = "parts/title/"
    p[t + "title_logo.png"] = title_logo()
    p[t + "title_beginning.png"] = button(320, 84, "はじめから", fill=PALETTE["vermilion"])
    p[t + "title_continue.png"] = button(320, 84, "つづきから", fill=LACQUER_HI)
    p[t + "title_touch.png"] = title_prompt()
    p[t + "title_chapter_button.png"] = chapter_button()
    p[t + "title_new.png"] = banner(120, 44, "NEW", fill=PALETTE["vermilion"], serif=False)
    p.update(chapter_select_pictures(CHAPTER_SELECT_WORDS))
    a = "parts/avant/"
    p[a + "avant01_1.png"] = avant_card("第一章")
    p[a + "avant01_2.png"] = avant_card("灯籠町の夜", "Lanternquill")
    p[a + "avant02_2.png"] = avant_card("謎を解け", "探索パート", accent=PALETTE["jade"])
    p[a + "avant02_3.png"] = avant_card("脱出せよ", None, accent=PALETTE["jade"])
    r = "parts/argument/"
    p[r + "argument_choice.png"] = banner(560, 64, "正しい答えを選べ！", fill=(40, 70, 120))
    p[r + "argument_chance.png"] = banner(560, 64, "証拠をつきつけろ！", fill=PALETTE["vermilion"])
    p[r + "argument_rule1_text.png"] = rule_text(1)
    p[r + "argument_rule2_text.png"] = rule_text(2)
    e = "characters/emotion/"
    for kind in ("surprise", "question", "silence", "idea", "sweat", "anger", "note"):
        p[e + "emo_%s.png" % kind] = emotion(kind)
    return p


def _ball():
    s = 44
    L = Layer(s, s)
    L.ellipse(2, 2, s - 2, s - 2, fill=_c(CREAM), outline=_c(GOLD), width=3)
    L.ellipse(s * 0.34, s * 0.34, s * 0.66, s * 0.66, fill=_c(PALETTE["amber"]))
    return L.finish()


def _check(on):
    s = 52
    L = Layer(s, s)
    L.rect(3, 3, s - 3, s - 3, fill=_c(CREAM), outline=_c(GOLD), width=3, radius=8)
    if on:
        L.line([(s * 0.24, s * 0.52), (s * 0.44, s * 0.72), (s * 0.78, s * 0.28)], fill=_c(PALETTE["vermilion"]),
               width=6)
    return L.finish()


JPEGS = {"parts/argument/argument_rule1_base.jpg": lambda: rule_base(1),
         "parts/argument/argument_rule2_base.jpg": lambda: rule_base(2)}


def make(only=None):
    written = []
    for name, img in pictures().items():
        if only and only not in name:
            continue
        written.append(save_png(img, os.path.join(IMAGES, name)))
    for name, fn in JPEGS.items():
        if only and only not in name:
            continue
        written.append(save_jpg(fn(), os.path.join(IMAGES, name)))
    return written


if __name__ == "__main__":
    import sys
    for path in make(sys.argv[1] if len(sys.argv) > 1 else None):
        print(path)
