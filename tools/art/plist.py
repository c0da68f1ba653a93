"""A small, deterministic XML property-list writer for the generated sheets and effects.

Dictionaries keep the order they were built in, so a file only changes when its content does.
"""

import os
from xml.sax.saxutils import escape


def _value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return [pad + ("<true/>" if v else "<false/>")]
    if isinstance(v, int):
        return [pad + "<integer>%d</integer>" % v]
    if isinstance(v, float):
        return [pad + "<real>%s</real>" % repr(v)]
    if isinstance(v, str):
        return [pad + "<string>%s</string>" % escape(v)]
    if isinstance(v, (list, tuple)):
        out = [pad + "<array>"]
        for item in v:
            out += _value(item, indent + 1)
        return out + [pad + "</array>"]
    if isinstance(v, dict):
        out = [pad + "<dict>"]
        for key, item in v.items():
            out.append(pad + "\t<key>%s</key>" % escape(key))
            out += _value(item, indent + 1)
        return out + [pad + "</dict>"]
    raise TypeError("no property-list form for %r" % (v,))


def dumps(root):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<plist version="1.0">']
    lines += _value(root, 0)
    lines.append("</plist>")
    return "\n".join(lines) + "\n"


def write_plist(root, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(root))
    return path
