"""Fonts shipped with the game, copied from Debian packages together with their licences.

Japanese: IPAGothic (fonts-ipafont-gothic, IPA Font License 1.0) in content/fonts/.
Traditional and Simplified Chinese: Droid Sans Fallback Full (fonts-droid-fallback, Apache 2.0)
in content/lang/zh-Hant/fonts/ and content/lang/zh-Hans/fonts/; the two copies are the same
file, which git stores once.
"""

import os
import shutil

from common import CONTENT

FONTS = [
    # (Debian package, installed font file, licence file in the package, target directories)
    ("fonts-ipafont-gothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
     "/usr/share/doc/fonts-ipafont-gothic/copyright", ["fonts"]),
    ("fonts-droid-fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
     "/usr/share/doc/fonts-droid-fallback/copyright", ["lang/zh-Hant/fonts", "lang/zh-Hans/fonts"]),
]
APACHE = "/usr/share/common-licenses/Apache-2.0"


def make(only=None):
    del only
    written = []
    for package, font_file, copyright_file, targets in FONTS:
        if not os.path.exists(font_file):
            raise SystemExit("%s is missing: apt-get install %s" % (font_file, package))
        base = os.path.splitext(os.path.basename(font_file))[0]
        for target in targets:
            folder = os.path.join(CONTENT, target)
            os.makedirs(folder, exist_ok=True)
            shutil.copyfile(font_file, os.path.join(folder, os.path.basename(font_file)))
            shutil.copyfile(copyright_file, os.path.join(folder, base + ".copyright.txt"))
            written += [os.path.join(folder, os.path.basename(font_file)), os.path.join(folder, base + ".copyright.txt")]
            if package == "fonts-droid-fallback":
                shutil.copyfile(APACHE, os.path.join(folder, "LICENSE-Apache-2.0.txt"))
                written.append(os.path.join(folder, "LICENSE-Apache-2.0.txt"))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
