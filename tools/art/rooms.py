"""The escape rooms of chapter 1: the detective office and its storeroom, four views each
("bg/escape_NAME.png", 640 x 840), the hot-spot and close-up pictures ("events/"), the items
found there ("items/" and "events/"), the translated title cards and the tutorial pages."""

import os

from PIL import Image

from common import (IMAGES, CONTENT, PALETTE, SERIF_BOLD, SANS_BOLD, Layer, composite, draw_text_centered, fit_font,
                    font, save_png, shadowed, vertical_gradient, to_image)
from motifs import lantern
import interface

W, H = 640, 840
LANGS = {"ja": "", "hant": "lang/zh-Hant/images/", "hans": "lang/zh-Hans/images/"}


def _c(col, a=255):
    return tuple(col[:3]) + (a,)


def _room(wall, floor_col, seed_lines=5):
    base = vertical_gradient(W, H, [(0.0, wall), (0.68, tuple(min(255, c + 24) for c in wall)), (0.7, floor_col),
                                    (1.0, tuple(max(0, c - 30) for c in floor_col))])
    img = to_image(base).convert("RGBA")
    lay = Layer(W, H)
    lay.rect(0, 0, W, 26, fill=_c(PALETTE["wood_dk"]))
    lay.rect(0, 568, W, 588, fill=_c(PALETTE["wood_dk"]))
    for j in range(1, seed_lines + 1):
        y = 588 + (j / seed_lines) ** 1.4 * (H - 588)
        lay.line([(0, y), (W, y)], fill=(40, 30, 24, 160), width=2)
    return composite(img, lay.finish())


def _lamp(img, cx, cy):
    lay = Layer(W, H)
    lantern(lay, cx, cy, 56, 72, body=PALETTE["amber"], cord=60)
    return composite(img, lay.finish())


def office_desk():
    img = _room((70, 52, 44), (110, 84, 56))
    lay = Layer(W, H)
    lay.rect(120, 380, 520, 420, fill=_c(PALETTE["wood"]), radius=4)          # desk top
    lay.rect(140, 420, 500, 600, fill=_c(PALETTE["wood_dk"]))
    lay.rect(340, 440, 480, 500, fill=_c(PALETTE["wood"]), radius=3)          # drawer
    lay.ellipse(400, 462, 420, 478, fill=_c(PALETTE["gold"]))
    lay.rect(180, 300, 300, 380, fill=_c(PALETTE["paper"]))                   # papers and an ink stone
    lay.rect(330, 350, 380, 378, fill=_c(PALETTE["ink"]), radius=6)
    lay.rect(200, 90, 440, 250, fill=_c(PALETTE["paper_dk"]))                 # a framed motto
    lay.rect(200, 90, 440, 250, outline=_c(PALETTE["wood_dk"]), width=8)
    img = composite(img, lay.finish())
    draw_text_centered(img, 320, 170, "筆塚", font(SERIF_BOLD, 72), _c(PALETTE["ink"]))
    return _lamp(img, 560, 150).convert("RGB")


def office_door():
    img = _room((66, 50, 46), (108, 82, 54))
    lay = Layer(W, H)
    lay.rect(170, 80, 470, 588, fill=(214, 196, 150, 255))                   # the sliding door
    for gx in (245, 320, 395):
        lay.line([(gx, 80), (gx, 588)], fill=_c(PALETTE["wood"]), width=4)
    for gy in range(150, 588, 80):
        lay.line([(170, gy), (470, gy)], fill=_c(PALETTE["wood"]), width=4)
    lay.rect(150, 70, 490, 88, fill=_c(PALETTE["wood_dk"]))
    lay.rect(150, 70, 170, 588, fill=_c(PALETTE["wood_dk"]))
    lay.rect(470, 70, 490, 588, fill=_c(PALETTE["wood_dk"]))
    img = composite(img, lay.finish())
    return _lamp(img, 80, 150).convert("RGB")


def office_shelf():
    img = _room((62, 48, 52), (104, 80, 56))
    lay = Layer(W, H)
    lay.rect(40, 90, 300, 588, fill=_c(PALETTE["wood_dk"]))                   # bookshelf
    colors = [PALETTE["vermilion"], PALETTE["jade"], PALETTE["paper_dk"], PALETTE["night2"], PALETTE["gold"]]
    for row in range(4):
        y = 110 + row * 118
        lay.rect(50, y + 96, 290, y + 108, fill=_c(PALETTE["wood"]))
        for k in range(9):
            x = 58 + k * 25
            lay.rect(x, y + 20 + (k * 7) % 18, x + 20, y + 96, fill=_c(colors[(row + k) % 5]))
    lay.rect(360, 160, 600, 588, fill=(232, 218, 180, 255))                  # fusuma to the storeroom
    lay.rect(360, 160, 600, 588, outline=_c(PALETTE["wood_dk"]), width=10)
    lay.line([(480, 160), (480, 588)], fill=_c(PALETTE["wood_dk"]), width=6)
    lay.ellipse(390, 330, 420, 400, fill=_c(PALETTE["wood"]))
    img = composite(img, lay.finish())
    return img.convert("RGB")


def office_window():
    img = _room((60, 46, 50), (102, 78, 52))
    lay = Layer(W, H)
    lay.rect(130, 100, 510, 420, fill=_c(PALETTE["night1"]))                 # the night outside
    for gx in range(130, 520, 76):
        lay.line([(gx, 100), (gx, 420)], fill=_c(PALETTE["wood_dk"]), width=8)
    for gy in range(100, 430, 80):
        lay.line([(130, gy), (510, gy)], fill=_c(PALETTE["wood_dk"]), width=8)
    lay.rect(110, 420, 530, 444, fill=_c(PALETTE["wood"]))
    lay.polygon([(420, 560), (470, 560), (480, 470), (410, 470)], fill=_c(PALETTE["jade"]))  # a vase
    lay.ellipse(405, 455, 485, 485, fill=_c(PALETTE["jade"]))
    img = composite(img, lay.finish())
    return _lamp(img, 60, 480).convert("RGB")


def store_front():
    img = _room((44, 40, 48), (86, 70, 50))
    lay = Layer(W, H)
    lay.rect(150, 260, 490, 588, fill=_c(PALETTE["wood"]))                    # a chest of drawers
    for row in range(3):
        y = 280 + row * 100
        lay.rect(170, y, 470, y + 84, fill=_c(PALETTE["wood_dk"]))
        lay.rect(300, y + 34, 340, y + 50, fill=_c(PALETTE["gold"]), radius=3)
    img = composite(img, lay.finish())
    return _lamp(img, 560, 140).convert("RGB")


def store_scroll():
    img = _room((48, 42, 50), (88, 72, 52))
    lay = Layer(W, H)
    lay.rect(240, 60, 400, 520, fill=_c(PALETTE["paper"]))                     # a hanging scroll
    lay.rect(228, 50, 412, 66, fill=_c(PALETTE["wood_dk"]))
    lay.rect(228, 514, 412, 530, fill=_c(PALETTE["wood_dk"]))
    lay.polygon([(270, 300), (320, 200), (370, 300)], fill=(80, 96, 110, 255))  # ink mountains
    lay.polygon([(250, 340), (300, 260), (350, 340)], fill=(60, 70, 84, 255))
    lay.rect(60, 460, 180, 588, fill=_c(PALETTE["wood_dk"]))                  # a box of odds and ends
    lay.line([(80, 470), (150, 450)], fill=(220, 220, 200, 255), width=3)     # a reel of line
    img = composite(img, lay.finish())
    return img.convert("RGB")


def store_backdoor():
    img = _room((42, 38, 46), (84, 68, 48))
    lay = Layer(W, H)
    lay.rect(200, 90, 440, 588, fill=_c(PALETTE["wood"]))                      # the back door
    lay.rect(200, 90, 440, 588, outline=_c(PALETTE["wood_dk"]), width=12)
    lay.rect(400, 330, 430, 380, fill=_c(PALETTE["gold"]), radius=4)          # its lock
    lay.rect(470, 440, 600, 588, fill=_c(PALETTE["wood_dk"]))                 # a tool box with a magnet
    lay.rect(500, 420, 570, 440, fill=_c(PALETTE["vermilion"]))
    img = composite(img, lay.finish())
    return _lamp(img, 90, 150).convert("RGB")


def store_floor():
    img = _room((46, 40, 48), (96, 76, 54), seed_lines=8)
    lay = Layer(W, H)
    lay.polygon([(180, 700), (460, 700), (470, 716), (170, 716)], fill=(12, 10, 12, 255))  # a gap in the boards
    lay.ellipse(300, 703, 314, 713, fill=_c(PALETTE["gold"], 160))
    lay.rect(70, 300, 210, 588, fill=_c(PALETTE["wood_dk"]))                  # stacked boxes
    lay.rect(80, 200, 200, 300, fill=_c(PALETTE["wood"]))
    img = composite(img, lay.finish())
    return img.convert("RGB")


BACKGROUNDS = {
    "escape_office_desk": office_desk, "escape_office_door": office_door, "escape_office_shelf": office_shelf,
    "escape_office_window": office_window, "escape_store_front": store_front, "escape_store_scroll": store_scroll,
    "escape_store_backdoor": store_backdoor, "escape_store_floor": store_floor,
}


# --- close-ups and hot-spot pictures (events/)

def _closeup(draw):
    L = Layer(560, 560)
    L.rect(0, 0, 560, 560, fill=(30, 24, 22, 255))
    draw(L)
    return L.finish()


def desk_closeup(L):
    L.rect(40, 120, 520, 440, fill=_c(PALETTE["wood"]))
    L.rect(70, 150, 490, 410, fill=_c(PALETTE["wood_dk"]))
    L.rect(110, 190, 450, 370, fill=(24, 16, 14, 255))                           # the open drawer
    L.rect(300, 250, 380, 270, fill=_c(PALETTE["gold"]), radius=4)              # a small key inside
    L.ellipse(370, 240, 400, 280, fill=_c(PALETTE["gold"]))


def scroll_closeup(L):
    L.rect(150, 20, 410, 540, fill=_c(PALETTE["paper"]))
    L.polygon([(200, 300), (280, 140), (360, 300)], fill=(80, 96, 110, 255))
    L.polygon([(170, 360), (240, 240), (310, 360)], fill=(60, 70, 84, 255))


def scroll_mark():
    L = Layer(120, 120)
    L.ellipse(10, 10, 110, 110, outline=_c(PALETTE["vermilion"]), width=10)
    L.line([(30, 60), (90, 60)], fill=_c(PALETTE["vermilion"]), width=8)
    return L.finish()


def calendar():
    L = Layer(110, 150)
    L.rect(0, 0, 110, 150, fill=_c(PALETTE["paper"]))
    L.rect(0, 0, 110, 34, fill=_c(PALETTE["vermilion"]))
    for k in range(4):
        L.line([(14, 56 + k * 22), (96, 56 + k * 22)], fill=_c(PALETTE["ink"], 180), width=3)
    return L.finish()


def door_bar():
    L = Layer(320, 40)
    L.rect(0, 8, 320, 32, fill=_c(PALETTE["wood_dk"]), radius=6)
    L.rect(140, 0, 180, 40, fill=_c(PALETTE["gold"]))
    return L.finish()


def padlock():
    L = Layer(60, 70)
    L.arc(10, 0, 50, 44, 180, 360, fill=_c(PALETTE["gold"]), width=8)
    L.rect(4, 24, 56, 70, fill=_c(PALETTE["gold"]), radius=6)
    L.ellipse(24, 38, 36, 50, fill=_c(PALETTE["ink"]))
    return L.finish()


# --- items: a list picture (items/, 100 x 100) and a large one (events/, 400 x 400)

def small_key(L):
    L.ellipse(80, 150, 180, 250, fill=_c(PALETTE["gold"]))
    L.ellipse(110, 180, 150, 220, fill=(0, 0, 0, 0))
    L.rect(170, 188, 330, 212, fill=_c(PALETTE["gold"]))
    L.rect(290, 212, 310, 250, fill=_c(PALETTE["gold"]))


def fishing_line(L):
    L.ellipse(100, 100, 300, 300, fill=_c(PALETTE["wood"]))
    L.ellipse(150, 150, 250, 250, fill=(230, 230, 214, 255))
    L.ellipse(185, 185, 215, 215, fill=_c(PALETTE["wood_dk"]))
    L.line([(290, 220), (360, 330)], fill=(230, 230, 214, 255), width=3)


def magnet(L):
    L.arc(100, 80, 300, 280, 180, 360, fill=_c(PALETTE["vermilion"]), width=60)
    L.rect(100, 180, 160, 320, fill=_c(PALETTE["vermilion"]))
    L.rect(240, 180, 300, 320, fill=_c(PALETTE["vermilion"]))
    L.rect(100, 300, 160, 330, fill=(200, 200, 210, 255))
    L.rect(240, 300, 300, 330, fill=(200, 200, 210, 255))


def magnet_line(L):
    L.line([(200, 20), (200, 150)], fill=(230, 230, 214, 255), width=4)
    magnet(L)


def backdoor_key(L):
    L.ellipse(60, 140, 180, 260, fill=(170, 170, 180, 255))
    L.ellipse(95, 175, 145, 225, fill=(0, 0, 0, 0))
    L.rect(170, 186, 350, 214, fill=(170, 170, 180, 255))
    for x in (300, 330):
        L.rect(x, 214, x + 18, 256, fill=(170, 170, 180, 255))


ITEMS = {"small_key": small_key, "fishing_line": fishing_line, "magnet": magnet, "magnet_line": magnet_line,
         "backdoor_key": backdoor_key}

# --- translated words: title cards and tutorial pages

AVANT = {"ja": ("第一章", "灯籠町の夜"), "hant": ("第一章", "燈籠町之夜"), "hans": ("第一章", "灯笼町之夜")}
TUTORIAL_PAGES = {
    1: ("部屋から脱出しよう", "怪しい場所をタップして調べよう。\n左右の矢印で向きを変え、\n下の矢印で戻れます。",
        "從房間脫逃吧", "點擊可疑的地方來調查。\n左右箭頭可以轉換方向，\n下方箭頭可以返回。",
        "从房间逃脱吧", "点击可疑的地方来调查。\n左右箭头可以转换方向，\n下方箭头可以返回。"),
    2: ("アイテムを使う", "拾ったアイテムは下に並びます。\nタップすると選択され、\n選んだまま調べると使えます。",
        "使用道具", "撿到的道具會排在下方。\n點擊即可選擇，\n選著道具去調查就能使用。",
        "使用道具", "捡到的道具会排在下方。\n点击即可选择，\n选着道具去调查就能使用。"),
    3: ("アイテムを見る", "選んだアイテムをもう一度\nタップすると大きく見られます。\n絵をタップすると組み合わせも。",
        "查看道具", "再點一次選擇的道具，\n就能放大查看。\n點擊圖片還能組合道具。",
        "查看道具", "再点一次选择的道具，\n就能放大查看。\n点击图片还能组合道具。"),
    4: ("アップで調べる", "近づいて見た場所にも\n手がかりがあります。\n下の矢印で閉じます。",
        "靠近調查", "靠近查看的地方\n也藏著線索。\n下方箭頭可以關閉。",
        "靠近调查", "靠近查看的地方\n也藏着线索。\n下方箭头可以关闭。"),
    5: ("メニュー", "右上のメニューから\n設定やこの説明、\nタイトルへ戻れます。",
        "選單", "從右上角的選單\n可以進行設定、查看說明、\n回到標題畫面。",
        "菜单", "从右上角的菜单\n可以进行设置、查看说明、\n回到标题画面。"),
}


def tutorial_text(title, body):
    img = Image.new("RGBA", (480, 300), (0, 0, 0, 0))
    draw_text_centered(img, 240, 40, title, fit_font(SERIF_BOLD, title, 440, 38), _c(PALETTE["gold"]),
                       stroke=2, stroke_fill=_c(PALETTE["ink"]))
    f = font(SANS_BOLD, 24)
    for k, line in enumerate(body.split("\n")):
        draw_text_centered(img, 240, 120 + k * 50, line, f, _c(PALETTE["paper"]))
    return img


def tutorial_base(page):
    L = Layer(480, 300)
    L.rect(0, 0, 480, 300, fill=(20, 22, 44, 255), radius=12)
    L.rect(0, 0, 480, 300, outline=_c(PALETTE["gold"]), width=3, radius=12)
    lantern(L, 430, 250, 30, 40, body=PALETTE["amber"], cord=0)
    return L.finish()


def make(only=None):
    written = []
    for name, fn in BACKGROUNDS.items():
        written.append(save_png(fn(), os.path.join(IMAGES, "16-9", "bg", name + ".png")))
    ev = os.path.join(IMAGES, "events")
    written.append(save_png(_closeup(desk_closeup), os.path.join(ev, "desk_closeup.png")))
    written.append(save_png(_closeup(scroll_closeup), os.path.join(ev, "scroll_closeup.png")))
    for name, fn in {"scroll_mark": scroll_mark, "calendar": calendar, "door_bar": door_bar, "padlock": padlock}.items():
        written.append(save_png(fn(), os.path.join(ev, name + ".png")))
    for name, fn in ITEMS.items():
        L = Layer(400, 400)
        fn(L)
        big = shadowed(L.finish(), offset=(4, 8), radius=8, alpha=110)
        written.append(save_png(big, os.path.join(ev, name + ".png")))
        small = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
        small.alpha_composite(big.resize((92, 92), Image.LANCZOS), (4, 4))
        written.append(save_png(small, os.path.join(IMAGES, "items", name + ".png")))
    for lang, prefix in LANGS.items():
        first, second = AVANT[lang]
        if lang != "ja":
            base = os.path.join(CONTENT, prefix)
            written.append(save_png(interface.avant_card(first), os.path.join(base, "avant01_1.png")))
            written.append(save_png(interface.avant_card(second, "Lanternquill"), os.path.join(base, "avant01_2.png")))
        for page, texts in TUTORIAL_PAGES.items():
            i = ("ja", "hant", "hans").index(lang)
            root = os.path.join(CONTENT, prefix) if prefix else IMAGES
            written.append(save_png(tutorial_text(texts[2 * i], texts[2 * i + 1]),
                                    os.path.join(root, "parts", "tutorial", "tutorial_game_page%d.png" % page)))
    for page in TUTORIAL_PAGES:
        written.append(save_png(tutorial_base(page),
                                os.path.join(IMAGES, "parts", "tutorial", "tutorial_game_bgpage%d.png" % page)))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
