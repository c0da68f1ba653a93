"""Particle effects: the emitter descriptions under images/effects/ (docs/particles.md) and the
small particle pictures they name, which lie beside them."""

import os

import numpy as np
from PIL import Image

from common import IMAGES, Layer, save_png, star_points
from plist import write_plist

EFFECTS = os.path.join(IMAGES, "effects")


def soft_dot(size=64):
    yy, xx = np.mgrid[0:size, 0:size]
    d = np.sqrt((xx - (size - 1) / 2) ** 2 + (yy - (size - 1) / 2) ** 2) / (size / 2)
    a = np.clip(1 - d, 0, 1) ** 1.8
    arr = np.zeros((size, size, 4), dtype=np.uint8)
    arr[:, :, :3] = 255
    arr[:, :, 3] = (a * 255 + 0.5).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def spark(size=32):
    L = Layer(size, size)
    c = size / 2
    L.polygon(star_points(c, c, size * 0.48, size * 0.12, n=4), fill=(255, 255, 255, 255))
    img = L.finish()
    img.alpha_composite(_dim(soft_dot(size), 0.6))
    return img


def _dim(img, k):
    a = img.getchannel("A").point(lambda v: int(v * k))
    img.putalpha(a)
    return img


def petal(size=32):
    L = Layer(size, size)
    L.ellipse(size * 0.2, size * 0.05, size * 0.8, size * 0.95, fill=(255, 255, 255, 255))
    L.punch(size * 0.42, -size * 0.1, size * 0.58, size * 0.16)
    return L.finish()


def shard(size=32):
    L = Layer(size, size)
    L.polygon([(size * 0.5, 0), (size * 0.95, size * 0.55), (size * 0.45, size), (size * 0.1, size * 0.4)],
              fill=(255, 255, 255, 255))
    return L.finish()


def streak(w=8, h=32):
    L = Layer(w, h)
    L.rect(w * 0.3, 0, w * 0.7, h, fill=(255, 255, 255, 200), radius=w * 0.2)
    return L.finish()


TEXTURES = {"particle_glow.png": soft_dot, "particle_spark.png": spark, "particle_petal.png": petal,
            "particle_shard.png": shard, "particle_rain.png": streak}


def _col(r, g, b, a=1.0):
    return [float(r), float(g), float(b), float(a)]


# Each description keeps to the keys of docs/particles.md.
DESCRIPTIONS = {
    # a heart lost in the life gauge: a widening, turning ring of red shards
    "DamageParticle.plist": {
        "maxParticles": 40, "duration": 0.15, "emissionRate": 260.0, "lifespan": 0.7, "lifespanVariance": 0.15,
        "emitterMode": "radius", "angle": 90.0, "angleVariance": 180.0,
        "startRadius": 4.0, "startRadiusVariance": 2.0, "endRadius": 70.0, "endRadiusVariance": 14.0,
        "rotatePerSecond": 120.0, "rotatePerSecondVariance": 40.0,
        "startSize": 18.0, "startSizeVariance": 4.0, "endSize": 4.0,
        "startColor": _col(1, 0.35, 0.4), "startColorVariance": _col(0, 0.1, 0.1, 0),
        "endColor": _col(1, 0.8, 0.5, 0), "startSpin": 0.0, "endSpin": 360.0, "endSpinVariance": 120.0,
        "texture": "particle_shard.png", "blend": "additive", "positionType": "grouped",
    },
    # a choice button in the glowing look: embers rising along a 500 x 78 bar, forever
    "DiveSelectParticle.plist": {
        "maxParticles": 90, "duration": -1.0, "emissionRate": 60.0, "lifespan": 1.4, "lifespanVariance": 0.4,
        "emitterMode": "gravity", "angle": 90.0, "angleVariance": 12.0, "speed": 26.0, "speedVariance": 10.0,
        "gravity": [0.0, 12.0], "sourcePositionVariance": [250.0, 36.0],
        "startSize": 22.0, "startSizeVariance": 8.0, "endSize": 6.0,
        "startColor": _col(1, 0.72, 0.35, 0.9), "startColorVariance": _col(0, 0.1, 0.1, 0.1),
        "endColor": _col(1, 0.45, 0.15, 0),
        "texture": "particle_glow.png", "blend": "additive", "positionType": "grouped",
    },
    # a choice chosen before: the same bar, cooler and quieter
    "DiveSelectedParticle.plist": {
        "maxParticles": 50, "duration": -1.0, "emissionRate": 30.0, "lifespan": 1.6, "lifespanVariance": 0.4,
        "emitterMode": "gravity", "angle": 90.0, "angleVariance": 10.0, "speed": 18.0, "speedVariance": 6.0,
        "sourcePositionVariance": [250.0, 36.0],
        "startSize": 18.0, "startSizeVariance": 6.0, "endSize": 4.0,
        "startColor": _col(0.6, 0.65, 0.85, 0.7), "endColor": _col(0.4, 0.45, 0.7, 0),
        "texture": "particle_glow.png", "blend": "additive", "positionType": "grouped",
    },
    # a photograph taken for the memo: a short white sparkle burst
    "PhotoStockParticle.plist": {
        "maxParticles": 36, "duration": 0.2, "emissionRate": 180.0, "lifespan": 0.6, "lifespanVariance": 0.2,
        "emitterMode": "gravity", "angle": 90.0, "angleVariance": 180.0, "speed": 260.0, "speedVariance": 80.0,
        "radialAcceleration": -200.0, "startSize": 26.0, "startSizeVariance": 8.0, "endSize": 2.0,
        "startColor": _col(1, 1, 0.95), "endColor": _col(1, 0.9, 0.6, 0), "startSpin": 0.0, "endSpin": 180.0,
        "texture": "particle_spark.png", "blend": "additive",
    },
    # story backgrounds ("bgeffect_set"): embers drifting up from the lanterns
    "EmberParticle.plist": {
        "maxParticles": 60, "duration": -1.0, "emissionRate": 12.0, "lifespan": 5.0, "lifespanVariance": 1.5,
        "emitterMode": "gravity", "angle": 90.0, "angleVariance": 20.0, "speed": 40.0, "speedVariance": 15.0,
        "tangentialAcceleration": 0.0, "tangentialAccelerationVariance": 8.0,
        "sourcePositionVariance": [320.0, 20.0], "startSize": 12.0, "startSizeVariance": 6.0, "endSize": 4.0,
        "startColor": _col(1, 0.75, 0.35, 0.9), "endColor": _col(1, 0.4, 0.1, 0),
        "texture": "particle_glow.png", "blend": "additive", "positionType": "relative",
    },
    # rain over the whole screen; place the emitter above the top edge
    "RainParticle.plist": {
        "maxParticles": 220, "duration": -1.0, "emissionRate": 180.0, "lifespan": 1.2, "lifespanVariance": 0.2,
        "emitterMode": "gravity", "angle": 260.0, "angleVariance": 2.0, "speed": 1000.0, "speedVariance": 120.0,
        "sourcePositionVariance": [420.0, 10.0], "startSize": 26.0, "startSizeVariance": 6.0,
        "startColor": _col(0.7, 0.8, 1.0, 0.55), "endColor": _col(0.7, 0.8, 1.0, 0.3), "startSpin": 10.0,
        "endSpin": 10.0, "texture": "particle_rain.png", "positionType": "relative",
    },
    # plum petals falling slowly and turning
    "PetalParticle.plist": {
        "maxParticles": 40, "duration": -1.0, "emissionRate": 5.0, "lifespan": 8.0, "lifespanVariance": 2.0,
        "emitterMode": "gravity", "angle": 270.0, "angleVariance": 30.0, "speed": 50.0, "speedVariance": 20.0,
        "gravity": [10.0, -6.0], "sourcePositionVariance": [360.0, 10.0],
        "startSize": 20.0, "startSizeVariance": 6.0, "endSize": 16.0,
        "startColor": _col(1, 0.8, 0.85), "startColorVariance": _col(0, 0.1, 0.1, 0), "endColor": _col(1, 0.7, 0.8, 0),
        "startSpin": 0.0, "startSpinVariance": 180.0, "endSpin": 360.0, "endSpinVariance": 360.0,
        "texture": "particle_petal.png", "positionType": "relative",
    },
}


def make(only=None):
    written = []
    for name, fn in TEXTURES.items():
        written.append(save_png(fn(), os.path.join(EFFECTS, name)))
    for name, desc in DESCRIPTIONS.items():
        if only and only not in name:
            continue
        written.append(write_plist(desc, os.path.join(EFFECTS, name)))
    return written


if __name__ == "__main__":
    for p in make():
        print(p)
