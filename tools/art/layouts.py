"""Character and emotion layouts: each figure picture and each emotion bubble wrapped in a
layout file with its timeline (docs/layouts.md).

Characters: content/images/characters/charNN/charNN_FF.csb, the figure standing on its bottom
centre, with a slow breathing loop. Emotions: content/images/characters/emotion/emo_NAME.csb, a
bubble that pops up, holds and fades (the story removes it at its last frame)."""

import json
import os

from common import CONTENT

CHARACTERS = [1, 2, 3, 4]
FACES = [1, 2, 3, 4, 5, 6, 11]
FIGURE_SIZE = (440, 880)
EMOTIONS = ["anger", "idea", "note", "question", "silence", "surprise", "sweat"]


def write(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, ensure_ascii=False, indent=2, sort_keys=False)
        out.write("\n")


def character_layout(character, face):
    w, h = FIGURE_SIZE
    picture = "images/characters/char%02d/char%02d_%02d.png" % (character, character, face)
    return {
        "Version": 1,
        "Root": {
            "Name": "CharLayout%02d_%02d" % (character, face),
            "Size": [w, h],
            "Anchor": [0.5, 0.0],
            "Children": [
                {"Kind": "Sprite", "Name": "SpriteBody", "Image": picture,
                 "Anchor": [0.5, 0.0], "Position": [w / 2, 0]},
            ],
        },
        # Breathing: the figure grows by half a percent and back every four seconds.
        "Timeline": {
            "FrameRate": 60,
            "Duration": 240,
            "Animations": [{"Name": "animation_0", "Start": 0, "End": 240}],
            "Tracks": [
                {"Node": "SpriteBody", "Property": "Scale",
                 "Keys": [{"Frame": 0, "Value": [1.0, 1.0], "Ease": "InOut"},
                          {"Frame": 120, "Value": [1.0, 1.005], "Ease": "InOut"},
                          {"Frame": 240, "Value": [1.0, 1.0]}]},
            ],
        },
    }


def emotion_layout(name):
    return {
        "Version": 1,
        "Root": {
            "Name": "EmoLayout_%s" % name,
            "Size": [120, 120],
            "Anchor": [0.5, 0.0],
            "Children": [
                {"Kind": "Sprite", "Name": "SpriteEmotion", "Image": "images/characters/emotion/emo_%s.png" % name,
                 "Anchor": [0.5, 0.0], "Position": [60, 0], "Scale": 0.0},
            ],
        },
        # Pops up in 0.15 s with a small overshoot, holds, and fades out by 1.2 s.
        "Timeline": {
            "FrameRate": 60,
            "Duration": 72,
            "Animations": [{"Name": "animation_0", "Start": 0, "End": 72}],
            "Tracks": [
                {"Node": "SpriteEmotion", "Property": "Scale",
                 "Keys": [{"Frame": 0, "Value": 0.0, "Ease": "Out"}, {"Frame": 9, "Value": 1.15},
                          {"Frame": 14, "Value": 1.0}]},
                {"Node": "SpriteEmotion", "Property": "Opacity",
                 "Keys": [{"Frame": 0, "Value": 255}, {"Frame": 54, "Value": 255}, {"Frame": 72, "Value": 0}]},
            ],
        },
    }


def make():
    written = []
    for character in CHARACTERS:
        for face in FACES:
            path = os.path.join(CONTENT, "images/characters/char%02d/char%02d_%02d.csb" % (character, character, face))
            write(path, character_layout(character, face))
            written.append(path)
    for name in EMOTIONS:
        path = os.path.join(CONTENT, "images/characters/emotion/emo_%s.csb" % name)
        write(path, emotion_layout(name))
        written.append(path)
    return written


if __name__ == "__main__":
    make()
