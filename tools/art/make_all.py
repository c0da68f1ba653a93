#!/usr/bin/env python3
"""Rebuilds every generated picture, sheet, particle effect, sound, music track and font copy of
the demo game under content/. Deterministic: running it twice gives identical bytes.

Needs the Debian packages python3-pil, python3-numpy, vorbis-tools (oggenc), fonts-noto-cjk
(lettering), fonts-ipafont-gothic and fonts-droid-fallback (the fonts shipped).

    python3 tools/art/make_all.py            # everything
    python3 tools/art/make_all.py pictures   # one group: pictures, sounds, music or fonts
"""

import os
import sys

sys.dont_write_bytecode = True   # keep the tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import debate  # noqa: E402
import effects  # noqa: E402
import figures  # noqa: E402
import fonts  # noqa: E402
import interface  # noqa: E402
import items  # noqa: E402
import kura  # noqa: E402
import layouts  # noqa: E402
import rooms  # noqa: E402
import music  # noqa: E402
import sheets  # noqa: E402
import translated  # noqa: E402
import sounds  # noqa: E402

GROUPS = {
    "pictures": [backgrounds, figures, interface, items, rooms, kura, effects, sheets, translated, debate],
    "layouts": [layouts],
    "sounds": [sounds],
    "music": [music],
    "fonts": [fonts],
}


def main(argv):
    names = argv[1:] or list(GROUPS)
    for name in names:
        if name not in GROUPS:
            raise SystemExit("unknown group %r; choose from %s" % (name, ", ".join(GROUPS)))
    count = 0
    for name in names:
        for module in GROUPS[name]:
            written = module.make()
            count += len(written)
            print("%-12s %3d files" % (module.__name__, len(written)))
    if "music" in names:
        print("loop starts (s):", music.LOOPS)
    print("%d files written" % count)


if __name__ == "__main__":
    main(sys.argv)
