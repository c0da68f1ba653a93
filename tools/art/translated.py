"""The translated copies of the pictures that carry writing, under content/lang/<key>/images/ with
the names the language files give them (tools/story/lang.py, "Image"). Drawn by the same
functions as the Japanese pictures, with the language's words.
"""

import os

from common import CONTENT, save_png
import interface
from common import PALETTE
from interface import LACQUER_HI

# Japanese, Traditional, Simplified.
WORDS = {
    "touch": ("タップしてはじめる", "點擊開始", "点击开始"),
    "beginning": ("はじめから", "從頭開始", "从头开始"),
    "continue": ("つづきから", "繼續遊戲", "继续游戏"),
    "footer": ("Lanternquill ～ 灯籠町事件帖 ～", "Lanternquill ～ 燈籠町事件帖 ～", "Lanternquill ～ 灯笼町事件帖 ～"),
    "logo": ("灯 籠 町 事 件 帖", "燈 籠 町 事 件 帖", "灯 笼 町 事 件 帖"),
    "menu": ("メニュー", "選單", "菜单"),
    "skip": ("スキップ", "快進", "快进"),
    "log": ("ログ", "記錄", "记录"),
    "evidence": ("証拠品", "證物", "证物"),
    "criminal": ("犯人は誰だ？", "犯人是誰？", "犯人是谁？"),
    "escape": ("脱出せよ", "逃出去！", "逃出去！"),
}
# Chapter select's words, in the order of interface.CHAPTER_SELECT_WORDS.
CHAPTER_SELECT = {
    "title": (("チャプター選択", "閉じる"), ("選擇章節", "關閉"), ("选择章节", "关闭")),
    "escape": ("脱出パート", "逃脫篇", "逃脱篇"),
    "mystery": ("ミステリー", "推理篇", "推理篇"),
    "ex": ("番外編", "番外篇", "番外篇"),
    "ep1": ("其の一", "其一", "其一"),
    "ep2": ("其の二", "其二", "其二"),
    "ep3": ("其の三", "其三", "其三"),
    "after": ("その後", "後日談", "后日谈"),
    "prologue": ("プロローグ", "序章", "序章"),
    "epilogue": ("エピローグ", "終章", "终章"),
}
NAMES = {1: ("鈴原 灯里", "鈴原 燈里", "铃原 灯里"), 2: ("筆塚 蓮", "筆塚 蓮", "笔冢 莲"), 3: ("花村 菊", "花村 菊", "花村 菊"),
         4: ("柳 宗太", "柳 宗太", "柳 宗太")}
LANGUAGES = (("zh-Hant", 1), ("zh-Hans", 2))


def pictures(i):
    w = {k: v[i] for k, v in WORDS.items()}
    p = {
        "parts/title/title_logo.png": interface.title_logo(w["logo"]),
        "parts/title/title_touch.png": interface.title_prompt(w["touch"]),
        "parts/title/title_beginning.png": interface.button(320, 84, w["beginning"], fill=PALETTE["vermilion"]),
        "parts/title/title_continue.png": interface.button(320, 84, w["continue"], fill=LACQUER_HI),
        "parts/title/title_new.png": interface.banner(120, 44, "NEW", fill=PALETTE["vermilion"], serif=False),
        "parts/common/footer_text.png": interface.footer_text(w["footer"]),
        "parts/novel/novel_menu_top.png": interface.header_bar(),
        "parts/novel/novel_criminal_title.png": interface.banner(520, 84, w["criminal"]),
        # The escape title card's last card, shown in every escape chapter.
        "avant02_3.png": interface.avant_card(w["escape"], None, accent=PALETTE["jade"]),
    }
    for key in ("menu", "skip", "log", "evidence"):
        p["parts/novel/btn_%s.png" % key] = interface.button(140, 56, w[key], fill=LACQUER_HI)
        p["parts/novel/btn_%s_on.png" % key] = interface.button(140, 56, w[key], fill=LACQUER_HI, pressed=True)
    for no, names in NAMES.items():
        p["parts/novel/char_name%02d.png" % no] = interface.name_plate(names[i])
    p.update(interface.chapter_select_pictures({k: v[i] for k, v in CHAPTER_SELECT.items()}))
    return p


def make(only=None):
    del only
    written = []
    for key, i in LANGUAGES:
        for name, img in sorted(pictures(i).items()):
            path = os.path.join(CONTENT, "lang", key, "images", name)
            save_png(img, path)
            written.append(path)
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
