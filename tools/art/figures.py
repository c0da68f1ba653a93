"""Character figures: four characters, seven faces each, as flat vector-style standing pictures.

Faces (the face number of "characters/charNN/charNN_FF"): 01 normal, 02 smile, 03 surprise,
04 angry, 05 sad, 06 thinking, 11 shock. Each picture is 440 x 880 with the feet cut off at the
bottom edge, so the figure stands on the stage's lower border.
"""

import math
import os

from PIL import Image

from common import IMAGES, Layer, PALETTE, blur, composite, lerp_color, save_png

FW, FH = 440, 880

FACES = {1: "normal", 2: "smile", 3: "surprise", 4: "angry", 5: "sad", 6: "thinking", 11: "shock"}

# The cast. Colours are (r, g, b).
CAST = {
    1: {  # the assistant: the player, short bob with a quill hairpin, satchel strap
        "role": "assistant",
        "skin": (252, 226, 206), "hair": (70, 44, 40), "hair_hi": (120, 80, 62), "eyes": (150, 84, 46),
        "coat": (200, 76, 60), "coat_dk": (150, 48, 44), "inner": (246, 236, 214), "obi": (60, 90, 120),
        "style": "bob", "accessory": "quill", "scale": 0.94,
    },
    2: {  # the detective: tall, swept hair, dark coat with a lantern-shaped clasp
        "role": "detective",
        "skin": (244, 214, 190), "hair": (34, 32, 44), "hair_hi": (74, 72, 100), "eyes": (60, 70, 110),
        "coat": (46, 54, 86), "coat_dk": (28, 32, 56), "inner": (222, 214, 196), "obi": (200, 150, 70),
        "style": "swept", "accessory": "clasp", "scale": 1.0,
    },
    3: {  # the tea-house keeper: the witness, hair in a bun with a comb, apron and sleeve cord
        "role": "shopkeeper",
        "skin": (246, 218, 194), "hair": (52, 38, 40), "hair_hi": (96, 74, 70), "eyes": (90, 60, 40),
        "coat": (86, 120, 98), "coat_dk": (58, 86, 70), "inner": (240, 230, 206), "obi": (170, 60, 60),
        "style": "bun", "accessory": "apron", "scale": 0.95,
    },
    4: {  # the suspect: long fringe over one eye, scarf, plain grey work clothes
        "role": "suspect",
        "skin": (236, 208, 182), "hair": (96, 92, 100), "hair_hi": (140, 138, 150), "eyes": (100, 110, 60),
        "coat": (104, 98, 96), "coat_dk": (70, 66, 66), "inner": (190, 180, 160), "obi": (130, 60, 40),
        "style": "fringe", "accessory": "scarf", "scale": 0.98,
    },
}

OUTLINE = (44, 30, 36, 255)


def _c(col, a=255):
    return col + (a,)


def _body(L, ch):
    coat, coat_dk, inner = ch["coat"], ch["coat_dk"], ch["inner"]
    cx = FW / 2
    # torso: a robe that widens to the bottom, sleeves hanging beside it
    L.polygon([(cx - 84, 372), (cx + 84, 372), (cx + 150, 520), (cx + 170, FH + 10), (cx - 170, FH + 10),
               (cx - 150, 520)], fill=_c(coat))
    # sleeves (shaded), hands folded in front
    L.polygon([(cx - 90, 380), (cx - 160, 470), (cx - 190, 740), (cx - 110, 760), (cx - 96, 520)], fill=_c(coat_dk))
    L.polygon([(cx + 90, 380), (cx + 160, 470), (cx + 190, 740), (cx + 110, 760), (cx + 96, 520)], fill=_c(coat_dk))
    L.ellipse(cx - 64, 690, cx + 4, 740, fill=_c(ch["skin"]))
    L.ellipse(cx - 8, 694, cx + 60, 744, fill=_c(ch["skin"]))
    L.polygon([(cx - 110, 690), (cx - 40, 720), (cx - 60, 770), (cx - 130, 760)], fill=_c(coat_dk))
    L.polygon([(cx + 110, 690), (cx + 40, 720), (cx + 60, 770), (cx + 130, 760)], fill=_c(coat_dk))
    # collar: crossed front panels
    L.polygon([(cx - 58, 360), (cx, 470), (cx + 58, 360), (cx + 30, 356), (cx, 420), (cx - 30, 356)], fill=_c(inner))
    L.line([(cx - 58, 362), (cx + 20, 520)], fill=_c(lerp_color(coat, (0, 0, 0), 0.35)), width=3)
    # sash
    L.polygon([(cx - 128, 560), (cx + 128, 560), (cx + 134, 612), (cx - 134, 612)], fill=_c(ch["obi"]))
    L.line([(cx - 130, 586), (cx + 130, 586)], fill=_c(lerp_color(ch["obi"], (255, 255, 255), 0.3)), width=2)


def _neck_head(L, ch):
    cx = FW / 2
    skin = ch["skin"]
    shade = lerp_color(skin, (170, 110, 110), 0.35)
    L.rect(cx - 26, 300, cx + 26, 376, fill=_c(shade))
    L.ellipse(cx - 92, 120, cx + 92, 330, fill=_c(skin))       # face
    L.ellipse(cx - 102, 210, cx - 78, 250, fill=_c(skin))       # ears
    L.ellipse(cx + 78, 210, cx + 102, 250, fill=_c(skin))


def _hair_back(L, ch):
    cx = FW / 2
    hair = _c(ch["hair"])
    style = ch["style"]
    if style == "bob":
        L.ellipse(cx - 112, 90, cx + 112, 300, fill=hair)
        L.rect(cx - 112, 190, cx + 112, 318, fill=hair, radius=30)
    elif style == "swept":
        L.ellipse(cx - 104, 84, cx + 108, 270, fill=hair)
        L.polygon([(cx - 104, 190), (cx - 112, 290), (cx - 84, 250)], fill=hair)
        L.polygon([(cx + 104, 190), (cx + 114, 290), (cx + 86, 250)], fill=hair)
    elif style == "bun":
        L.ellipse(cx - 102, 90, cx + 102, 270, fill=hair)
        L.ellipse(cx - 58, 40, cx + 58, 130, fill=hair)
    else:  # fringe
        L.ellipse(cx - 106, 86, cx + 106, 280, fill=hair)
        L.polygon([(cx - 106, 200), (cx - 100, 330), (cx - 70, 280)], fill=hair)
        L.polygon([(cx + 106, 200), (cx + 104, 320), (cx + 72, 280)], fill=hair)


def _hair_front(L, ch):
    cx = FW / 2
    hair = _c(ch["hair"])
    hi = _c(ch["hair_hi"], 200)
    style = ch["style"]
    if style == "bob":
        L.polygon([(cx - 100, 200), (cx - 92, 120), (cx - 20, 96), (cx + 60, 104), (cx + 98, 150), (cx + 102, 210),
                   (cx + 70, 168), (cx + 40, 190), (cx + 20, 160), (cx - 10, 196), (cx - 36, 162), (cx - 70, 196)],
                  fill=hair)
        L.arc(cx - 70, 100, cx + 30, 160, 200, 300, fill=hi, width=6)
    elif style == "swept":
        L.polygon([(cx - 100, 210), (cx - 96, 120), (cx - 30, 84), (cx + 70, 92), (cx + 104, 150), (cx + 98, 200),
                   (cx + 40, 150), (cx - 20, 178), (cx - 60, 150)], fill=hair)
        L.arc(cx - 40, 92, cx + 80, 150, 200, 320, fill=hi, width=6)
    elif style == "bun":
        L.polygon([(cx - 96, 200), (cx - 90, 124), (cx - 10, 96), (cx + 80, 110), (cx + 98, 200), (cx + 60, 150),
                   (cx, 140), (cx - 50, 152)], fill=hair)
        L.arc(cx - 50, 100, cx + 50, 150, 200, 330, fill=hi, width=6)
    else:  # a long fringe that falls over the right eye (the figure's left)
        L.polygon([(cx - 104, 220), (cx - 96, 120), (cx - 20, 88), (cx + 70, 96), (cx + 106, 170), (cx + 100, 240),
                   (cx + 80, 250), (cx + 30, 200), (cx - 30, 168), (cx - 70, 190)], fill=hair)
        L.polygon([(cx + 8, 160), (cx + 90, 168), (cx + 70, 262), (cx + 40, 230)], fill=hair)
        L.arc(cx - 60, 96, cx + 60, 150, 200, 320, fill=hi, width=6)


def _accessory(L, ch):
    cx = FW / 2
    acc = ch["accessory"]
    if acc == "quill":
        # a quill hairpin over the left temple, nib in the hair
        L.polygon([(cx - 66, 120), (cx - 150, 30), (cx - 118, 60), (cx - 100, 92)], fill=(250, 246, 236, 255))
        L.line([(cx - 64, 124), (cx - 146, 34)], fill=(180, 150, 110, 255), width=3)
        # satchel strap across the chest
        L.polygon([(cx - 80, 372), (cx - 60, 372), (cx + 150, 640), (cx + 126, 650)], fill=(110, 70, 44, 255))
    elif acc == "clasp":
        # a small lantern-shaped clasp on the collar, and a darker long coat edge
        L.ellipse(cx - 14, 400, cx + 14, 436, fill=(230, 170, 70, 255))
        L.rect(cx - 9, 394, cx + 9, 402, fill=OUTLINE)
        L.rect(cx - 9, 434, cx + 9, 442, fill=OUTLINE)
        L.polygon([(cx - 84, 372), (cx - 130, 380), (cx - 150, 520), (cx - 110, 470)], fill=(20, 24, 44, 255))
        L.polygon([(cx + 84, 372), (cx + 130, 380), (cx + 150, 520), (cx + 110, 470)], fill=(20, 24, 44, 255))
    elif acc == "apron":
        L.polygon([(cx - 100, 612), (cx + 100, 612), (cx + 118, FH + 10), (cx - 118, FH + 10)],
                  fill=(238, 232, 220, 255))
        # the sleeve cord over both shoulders
        L.line([(cx - 88, 378), (cx - 150, 470)], fill=(170, 60, 60, 255), width=6)
        L.line([(cx + 88, 378), (cx + 150, 470)], fill=(170, 60, 60, 255), width=6)
        L.rect(cx - 70, 52, cx + 70, 66, fill=(200, 160, 80, 255), radius=6)          # comb in the bun
    elif acc == "scarf":
        L.polygon([(cx - 80, 346), (cx + 80, 346), (cx + 90, 390), (cx - 90, 390)], fill=(130, 60, 40, 255))
        L.polygon([(cx + 30, 380), (cx + 70, 384), (cx + 80, 520), (cx + 44, 516)], fill=(116, 52, 36, 255))


def _eye_open(L, x, y, ch, w=34, h=40, look=0, pupil=1.0, lid=0.0):
    iris = ch["eyes"]
    L.ellipse(x - w / 2, y - h / 2, x + w / 2, y + h / 2, fill=(255, 255, 255, 255))
    pw, ph = w * 0.62 * pupil, h * 0.72 * pupil
    px = x + look * w * 0.2
    L.ellipse(px - pw / 2, y - ph / 2 + 2, px + pw / 2, y + ph / 2 + 2, fill=_c(iris))
    L.ellipse(px - pw / 4, y - ph / 4 + 2, px + pw / 4, y + ph / 4 + 2, fill=(30, 24, 30, 255))
    L.ellipse(px - pw / 2 + 3, y - ph / 2 + 5, px - pw / 2 + 11, y - ph / 2 + 13, fill=(255, 255, 255, 255))
    # the upper lid line; `lid` lowers it (0 open, 1 half closed)
    top = y - h / 2 + lid * h * 0.5
    if lid > 0:
        L.rect(x - w / 2 - 2, y - h / 2 - 4, x + w / 2 + 2, top, fill=_c(ch["skin"]))
    L.line([(x - w / 2 - 3, top + 4), (x, top - 1), (x + w / 2 + 3, top + 4)], fill=OUTLINE, width=4)


def _eye_closed_smile(L, x, y, w=34):
    L.arc(x - w / 2, y - 10, x + w / 2, y + 22, 200, 340, fill=OUTLINE, width=4)


def _brow(L, x, y, angle, w=36, ch=None):
    col = _c(lerp_color(ch["hair"], (0, 0, 0), 0.2))
    dx = math.cos(math.radians(angle)) * w / 2
    dy = math.sin(math.radians(angle)) * w / 2
    L.line([(x - dx, y - dy), (x + dx, y + dy)], fill=col, width=5)


def _face(L, ch, face):
    cx = FW / 2
    ey = 226
    lx, rx = cx - 40, cx + 40        # the figure's right eye is on the picture's left
    mouth_y = 286
    blush = (240, 150, 150, 90)
    style = ch["style"]
    if face == 1:      # normal
        _eye_open(L, lx, ey, ch)
        _eye_open(L, rx, ey, ch)
        _brow(L, lx, ey - 34, -4, ch=ch)
        _brow(L, rx, ey - 34, 4, ch=ch)
        L.line([(cx - 12, mouth_y), (cx + 12, mouth_y)], fill=OUTLINE, width=3)
    elif face == 2:    # smile
        _eye_closed_smile(L, lx, ey)
        _eye_closed_smile(L, rx, ey)
        _brow(L, lx, ey - 38, -8, ch=ch)
        _brow(L, rx, ey - 38, 8, ch=ch)
        L.chord(cx - 20, mouth_y - 14, cx + 20, mouth_y + 14, 0, 180, fill=(150, 50, 60, 255))
        L.ellipse(lx - 30, ey + 22, lx + 4, ey + 38, fill=blush)
        L.ellipse(rx - 4, ey + 22, rx + 30, ey + 38, fill=blush)
    elif face == 3:    # surprise
        _eye_open(L, lx, ey, ch, w=38, h=46, pupil=0.7)
        _eye_open(L, rx, ey, ch, w=38, h=46, pupil=0.7)
        _brow(L, lx, ey - 44, -10, ch=ch)
        _brow(L, rx, ey - 44, 10, ch=ch)
        L.ellipse(cx - 10, mouth_y - 10, cx + 10, mouth_y + 14, fill=(150, 50, 60, 255))
    elif face == 4:    # angry
        _eye_open(L, lx, ey + 2, ch, lid=0.35)
        _eye_open(L, rx, ey + 2, ch, lid=0.35)
        _brow(L, lx, ey - 26, 18, ch=ch)
        _brow(L, rx, ey - 26, -18, ch=ch)
        L.rect(cx - 18, mouth_y - 6, cx + 18, mouth_y + 6, fill=(255, 255, 255, 255), radius=3)
        L.rect(cx - 18, mouth_y - 6, cx + 18, mouth_y + 6, outline=OUTLINE, width=3, radius=3)
        L.line([(cx - 18, mouth_y), (cx + 18, mouth_y)], fill=OUTLINE, width=2)
        L.line([(lx + 40, ey - 52), (lx + 52, ey - 40)], fill=(200, 60, 60, 255), width=4)   # a vein mark
        L.line([(lx + 52, ey - 52), (lx + 40, ey - 40)], fill=(200, 60, 60, 255), width=4)
    elif face == 5:    # sad
        _eye_open(L, lx, ey + 4, ch, lid=0.45, look=-0.5)
        _eye_open(L, rx, ey + 4, ch, lid=0.45, look=-0.5)
        _brow(L, lx, ey - 32, -18, ch=ch)
        _brow(L, rx, ey - 32, 18, ch=ch)
        L.arc(cx - 16, mouth_y, cx + 16, mouth_y + 20, 200, 340, fill=OUTLINE, width=3)
        L.ellipse(lx + 6, ey + 22, lx + 16, ey + 40, fill=(150, 200, 255, 220))   # a tear
    elif face == 6:    # thinking: eyes aside, one brow up, hand... kept to the face
        _eye_open(L, lx, ey, ch, look=1.0, lid=0.2)
        _eye_open(L, rx, ey, ch, look=1.0, lid=0.2)
        _brow(L, lx, ey - 36, -2, ch=ch)
        _brow(L, rx, ey - 44, 12, ch=ch)
        L.line([(cx - 8, mouth_y + 2), (cx + 14, mouth_y - 2)], fill=OUTLINE, width=3)
    elif face == 11:   # shock: blank eyes, pale shade over the brow, a sweat drop
        for x in (lx, rx):
            L.ellipse(x - 19, ey - 23, x + 19, ey + 23, fill=(255, 255, 255, 255))
            L.ellipse(x - 19, ey - 23, x + 19, ey + 23, outline=OUTLINE, width=3)
            L.ellipse(x - 4, ey - 4, x + 4, ey + 4, fill=(30, 24, 30, 255))
        _brow(L, lx, ey - 44, -16, ch=ch)
        _brow(L, rx, ey - 44, 16, ch=ch)
        L.polygon([(cx - 16, mouth_y + 10), (cx - 8, mouth_y - 4), (cx, mouth_y + 8), (cx + 8, mouth_y - 4),
                   (cx + 16, mouth_y + 10)], fill=None, outline=OUTLINE, width=3)
        L.polygon([(cx + 92, 150), (cx + 80, 182), (cx + 92, 196), (cx + 104, 182)], fill=(160, 210, 255, 255))
    if style == "fringe":
        # the fringe hides most of the figure's left eye whatever the face
        hair = _c(ch["hair"])
        L.polygon([(cx + 8, 170), (cx + 88, 174), (cx + 74, 262), (cx + 44, 236), (cx + 20, 200)], fill=hair)


def _shock_shade(img):
    """Face 11 darkens the forehead with a blue veil."""
    veil = Layer(FW, FH)
    veil.rect(FW / 2 - 92, 120, FW / 2 + 92, 200, fill=(60, 80, 160, 110))
    mask = Layer(FW, FH)
    mask.ellipse(FW / 2 - 92, 120, FW / 2 + 92, 330, fill=(255, 255, 255, 255))
    v = veil.finish()
    m = mask.finish().getchannel("A")
    a = Image.composite(v.getchannel("A"), Image.new("L", v.size, 0), m)
    v.putalpha(blur(a, 8))
    return composite(img, v)


def figure(no, face):
    ch = CAST[no]
    L = Layer(FW, FH)
    _hair_back(L, ch)
    _body(L, ch)
    _neck_head(L, ch)
    _face(L, ch, face)
    _hair_front(L, ch)
    _accessory(L, ch)
    img = L.finish()
    if face == 11:
        img = _shock_shade(img)
    # a dark rim around the silhouette keeps the figure readable on bright backgrounds
    alpha = img.getchannel("A")
    rim = Image.new("RGBA", img.size, OUTLINE)
    rim.putalpha(alpha.point(lambda v: 255 if v > 8 else 0).filter(_grow()))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(rim)
    out.alpha_composite(img)
    s = ch["scale"]
    if s != 1.0:
        scaled = out.resize((int(FW * s), int(FH * s)), Image.LANCZOS)
        out = Image.new("RGBA", (FW, FH), (0, 0, 0, 0))
        out.alpha_composite(scaled, ((FW - scaled.width) // 2, FH - scaled.height))
    return out


def _grow():
    from PIL import ImageFilter
    return ImageFilter.MaxFilter(5)


def make(only=None):
    written = []
    for no in CAST:
        for face in FACES:
            if only and only != "char%02d" % no:
                continue
            img = figure(no, face)
            name = "characters/char%02d/char%02d_%02d.png" % (no, no, face)
            written.append(save_png(img, os.path.join(IMAGES, name)))
    return written


if __name__ == "__main__":
    import sys
    for p in make(sys.argv[1] if len(sys.argv) > 1 else None):
        print(p)
