"""The debate side of the story scene: its pictures (with the writing in all three languages) and
its layouts (the evidence file, the picture popup, the debate panel and its animations, the
culprit selection, the game-over dialog, the tutorial and the rule page).

Japanese pictures go under content/images/; the translated ones under
content/lang/<key>/images/ by the same name, where the game looks for them (a picture missing
there leaves the Japanese one in place)."""

import json
import os

from PIL import Image, ImageFont

from common import CONTENT, IMAGES, PALETTE, SANS_BOLD, SERIF_BOLD, Layer, blur, draw_text_centered, save_png, text_size
from interface import CREAM, GOLD, INK, LACQUER, LACQUER_HI, PAPER, _c, banner, button, panel

LANGS = ("ja", "zh-Hant", "zh-Hans")
# Faces of the Noto CJK collections: 0 Japanese, 2 Simplified, 3 Traditional Chinese.
FACE = {"ja": 0, "zh-Hant": 3, "zh-Hans": 2}


def face(path, size, lang):
    return ImageFont.truetype(path, size, index=FACE[lang])


def fit(path, text, max_w, size, lang):
    while size > 8:
        f = face(path, size, lang)
        if text_size(f, text)[0] <= max_w:
            return f
        size -= 1
    return face(path, size, lang)


def lettering(w, h, text, size, lang, col=CREAM, glow=None):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    f = fit(SERIF_BOLD, text, w - 24, size, lang)
    if glow:
        g = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw_text_centered(g, w / 2, h / 2, text, f, _c(glow, 220), stroke=8, stroke_fill=_c(glow, 220))
        img = Image.alpha_composite(img, blur(g, 8))
    draw_text_centered(img, w / 2, h / 2, text, f, _c(col), stroke=3, stroke_fill=_c(INK))
    return img


def text_page(w, h, title, lines, lang, title_col=PALETTE["vermilion"], line_h=58, size=30):
    """A page of writing on a clear ground: a heading and short lines."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw_text_centered(img, w / 2, 70, title, fit(SERIF_BOLD, title, w - 60, 42, lang), _c(title_col))
    for k, line in enumerate(lines):
        if line:
            draw_text_centered(img, w / 2, 170 + k * line_h, line, fit(SANS_BOLD, line, w - 50, size, lang), _c(INK))
    return img


def zh_banner(w, h, text, fill, lang):
    """The banner of interface.py, lettered in the language's own face."""
    img = banner(w, h, " ", fill=fill)
    f = fit(SERIF_BOLD, text, w - h * 0.7 - 30, int(h * 0.55), lang)
    draw_text_centered(img, w / 2, h / 2, text, f, _c(CREAM), stroke=2, stroke_fill=_c(INK))
    return img


# ---- pictures with writing, by language ---------------------------------------------------------

WORDS = {
    "start": ("議論開始", "辯論開始", "辩论开始"),
    "evidence_title": ("証拠品ファイル", "證物檔案", "证物档案"),
    "chance": ("証拠をつきつけろ！", "拿出證據來！", "拿出证据来！"),
    "choice": ("正しい答えを選べ！", "選出正確答案！", "选出正确答案！"),
}

RULES = {
    1: (("議論のルール", "辯論規則", "辩论规则"),
        (["証言の中に", "矛盾がひそんでいる。", "", "証拠品を長押しして", "怪しい発言に", "つきつけよう。"],
         ["證詞之中", "藏著矛盾。", "", "長按證物，", "拖到可疑的發言上", "亮出來吧。"],
         ["证词之中", "藏着矛盾。", "", "长按证物，", "拖到可疑的发言上", "亮出来吧。"])),
    2: (("ライフについて", "關於生命", "关于生命"),
        (["まちがった証拠を", "つきつけると", "ライフがひとつ減る。", "", "ライフがなくなると", "ゲームオーバー。"],
         ["亮出錯誤的證物，", "生命就會", "減少一個。", "", "生命用完，", "遊戲就結束了。"],
         ["亮出错误的证物，", "生命就会", "减少一个。", "", "生命用完，", "游戏就结束了。"])),
}

# The tutorial's pages, in order; the debate pages start at index 6 (the seventh page).
TUTORIAL = [
    (("物語を読む", "閱讀故事", "阅读故事"),
     (["画面をタップすると", "お話が進みます。", "", "文字の途中でタップすると", "一度に全部が出ます。"],
      ["點一下畫面，", "故事就會繼續。", "", "文字顯示途中點一下，", "會一次全部顯示。"],
      ["点一下画面，", "故事就会继续。", "", "文字显示途中点一下，", "会一次全部显示。"])),
    (("スキップとログ", "快轉與紀錄", "快进与记录"),
     (["スキップで", "次の場面まで進めます。", "", "ログでは", "読んだ会話を見返せます。"],
      ["按快轉，", "可以前進到下一個場景。", "", "在紀錄裡，", "可以回顧讀過的對話。"],
      ["按快进，", "可以前进到下一个场景。", "", "在记录里，", "可以回顾读过的对话。"])),
    (("証拠品ファイル", "證物檔案", "证物档案"),
     (["集めた証拠品は", "証拠品ボタンから", "いつでも見られます。", "", "拡大で絵を大きく見よう。"],
      ["收集到的證物，", "隨時可以從", "證物按鈕查看。", "", "按放大可以看大圖。"],
      ["收集到的证物，", "随时可以从", "证物按钮查看。", "", "按放大可以看大图。"])),
    (("選択肢", "選項", "选项"),
     (["選択肢が出たら", "ひとつ選んでください。", "", "まちがえても", "選びなおせることがあります。"],
      ["出現選項時，", "請選一個。", "", "選錯了，", "有時可以重新選擇。"],
      ["出现选项时，", "请选一个。", "", "选错了，", "有时可以重新选择。"])),
    (("セーブ", "存檔", "存档"),
     (["物語の区切りで", "自動でセーブされます。", "", "タイトルの「つづきから」で", "再開できます。"],
      ["在故事的段落處", "會自動存檔。", "", "從標題畫面的「繼續」", "就能接著玩。"],
      ["在故事的段落处", "会自动存档。", "", "从标题画面的「继续」", "就能接着玩。"])),
    (("メニュー", "選單", "菜单"),
     (["右上のメニューから", "設定やタイトルへ", "戻ることができます。", "", "議論の方法もここで読めます。"],
      ["從右上角的選單，", "可以進入設定", "或回到標題。", "", "辯論方法也能在這裡看。"],
      ["从右上角的菜单，", "可以进入设置", "或回到标题。", "", "辩论方法也能在这里看。"])),
    (("議論のしかた", "辯論的方法", "辩论的方法"),
     (["相手の証言を", "ひとつずつ読もう。", "", "おかしいと思ったら", "証拠品を指でつかみ、", "まん中の枠へ運ぼう。"],
      ["一句一句", "讀對方的證詞。", "", "覺得不對勁時，", "用手指拿起證物，", "拖到中間的框裡。"],
      ["一句一句", "读对方的证词。", "", "觉得不对劲时，", "用手指拿起证物，", "拖到中间的框里。"])),
    (("もどる・ライフ", "返回與生命", "返回与生命"),
     (["左の矢印で", "ひとつ前の証言に", "もどれます。", "", "まちがえると", "ライフが減ります。"],
      ["按左邊的箭頭，", "可以回到", "上一句證詞。", "", "答錯的話，", "生命會減少。"],
      ["按左边的箭头，", "可以回到", "上一句证词。", "", "答错的话，", "生命会减少。"])),
]


def lang_dir(lang):
    return IMAGES if lang == "ja" else os.path.join(CONTENT, "lang", lang, "images")


def worded_pictures(lang):
    i = LANGS.index(lang)
    p = {}
    p["parts/argument/argument_start.png"] = lettering(600, 180, WORDS["start"][i], 110, lang, glow=PALETTE["vermilion"])
    p["parts/novel/novel_evidence_title.png"] = lettering(360, 64, WORDS["evidence_title"][i], 40, lang,
                                                          col=PALETTE["amber_hi"])
    for no, (titles, lines) in RULES.items():
        if lang == "ja":
            continue   # interface.py draws the Japanese rule pages
        p["parts/argument/argument_rule%d_text.png" % no] = text_page(540, 720, titles[i], lines[i], lang, line_h=66,
                                                                      size=32)
    for k, (titles, lines) in enumerate(TUTORIAL, start=1):
        p["parts/tutorial/tutorial_page%d.png" % k] = text_page(520, 600, titles[i], lines[i], lang)
    if lang != "ja":
        # The Japanese ones come from interface.py (the culprit banner's translations from
        # translated.py); the ticker's banners lie in the language directory itself.
        p["argument_chance.png"] = zh_banner(560, 64, WORDS["chance"][i], PALETTE["vermilion"], lang)
        p["argument_choice.png"] = zh_banner(560, 64, WORDS["choice"][i], (40, 70, 120), lang)
    return p


# ---- pictures without writing ---------------------------------------------------------------------

def submit_area():
    w, h = 420, 200
    L = Layer(w, h)
    L.rect(4, 4, w - 4, h - 4, fill=_c(PALETTE["vermilion_dk"], 120), radius=26)
    L.rect(6, 6, w - 6, h - 6, outline=_c(PALETTE["amber"]), width=5, radius=24)
    L.rect(20, 20, w - 20, h - 20, outline=_c(PALETTE["amber_hi"], 140), width=2, radius=16)
    cx, cy = w / 2, h / 2
    L.ellipse(cx - 60, cy - 60, cx + 60, cy + 60, outline=_c(PALETTE["amber_hi"]), width=6)
    L.ellipse(cx - 30, cy - 30, cx + 30, cy + 30, outline=_c(PALETTE["amber_hi"]), width=5)
    L.ellipse(cx - 8, cy - 8, cx + 8, cy + 8, fill=_c(PALETTE["amber_hi"]))
    return L.finish()


def burst(size=560):
    """The objection: a jagged star of light with an exclamation mark."""
    import math
    L = Layer(size, size)
    c = size / 2
    pts = []
    for k in range(28):
        r = c * (0.98 if k % 2 == 0 else 0.62 + 0.08 * ((k * 7) % 3))
        a = math.radians(k * 360 / 28 - 90)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    L.polygon(pts, fill=_c(PALETTE["vermilion"]), outline=_c(GOLD), width=6)
    inner = [(c + (x - c) * 0.72, c + (y - c) * 0.72) for x, y in pts]
    L.polygon(inner, fill=_c(PALETTE["amber"]))
    img = L.finish()
    draw_text_centered(img, c, c, "！", ImageFont.truetype(SERIF_BOLD, int(size * 0.5), index=0), _c(CREAM),
                       stroke=8, stroke_fill=_c(INK))
    return img


def band(w=640, h=240):
    L = Layer(w, h)
    L.rect(0, 0, w, h, fill=_c((16, 12, 30), 220))
    L.rect(0, 10, w, 16, fill=_c(GOLD))
    L.rect(0, h - 16, w, h - 10, fill=_c(GOLD))
    return L.finish()


def culprit_card(w=270, h=330):
    return panel(w, h, fill=LACQUER_HI, radius=18)


def plain_pictures():
    p = {}
    p["parts/argument/argument_submit_area.png"] = submit_area()
    p["parts/argument/argument_burst.png"] = burst()
    p["parts/argument/argument_band.png"] = band()
    p["parts/argument/argument_strip.png"] = panel(640, 150, fill=LACQUER, radius=12, alpha=225)
    p["parts/argument/argument_name.png"] = panel(440, 60, fill=(20, 22, 40), radius=14, alpha=230)
    p["parts/novel/criminal_card.png"] = culprit_card()
    p["parts/novel/detail_frame.png"] = panel(580, 500, fill=(20, 22, 40), radius=22, alpha=240)
    p["parts/novel/description_bg.png"] = panel(540, 230, fill=PAPER, border=GOLD, radius=14, inner=False, alpha=255)
    p["parts/novel/tutorial_frame.png"] = panel(600, 900, fill=PAPER, border=PALETTE["vermilion"], radius=24, alpha=250)
    p["parts/novel/evidence_button.png"] = button(180, 60, None, fill=LACQUER_HI)
    return p


# ---- layouts ----------------------------------------------------------------------------------------

FONT = "fonts/ipag.ttf"


def write(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=1)
        out.write("\n")


def shade(name="PanelBg", opacity=150, size=(640, 1136)):
    return {"Kind": "Panel", "Name": name, "Size": list(size), "BackgroundColor": [0, 0, 0],
            "BackgroundOpacity": opacity, "TouchEnabled": True, "Swallow": True}


def text(name, pos, words="", size=26, color=(246, 232, 200), anchor=(0.5, 0.5), area=None, halign=None, valign=None):
    node = {"Kind": "Text", "Name": name, "Position": list(pos), "Anchor": list(anchor), "Font": FONT,
            "FontSize": size, "TextColor": list(color), "Text": words}
    if area:
        node["AreaSize"] = list(area)
        node["Size"] = list(area)
    if halign:
        node["HAlign"] = halign
    if valign:
        node["VAlign"] = valign
    return node


def dialog_button(name, pos, title, size=(240, 76)):
    return {"Kind": "Button", "Name": name, "Anchor": [0.5, 0.5], "Position": list(pos), "Size": list(size),
            "Scale9": True, "CapInsets": [33, 33, 134, 14], "Normal": "images/parts/common/common_panel_btn1.png",
            "TitleFont": FONT, "TitleFontSize": 28, "TitleColor": [246, 232, 200], "Title": title}


def close_button(pos):
    return {"Kind": "Button", "Name": "ButtonClose", "Anchor": [0.5, 0.5], "Position": list(pos),
            "Normal": "images/parts/common/common_button_close.png"}


def layout(root, timeline=None):
    doc = {"Version": 1, "Root": root}
    if timeline:
        doc["Timeline"] = timeline
    return doc


def evidence_view():
    # PanelEvents, 600 × 800, from the top: heading, picture and zoom, name, description, tabs,
    # the group's items, the two rule buttons.
    tabs = []
    for k in range(1, 6):
        tabs.append({"Kind": "Button", "Name": "ButtonTab%d" % k, "Anchor": [0.5, 0], "Position": [56 + (k - 1) * 112, 0],
                     "Normal": "images/parts/novel/novel_item_tab_disabled.png",
                     "Children": [text("TextTab%d" % k, (56, 30), "", 22)]})
    events = {"Kind": "Panel", "Name": "PanelEvents", "Position": [20, 110], "Size": [600, 800],
              "BackgroundImage": "images/parts/novel/panel_evidence.png", "TouchEnabled": True, "Swallow": True,
              "Children": [
                  {"Kind": "Sprite", "Name": "SpriteText", "Image": "images/parts/novel/novel_evidence_title.png",
                   "Anchor": [0.5, 0.5], "Position": [300, 756]},
                  close_button((556, 756)),
                  {"Kind": "Panel", "Name": "PanelImage", "Position": [30, 490], "Size": [240, 230],
                   "BackgroundColor": [20, 22, 40], "BackgroundOpacity": 200},
                  dialog_button("ButtonZoom", (430, 610), "拡大", (200, 70)),
                  {"Kind": "Panel", "Name": "PanelDetail", "Position": [30, 272], "Size": [540, 210], "Children": [
                      text("TextName", (0, 188), "", 28, color=(255, 222, 150), anchor=(0, 0.5)),
                      {"Kind": "Sprite", "Name": "SpriteDescriptionBg", "Image": "images/parts/novel/description_bg.png",
                       "Anchor": [0, 0], "Position": [0, -6], "Scale": [1.0, 0.76]},
                      {"Kind": "ScrollView", "Name": "ScrollViewDescription", "Position": [10, 0], "Size": [520, 160],
                       "Direction": "Vertical", "Clipping": True},
                  ]},
                  {"Kind": "Panel", "Name": "ImageItemList", "Position": [20, 80], "Size": [560, 186], "Children": [
                      {"Kind": "ListView", "Name": "ListViewItem", "Position": [0, 0], "Size": [560, 122],
                       "Direction": "Horizontal", "ItemsMargin": 8, "Gravity": "CenterVertical",
                       "BackgroundColor": [20, 22, 40], "BackgroundOpacity": 160},
                      {"Kind": "Panel", "Name": "PanelTab", "Position": [0, 122], "Size": [560, 62], "Children": tabs},
                  ]},
                  dialog_button("ButtonEscape", (160, 42), "脱出のルール", (250, 60)),
                  dialog_button("ButtonDetective", (440, 42), "推理のルール", (250, 60)),
              ]}
    return layout({"Kind": "Node", "Name": "EvidenceViewNode", "Size": [640, 1136],
                   "Children": [shade("PanelBg", 120), events]})


def item_node():
    # The frame lies under the item's picture, which the game sets as PanelBgItem's background.
    return layout({"Kind": "Node", "Name": "ItemNode", "Size": [110, 110], "Children": [
        {"Kind": "Sprite", "Name": "SpriteFrame", "Image": "images/parts/novel/item_frame.png",
         "Anchor": [0.5, 0.5], "Position": [55, 55], "Scale": 0.92},
        {"Kind": "Panel", "Name": "PanelBgItem", "Size": [110, 110]},
        {"Kind": "Panel", "Name": "PanelBgSelect", "Size": [110, 110], "Visible": False, "Children": [
            {"Kind": "Sprite", "Name": "SpriteSelect", "Image": "images/parts/novel/item_select.png",
             "Anchor": [0.5, 0.5], "Position": [55, 55], "Scale": 0.9}]},
    ]})


def view_text():
    return layout({"Kind": "Node", "Name": "ViewTextLayer", "Size": [520, 160], "Children": [
        text("TextContext", (0, 160), "", 24, color=(36, 30, 44), anchor=(0, 1), area=(510, 34), halign="Left",
             valign="Top")]})


def detail_view():
    return layout({"Kind": "Node", "Name": "NovelDetailViewLayer", "Size": [640, 1136], "Children": [
        shade("PanelBg", 150),
        {"Kind": "Panel", "Name": "PanelEvents", "Anchor": [0.5, 0.5], "Position": [320, 568], "Size": [580, 500],
         "BackgroundImage": "images/parts/novel/detail_frame.png", "TouchEnabled": True, "Swallow": True,
         "Children": [
             {"Kind": "Panel", "Name": "PanelDetail", "Position": [90, 50], "Size": [400, 400]},
             close_button((540, 460)),
         ]},
    ]})


def argument_layer():
    return layout({"Kind": "Node", "Name": "ArgumentLayer", "Size": [640, 520], "Children": [
        {"Kind": "Image", "Name": "ImageItemList", "Image": "images/parts/argument/argument_strip.png",
         "Anchor": [0, 0], "Position": [0, 0], "Children": [
             {"Kind": "ListView", "Name": "ListViewItem", "Position": [20, 20], "Size": [600, 110],
              "Direction": "Horizontal", "ItemsMargin": 10, "Gravity": "CenterVertical",
              "TouchEnabled": True, "Swallow": True}]},
        {"Kind": "Image", "Name": "ImageItemName", "Image": "images/parts/argument/argument_name.png",
         "Anchor": [0.5, 0.5], "Position": [380, 186], "Children": [
             text("TextItemName", (20, 30), "", 26, color=(255, 222, 150), anchor=(0, 0.5)),
             {"Kind": "Button", "Name": "ButtonDetail", "Anchor": [0.5, 0.5], "Position": [360, 30], "Size": [140, 48],
              "Scale9": True, "CapInsets": [33, 33, 134, 14], "Normal": "images/parts/common/common_panel_btn1.png",
              "Children": [text("Text", (70, 26), "くわしく", 22)]}]},
        {"Kind": "Button", "Name": "ButtonBack", "Anchor": [0.5, 0.5], "Position": [60, 186],
         "Normal": "images/parts/game/game_move_back.png", "Visible": False},
        {"Kind": "Panel", "Name": "PanelSubmit", "Anchor": [0.5, 0.5], "Position": [320, 360], "Size": [420, 200],
         "Visible": False, "Children": [
             {"Kind": "Sprite", "Name": "SpriteSubmit", "Image": "images/parts/argument/argument_submit_area.png",
              "Anchor": [0, 0]}]},
    ]}, {"FrameRate": 60, "Duration": 60, "Animations": [{"Name": "animation_0", "Start": 0, "End": 60}],
         # Played on the submit area: it breathes while something is held.
         "Tracks": [{"Node": "", "Property": "Scale",
                     "Keys": [{"Frame": 0, "Value": 1.0, "Ease": "InOut"}, {"Frame": 30, "Value": 1.06, "Ease": "InOut"},
                              {"Frame": 60, "Value": 1.0}]}]})


def argument_start():
    return layout({"Kind": "Node", "Name": "ArgumentStartLayer", "Size": [640, 1136], "Children": [
        {"Kind": "Panel", "Name": "PanelShield", "Size": [640, 1136], "TouchEnabled": True, "Swallow": True},
        {"Kind": "Node", "Name": "PanelEffect", "Position": [320, 640], "Children": [
            {"Kind": "Sprite", "Name": "SpriteBand", "Image": "images/parts/argument/argument_band.png",
             "Anchor": [0.5, 0.5], "Scale": [1.0, 0.0]},
            {"Kind": "Sprite", "Name": "SpriteTitle", "Image": "images/parts/argument/argument_start.png",
             "Anchor": [0.5, 0.5], "Opacity": 0}]},
    ]}, {"FrameRate": 60, "Duration": 100, "Animations": [{"Name": "animation_0", "Start": 0, "End": 100}],
         "Tracks": [
             {"Node": "PanelEffect/SpriteBand", "Property": "Scale",
              "Keys": [{"Frame": 0, "Value": [1.0, 0.0], "Ease": "Out"}, {"Frame": 12, "Value": [1.0, 1.0]},
                       {"Frame": 84, "Value": [1.0, 1.0], "Ease": "In"}, {"Frame": 100, "Value": [1.0, 0.0]}]},
             {"Node": "PanelEffect/SpriteTitle", "Property": "Scale",
              "Keys": [{"Frame": 8, "Value": 2.4, "Ease": "Out"}, {"Frame": 22, "Value": 1.0}]},
             {"Node": "PanelEffect/SpriteTitle", "Property": "Opacity",
              "Keys": [{"Frame": 8, "Value": 0}, {"Frame": 18, "Value": 255}, {"Frame": 84, "Value": 255},
                       {"Frame": 96, "Value": 0}]}]})


def argument_submit():
    return layout({"Kind": "Node", "Name": "ArgumentSubmitLayer", "Size": [640, 1136], "Children": [
        {"Kind": "Panel", "Name": "PanelFlash", "Size": [640, 1136], "BackgroundColor": [255, 255, 255],
         "BackgroundOpacity": 255, "Opacity": 0, "TouchEnabled": True, "Swallow": True},
        {"Kind": "Sprite", "Name": "SpriteBurst", "Image": "images/parts/argument/argument_burst.png",
         "Anchor": [0.5, 0.5], "Position": [320, 620], "Scale": 0.0}]},
        {"FrameRate": 60, "Duration": 60, "Animations": [{"Name": "animation_0", "Start": 0, "End": 60}],
         "Tracks": [
             {"Node": "PanelFlash", "Property": "Opacity",
              "Keys": [{"Frame": 0, "Value": 200}, {"Frame": 10, "Value": 0}]},
             {"Node": "SpriteBurst", "Property": "Scale",
              "Keys": [{"Frame": 0, "Value": 0.2, "Ease": "Out"}, {"Frame": 10, "Value": 1.1},
                       {"Frame": 16, "Value": 1.0}, {"Frame": 48, "Value": 1.0, "Ease": "In"}, {"Frame": 60, "Value": 1.4}]},
             {"Node": "SpriteBurst", "Property": "Rotation",
              "Keys": [{"Frame": 0, "Value": -12, "Ease": "Out"}, {"Frame": 16, "Value": 0}]},
             {"Node": "SpriteBurst", "Property": "Opacity",
              "Keys": [{"Frame": 0, "Value": 255}, {"Frame": 48, "Value": 255}, {"Frame": 60, "Value": 0}]}]})


def criminal():
    buttons = []
    tracks = []
    for k in range(1, 5):
        col, row = (k - 1) % 2, (k - 1) // 2
        x, y = 165 + col * 310, 640 - row * 345
        figure = "images/characters/char%02d/char%02d_01.png" % (k, k)
        buttons.append({"Kind": "Button", "Name": "ButtonChar%d" % k, "Anchor": [0.5, 0.5], "Position": [x, y],
                        "Normal": "images/parts/novel/criminal_card.png", "Children": [
                            {"Kind": "Panel", "Name": "PanelFigure%d" % k, "Position": [10, 70], "Size": [250, 250],
                             "Clipping": True, "Children": [
                                 {"Kind": "Sprite", "Name": "SpriteFigure%d" % k, "Image": figure, "Anchor": [0.5, 1.0],
                                  "Position": [125, 290], "Scale": 0.5}]},
                            {"Kind": "Node", "Name": "NodeChar%d" % k, "Position": [135, 40], "Children": [
                                {"Kind": "Sprite", "Name": "SpriteBase", "Anchor": [0.5, 0.5], "Children": [
                                    {"Kind": "Sprite", "Name": "SpriteName",
                                     "Image": "images/parts/novel/char_name%02d.png" % k, "Anchor": [0.5, 0.5]}]}]}]})
        start = 10 + (k - 1) * 9
        tracks.append({"Node": "ButtonChar%d" % k, "Property": "Scale",
                       "Keys": [{"Frame": 0, "Value": 0.0}, {"Frame": start, "Value": 0.0, "Ease": "Out"},
                                {"Frame": start + 12, "Value": 1.0}]})
    tracks.append({"Node": "SpriteTitle", "Property": "Scale",
                   "Keys": [{"Frame": 0, "Value": 1.8, "Ease": "Out"}, {"Frame": 10, "Value": 1.0}]})
    return layout({"Kind": "Panel", "Name": "CriminalLayer", "Size": [640, 1136], "BackgroundColor": [0, 0, 0],
                   "BackgroundOpacity": 170, "TouchEnabled": True, "Swallow": True,
                   "Children": [{"Kind": "Sprite", "Name": "SpriteTitle",
                                 "Image": "images/parts/novel/novel_criminal_title.png", "Anchor": [0.5, 0.5],
                                 "Position": [320, 880]}] + buttons},
                  {"FrameRate": 60, "Duration": 60, "Animations": [{"Name": "animation_0", "Start": 0, "End": 60}],
                   "Tracks": tracks})


def game_over():
    return layout({"Kind": "Node", "Name": "GameOverLayer", "Size": [640, 1136], "Children": [
        shade("PanelShade", 160),
        {"Kind": "Panel", "Name": "PanelDialog", "Anchor": [0.5, 0.5], "Position": [320, 568], "Size": [520, 440],
         "BackgroundImage": "images/parts/common/common_panel_frame1.png", "CapInsets": [48, 48, 64, 64],
         "TouchEnabled": True, "Swallow": True, "Children": [
             {"Kind": "Sprite", "Name": "SpriteHeart", "Image": "images/parts/novel/novel_header_nolife.png",
              "Anchor": [0.5, 0.5], "Position": [260, 360], "Scale": 1.4},
             text("TextDescription", (260, 262), "", 30, area=(460, 90), halign="Center", valign="Center"),
             dialog_button("ButtonVideo", (260, 160), "", (360, 76)),
             dialog_button("ButtonClose", (260, 70), "", (360, 76)),
         ]}]})


def tutorial():
    pages = []
    for k in range(1, len(TUTORIAL) + 1):
        pages.append({"Kind": "Panel", "Name": "PanelPage%d" % k, "Size": [520, 620], "Children": [
            {"Kind": "Sprite", "Name": "SpriteText", "Image": "images/parts/tutorial/tutorial_page%d.png" % k,
             "Anchor": [0.5, 0.5], "Position": [260, 320]}]})
    return layout({"Kind": "Node", "Name": "NovelTutorialLayer", "Size": [640, 1136], "Children": [
        shade("PanelShade", 150),
        {"Kind": "Panel", "Name": "PanelDialog", "Anchor": [0.5, 0.5], "Position": [320, 568], "Size": [600, 860],
         "BackgroundImage": "images/parts/novel/tutorial_frame.png", "TouchEnabled": True, "Swallow": True,
         "Children": [
             text("TextTitle", (300, 800), "遊び方", 34, color=(190, 58, 42)),
             close_button((556, 810)),
             {"Kind": "PageView", "Name": "PageViewHelp", "Position": [40, 80], "Size": [520, 620],
              "Children": pages},
             text("TextSwipe", (300, 50), "◀　▶", 26, color=(118, 34, 30)),
         ]}]})


def rule_view():
    return layout({"Kind": "Node", "Name": "RuleViewLayer", "Size": [640, 1136], "Children": [
        shade("PanelBg", 150),
        {"Kind": "Panel", "Name": "PanelEvents", "Anchor": [0.5, 0.5], "Position": [320, 568], "Size": [540, 720],
         "TouchEnabled": True, "Swallow": True, "Children": [close_button((520, 700))]}]})


LAYOUTS = {
    "layers/EvidenceViewNode.csb": evidence_view,
    "layers/ItemNode.csb": item_node,
    "layers/ViewTextLayer.csb": view_text,
    "layers/NovelDetailViewLayer.csb": detail_view,
    "layers/ArgumentLayer.csb": argument_layer,
    "layers/ArgumentStartLayer.csb": argument_start,
    "layers/ArgumentSubmitLayer.csb": argument_submit,
    "layers/CriminalLayer.csb": criminal,
    "layers/GameOverLayer.csb": game_over,
    "layers/NovelTutorialLayer.csb": tutorial,
    "layers/RuleViewLayer.csb": rule_view,
}


def make_pictures():
    written = []
    for name, img in plain_pictures().items():
        written.append(save_png(img, os.path.join(IMAGES, name)))
    for lang in LANGS:
        for name, img in worded_pictures(lang).items():
            written.append(save_png(img, os.path.join(lang_dir(lang), name)))
    return written


def make_layouts():
    written = []
    for name, build in LAYOUTS.items():
        path = os.path.join(CONTENT, name)
        write(path, build())
        written.append(path)
    return written


def make():
    return make_pictures() + make_layouts()


if __name__ == "__main__":
    make()
