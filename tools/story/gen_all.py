# Writes the demo's story, data and language files into content/.
import json, os, sys
sys.path.insert(0, os.path.dirname(__file__))
import data, escape101, escape201, lang, scene101, scene102, scene103, scene104, scene105, scene201, scene901, scene902

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
DIRS = {"ja": "", "hant": "lang/zh-Hant/", "hans": "lang/zh-Hans/"}

def write(rel, obj):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")

scenes = [m.make() for m in (scene101, scene102, scene103, scene104, scene105, scene201, scene901, scene902)]
for lg, d in DIRS.items():
    for s in scenes:
        write(d + "scenes/scene%03d.json" % s.no, s.build(lg))
    write(d + "data/settings.json", data.settings(lg))
    write(d + "data/characters.json", data.characters(lg))
    write(d + "data/items.json", data.items(lg))
    write(d + "data/hints.json", escape101.hints(lg))
    for view in escape101.views(lg) + escape201.views(lg):
        write(d + "escapes/view%03d.json" % view["ViewNo"], view)
write("lang/lang.json", lang.lang_file("ja"))
write("lang/zh-Hant/lang.json", lang.lang_file("hant"))
write("lang/zh-Hans/lang.json", lang.lang_file("hans"))
write("data/audio.json", data.audio(CONTENT))
write("data/dials.json", escape101.dials())
print("events:", sum(len(s.events) for s in scenes))
