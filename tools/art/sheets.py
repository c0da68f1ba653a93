"""Sprite sheets (docs/sprite-sheets.md): the frames the game asks for by name, packed into one
picture per sheet. Frame names are the full picture paths the game uses
("images/parts/game/game_move_back.png"), so a frame and the loose file of the same name agree.
"""

import os

from PIL import Image

from common import IMAGES, save_png
import interface
from plist import write_plist

PAD = 2          # empty pixels around each frame, so filtering never bleeds a neighbour in
SHEET_W = 1024


def pack(frames):
    """Shelf packing, tallest first; frames: list of (name, picture). Returns (sheet, rects)."""
    order = sorted(frames, key=lambda f: (-f[1].height, -f[1].width, f[0]))
    x = y = shelf = 0
    rects = {}
    for name, img in order:
        w, h = img.width + PAD * 2, img.height + PAD * 2
        if x + w > SHEET_W:
            x, y, shelf = 0, y + shelf, 0
        rects[name] = (x + PAD, y + PAD, img.width, img.height)
        x += w
        shelf = max(shelf, h)
    sheet = Image.new("RGBA", (SHEET_W, y + shelf), (0, 0, 0, 0))
    pictures = dict(frames)
    for name in sorted(rects):
        rx, ry, _, _ = rects[name]
        sheet.alpha_composite(pictures[name], (rx, ry))
    return sheet, rects


def write_sheet(plist_path, picture_name, frames):
    sheet, rects = pack(frames)
    save_png(sheet, os.path.join(os.path.dirname(plist_path), picture_name))
    body = {"frames": {}, "metadata": {"textureFileName": picture_name, "size": "{%d,%d}" % sheet.size}}
    for name, _ in frames:      # the file lists frames in the order given, which is by name
        x, y, w, h = rects[name]
        body["frames"][name] = {"rect": "{{%d,%d},{%d,%d}}" % (x, y, w, h)}
    return write_plist(body, plist_path)


# Frames that the story and escape scenes take from the frame cache, by folder.
NOVEL_FRAMES = ["msg_select.png", "msg_select_locked.png", "novel_header_life.png", "novel_header_nolife.png",
                "novel_item_tab_enabled.png", "novel_item_tab_disabled.png", "msg_next.png", "msg_nameplate.png",
                "btn_hide.png", "item_frame.png", "item_select.png"]
COMMON_FRAMES = ["common_panel_frame1.png", "common_panel_frame2.png", "common_panel_frame3.png",
                 "common_panel_btn1.png", "common_panel_btn2.png", "common_panel_btn3.png",
                 "common_button_close.png", "saving_circle.png", "common_button_yes.png", "common_button_no.png",
                 "common_button_ok.png", "common_check_off.png", "common_check_on.png", "common_slider_ball.png"]
GAME_FRAMES = ["game_move_left.png", "game_move_right.png", "game_move_back.png", "game_move_close.png",
               "game_button_camera.png", "game_button_memo.png", "game_button_hint.png", "game_button_menu.png",
               "game_rotate_left.png", "game_rotate_right.png", "game_pwhite_on.png", "game_pblack_on.png",
               "game_exchap_btblack.png", "game_exchap_btwhite.png", "game_exchap_btunlock.png",
               "game_item_frame.png", "game_item_select.png"]


def _frames(pictures, folder, names):
    return [("images/parts/%s/%s" % (folder, n), pictures["parts/%s/%s" % (folder, n)]) for n in names]


def digits_sheet(prefix, chars, w, h, bg=None):
    frames = []
    for ch in chars:
        frames.append(("%s%s.png" % (prefix, ch), interface.digit_sprite(ch, w, h, bg=bg)))
    return frames


def make(only=None):
    del only
    pictures = interface.pictures()
    written = []
    common = _frames(pictures, "common", COMMON_FRAMES)
    novel = _frames(pictures, "novel", NOVEL_FRAMES)
    game = _frames(pictures, "game", GAME_FRAMES)
    written.append(write_sheet(os.path.join(IMAGES, "parts", "GameScenePlist.plist"), "GameScenePlist.png",
                               sorted(common + novel + game)))
    written.append(write_sheet(os.path.join(IMAGES, "parts", "NovelScenePlist.plist"), "NovelScenePlist.png",
                               sorted(common + novel)))
    # countdown digits: "images/parts/chars/dig/dig01_0.png" ... in the sheet "dig01.plist"
    dig = digits_sheet("images/parts/chars/dig/dig01_", "0123456789", 34, 48)
    written.append(write_sheet(os.path.join(IMAGES, "parts", "chars", "dig", "dig01.plist"), "dig01.png", dig))
    # dial locks: a wheel of digits (dial01) and a wheel of lantern-town signs (dial02)
    wheel = ((40, 36, 60), (218, 168, 78))
    d1 = digits_sheet("images/parts/chars/dials/dial01_", "0123456789", 64, 84, bg=wheel)
    written.append(write_sheet(os.path.join(IMAGES, "parts", "chars", "dials", "dial01.plist"), "dial01.png", d1))
    signs = {"A": "灯", "B": "月", "C": "川", "D": "茶", "E": "筆", "F": "橋"}
    d2 = [("images/parts/chars/dials/dial02_%s.png" % k, interface.digit_sprite(v, 64, 84, bg=wheel))
          for k, v in signs.items()]
    written.append(write_sheet(os.path.join(IMAGES, "parts", "chars", "dials", "dial02.plist"), "dial02.png", d2))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
