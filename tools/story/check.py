import json, os, re, sys
from PIL import ImageFont
C = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
DIRS = {"ja": "", "hant": "lang/zh-Hant/", "hans": "lang/zh-Hans/"}
FONTS = {"ja": C + "/fonts/ipag.ttf", "hant": C + "/lang/zh-Hant/fonts/DroidSansFallbackFull.ttf", "hans": C + "/lang/zh-Hans/fonts/DroidSansFallbackFull.ttf"}
KNOWN = set("""label goto goto_scene end if_chapter_cleared if_chapter_allend if_selected verts_set verts_plus if_verts sw_set if_sw if_chapter chapter_state save debug save_clear save_selected analytics bonus_view ok_view review_view store_jump award_get menu_enabled skip_enabled pause resume reset_escape input_name
wait bgset bgeffect_set bgeffect_move bgeffect_end bgscreen_set bgscreen_end picset pictint picmove picend fadeout fadein screenset screenend layer_animation script playse playbgm stopbgm evidence_get
charset charchange charmove charzoom charrotate charstop charend charend_all emotion select select_type ending talk talkwin comment
item_get item_lost item_reset evidence_button argument_start argument_show argument_label argument_hide argument_end criminal_show life_damage life_recover life_apply life_check frame_view frame_open frame_close tutorial""".split())
INLINE = {"w", "l", "abort", "f", "us", "ue", "shake", "se", "flash", "tint", "move", "zoom", "rotate", "jump"}
problems = []
audio = json.load(open(C + "/data/audio.json"))

def width(ch):
    return 0.5 if ord(ch) < 0x80 else 1.0

def process(text, chars, where):
    def rep(m):
        body = m.group(1)
        name = body.split(" ")[0]
        opts = dict(o.split("=", 1) for o in body.split(" ")[1:] if o.count("=") == 1)
        if name in ("c", "cn", "cf"):
            ch = chars.get(int(opts.get("no", "0")))
            if not ch:
                problems.append("%s: unknown character %s" % (where, body)); return ""
            return ch[{"c": "Name", "cn": "NickName", "cf": "FullName"}[name]]
        if name not in INLINE:
            problems.append("%s: unknown inline %s" % (where, body))
        if name == "se" and opts.get("name") not in audio["SE"]:
            problems.append("%s: unknown se %s" % (where, body))
        return ""
    if text.count("[") != text.count("]"):
        problems.append("%s: bracket mismatch" % where)
    return re.sub(r"\[([^\]]*)\]", rep, text)

def check_fit(text, where, limit=20.5, lines=3):
    ls = text.split("\n")
    if len(ls) > lines:
        problems.append("%s: %d lines" % (where, len(ls)))
    for l in ls:
        w = sum(width(c) for c in l)
        if w > limit:
            problems.append("%s: line too wide (%.1f) %s" % (where, w, l))

import subprocess
_cs = {}
def charset(path):
    if path not in _cs:
        out = subprocess.run(["fc-query", "--format=%{charset}", path], capture_output=True, text=True).stdout
        r = []
        for tok in out.split():
            a, _, b = tok.partition("-"); a = int(a, 16); r.append((a, int(b, 16) if b else a))
        _cs[path] = r
    return _cs[path]
def check_glyphs(font, text, where, notdef):
    r = charset(font)
    for ch in set(text):
        if ch in "\n":
            continue
        if not any(a <= ord(ch) <= b for a, b in r):
            problems.append("%s: glyph missing %r" % (where, ch))

structures = {}
for lg, d in DIRS.items():
    font = FONTS[lg]; notdef = None
    chars = {c["No"]: c for c in json.load(open(C + "/" + d + "data/characters.json"))["Characters"]}
    items = {i["No"]: i for i in json.load(open(C + "/" + d + "data/items.json"))["Items"]}
    for c in chars.values():
        check_glyphs(font, c["Name"] + c["NickName"] + c["FullName"], lg + " chars", notdef)
    for i in items.values():
        check_glyphs(font, i["Name"] + i["Description"], lg + " items", notdef)
        for sub in ("items/", "events/"):
            if not os.path.exists(C + "/images/" + sub + i["Image"]):
                problems.append("missing item image " + sub + i["Image"])
    lf = json.load(open(C + "/lang/" + ("" if lg == "ja" else d[5:]) + "lang.json"))
    for k, v in lf["Text"].items():
        check_glyphs(font, v, lg + " text " + k, notdef)
    for k, v in lf["Image"].items():
        if not os.path.exists(C + "/images/" + v):
            problems.append("missing lang image %s %s" % (k, v))
    for no in (101, 102, 103, 104):
        path = C + "/" + d + "scenes/scene%03d.json" % no
        sc = json.load(open(path))
        ev = sc["Events"]
        labels = [e["Args"][0] for e in ev if e["Command"] == "label"]
        if len(labels) != len(set(labels)):
            problems.append("%s dup labels" % path)
        struct = []
        for n, e in enumerate(ev):
            cmd, a = e["Command"], e["Args"]
            where = "%s scene%d #%d %s" % (lg, no, n, cmd)
            if cmd not in KNOWN:
                problems.append(where + ": unknown command")
            if cmd == "talk":
                name = process(a[0], chars, where)
                msg = process(a[1], chars, where)
                check_fit(msg, where); check_glyphs(font, msg + name, where, notdef)
                struct.append((cmd, a[0], tuple(a[2:])))
                continue
            if cmd == "select":
                for x in a:
                    p = x.split(":")
                    if len(p) != 3:
                        problems.append(where + ": bad choice " + x)
                        continue
                    t = process(p[0], chars, where); check_fit(t, where, 17, 1); check_glyphs(font, t, where, notdef)
                    if p[1] not in labels:
                        problems.append(where + ": no label " + p[1])
                struct.append((cmd, tuple(x.split(":")[1:] for x in a).__str__()))
                continue
            if cmd in ("goto",) and a[0] not in labels: problems.append(where + ": no label")
            if cmd == "if_sw" and a[3] not in labels: problems.append(where + ": no label")
            if cmd == "if_selected" and a[1] not in labels: problems.append(where + ": no label")
            if cmd == "bgset" and not os.path.exists(C + "/images/16-9/bg/" + a[0]): problems.append(where + ": no bg")
            if cmd in ("picset",) and not os.path.exists(C + "/images/pictures/" + a[1]): problems.append(where + ": no picture")
            if cmd == "playbgm" and a[0] not in audio["BGM"]: problems.append(where + ": no bgm")
            if cmd == "playse" and a[0] not in audio["SE"]: problems.append(where + ": no se")
            if cmd == "bgeffect_set" and not os.path.exists(C + "/images/effects/" + a[0]): problems.append(where + ": no particle")
            if cmd in ("evidence_get", "item_get") and int(a[0]) not in items: problems.append(where + ": no item")
            if cmd == "emotion" and not os.path.exists(C + "/images/characters/emotion/emo_%s.png" % a[1]): problems.append(where + ": no emotion")
            if cmd == "charset":
                ch, face = (a[1].split(",") + ["1"])[:2]
                if not os.path.exists(C + "/images/characters/char%02d/char%02d_%02d.png" % (int(ch), int(ch), int(face))): problems.append(where + ": no face")
            if cmd == "script":
                process(a[0], chars, where)
            if cmd == "goto_scene" and not os.path.exists(C + "/scenes/scene%03d.json" % int(a[0])): problems.append(where + ": no scene")
            struct.append((cmd, tuple(a)))
        if not os.path.exists(C + "/images/16-9/bg/" + sc["InitBg"]): problems.append("no initbg")
        structures.setdefault(no, {})[lg] = struct
for no, s in structures.items():
    if not (s["ja"] == s["hant"] == s["hans"]):
        problems.append("structure differs in scene %d" % no)
print("\n".join(problems) if problems else "clean")
