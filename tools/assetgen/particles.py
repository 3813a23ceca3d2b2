"""Particle files in the particle-editor property-list format, and a small emitter that shows
each one after a second of play for the review sheet."""
import base64
import gzip
import io
import math
import random

from PIL import Image

DEFAULTS = {
    "maxParticles": 100, "duration": -1.0, "emitterType": 0, "angle": 270.0, "angleVariance": 10.0,
    "speed": 100.0, "speedVariance": 20.0, "gravityx": 0.0, "gravityy": -300.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0,
    "tangentialAccelVariance": 0.0, "maxRadius": 100.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "minRadiusVariance": 0.0, "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.2, "startParticleSize": 16.0,
    "startParticleSizeVariance": 4.0, "finishParticleSize": 8.0, "finishParticleSizeVariance": 2.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0, "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0,
    "finishColorAlpha": 0.0, "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0, "sourcePositionx": 0.0,
    "sourcePositiony": 0.0, "sourcePositionVariancex": 2.0, "sourcePositionVariancey": 2.0,
    "blendFuncSource": 1, "blendFuncDestination": 771, "emissionRate": 0.0, "yCoordFlipped": 1,
    "positionType": 1, "textureImageData": "",
}
ADD = {"blendFuncSource": 770, "blendFuncDestination": 1}


def col(prefix, rgb, a=1.0):
    r, g, b = rgb
    return {f"{prefix}Red": r / 255, f"{prefix}Green": g / 255, f"{prefix}Blue": b / 255, f"{prefix}Alpha": a}


def var(prefix, v, a=0.0):
    return {f"{prefix}Red": v, f"{prefix}Green": v, f"{prefix}Blue": v, f"{prefix}Alpha": a}


def stream(rgb, tex="particle_dot.png", speed=160, size=(18, 10), rate=120, life=0.6, spread=5, gravity=-500, a=0.9,
           life_var=0.25):
    # Emits straight down: each stream's node is turned so that when its tool tips, the stream points down.
    d = dict(angle=270.0, angleVariance=spread, speed=speed, speedVariance=speed * 0.15, gravityy=gravity,
             particleLifespan=life, particleLifespanVariance=life * life_var, startParticleSize=size[0],
             startParticleSizeVariance=size[0] * 0.2, finishParticleSize=size[1], finishParticleSizeVariance=2.0,
             emissionRate=rate, maxParticles=int(rate * life * 1.4) + 5, sourcePositionVariancex=3.0,
             sourcePositionVariancey=2.0, textureFileName=tex)
    d.update(col("startColor", rgb, a))
    d.update(col("finishColor", rgb, a * 0.6))
    return d


def chunks(rgb, tex="particle_chunk.png", rate=40, size=14):
    d = stream(rgb, tex, speed=110, size=(size, size * 0.8), rate=rate, life=0.8, spread=20, gravity=-400, a=1.0)
    d.update(rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=180.0)
    d.update(var("startColorVariance", 0.08))
    return d


def burst(duration, **kw):
    d = dict(duration=duration)
    d.update(kw)
    return d


def definitions():
    P = {}
    P["FlorPartical.plist"] = stream((255, 252, 240), speed=90, size=(22, 40), rate=90, life=0.9, spread=18,
                                     gravity=-250, a=0.8)
    P["SlatPartical.plist"] = stream((250, 250, 255), "particle_grain.png", speed=140, size=(6, 5), rate=90,
                                     life=0.6, spread=14, gravity=-600)
    # Oil, water and soya sauce pour into the stove's pan from about 100 above its water, at 0.7 of
    # the mixing bowl's scale: their lives are short and even, so each stream ends in the water
    # instead of falling through the pan's rim into the flames (oil and water, which also pour into
    # the mixing bowl, end there over its far half).
    P["OilPartical.plist"] = stream((250, 200, 40), speed=150, rate=140, life=0.5, a=0.85, life_var=0.08)
    P["MilkParical.plist"] = stream((255, 255, 255), size=(20, 12), a=0.95)
    P["WaterPartical.plist"] = stream((110, 180, 240), size=(20, 12), rate=160, life=0.56, a=0.8, life_var=0.07)
    P["SoyaPartical.plist"] = stream((90, 50, 25), size=(14, 9), speed=150, rate=140, life=0.45, a=0.95,
                                     life_var=0.09)
    P["GraviPartical.plist"] = stream((200, 90, 40), size=(22, 16), rate=100, speed=120, a=1.0)
    P["TametoPartical.plist"] = chunks((230, 70, 60))
    P["OnionParical.plist"] = chunks((245, 225, 240))
    for k, rgb in enumerate([(46, 139, 87), (245, 166, 35), (232, 69, 60), (255, 210, 63)], 1):
        P[f"VagPartical_{k}.plist"] = chunks(rgb)
    for k, rgb in enumerate([(214, 40, 40), (76, 153, 60), (255, 200, 60)], 1):
        P[f"BottalPartical_{k}.plist"] = stream(rgb, size=(14, 10), speed=150, rate=90, a=1.0)
    for k, rgb in enumerate([(250, 190, 60), (120, 180, 80), (230, 90, 60), (170, 120, 70)], 1):
        d = chunks(rgb, "particle_pasta.png", rate=45, size=20)
        d["textureImageData"] = "embed"
        # short lives: the pieces end in the pan's water instead of falling on through the stove
        d.update(particleLifespan=0.5, particleLifespanVariance=0.08)
        P[f"PaketPartical_{k}.plist"] = d
    fire = dict(angle=90.0, angleVariance=10.0, speed=80.0, speedVariance=20.0, gravityy=60.0,
                particleLifespan=0.6, particleLifespanVariance=0.15, startParticleSize=38.0,
                startParticleSizeVariance=6.0, finishParticleSize=8.0, emissionRate=80.0, maxParticles=60,
                sourcePositionVariancex=14.0, sourcePositionVariancey=2.0, textureFileName="particle_flame.png",
                textureImageData="embed")
    fire.update(col("startColor", (255, 170, 40), 0.9))
    fire.update(col("finishColor", (230, 40, 20), 0.0))
    fire.update(ADD)
    P["FirePartical.plist"] = fire
    cloud = dict(angle=90.0, angleVariance=20.0, speed=40.0, speedVariance=10.0, gravityy=10.0, gravityx=6.0,
                 particleLifespan=2.0, particleLifespanVariance=0.5, startParticleSize=30.0,
                 startParticleSizeVariance=8.0, finishParticleSize=80.0, finishParticleSizeVariance=10.0,
                 emissionRate=8.0, maxParticles=24, sourcePositionVariancex=30.0,
                 textureFileName="particle_cloud.png")
    cloud.update(col("startColor", (255, 255, 255), 0.55))
    cloud.update(col("finishColor", (255, 255, 255), 0.0))
    P["CloudPartical.plist"] = cloud
    bub = dict(angle=90.0, angleVariance=10.0, speed=25.0, speedVariance=10.0, gravityy=0.0,
               particleLifespan=0.6, particleLifespanVariance=0.2, startParticleSize=8.0,
               startParticleSizeVariance=3.0, finishParticleSize=16.0, emissionRate=45.0, maxParticles=40,
               sourcePositionVariancex=100.0, sourcePositionVariancey=22.0, textureFileName="particle_bubble.png")
    bub.update(col("startColor", (235, 248, 255), 0.9))
    bub.update(col("finishColor", (255, 255, 255), 0.2))
    P["PanWater.plist"] = bub
    puff = dict(angle=90.0, angleVariance=35.0, speed=70.0, speedVariance=20.0, gravityy=-20.0,
                particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=18.0,
                startParticleSizeVariance=6.0, finishParticleSize=50.0, emissionRate=14.0, maxParticles=20,
                sourcePositionVariancex=80.0, sourcePositionVariancey=10.0, textureFileName="particle_cloud.png")
    puff.update(col("startColor", (210, 235, 255), 0.8))
    puff.update(col("finishColor", (255, 255, 255), 0.0))
    P["ColdWaterPartical.plist"] = puff
    conf = burst(2.5, angle=270.0, angleVariance=30.0, speed=60.0, speedVariance=40.0, gravityy=-120.0,
                 particleLifespan=3.0, particleLifespanVariance=0.6, startParticleSize=16.0,
                 startParticleSizeVariance=4.0, finishParticleSize=14.0, emissionRate=120.0, maxParticles=360,
                 sourcePositionVariancex=580.0, sourcePositionVariancey=330.0, rotationStartVariance=180.0,
                 rotationEnd=360.0, rotationEndVariance=360.0, textureFileName="particle_confetti.png",
                 textureImageData="embed", tangentialAccelVariance=40.0)
    conf.update(col("startColor", (255, 128, 128), 1.0))
    conf.update(var("startColorVariance", 0.5))
    conf.update(col("finishColor", (255, 128, 128), 0.8))
    conf.update(var("finishColorVariance", 0.5))
    P["fullscreenconfeti.plist"] = conf
    sparkle = burst(0.5, emitterType=1, maxRadius=90.0, maxRadiusVariance=20.0, minRadius=0.0,
                    rotatePerSecond=180.0, rotatePerSecondVariance=40.0, angle=90.0, angleVariance=180.0,
                    particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=26.0,
                    startParticleSizeVariance=8.0, finishParticleSize=4.0, emissionRate=120.0, maxParticles=60,
                    textureFileName="particle_star.png", textureImageData="embed")
    sparkle.update(col("startColor", (255, 235, 120), 1.0))
    sparkle.update(col("finishColor", (255, 255, 255), 0.0))
    sparkle.update(ADD)
    P["ToolComplate.plist"] = sparkle
    stars = burst(0.3, angle=90.0, angleVariance=180.0, speed=200.0, speedVariance=60.0, gravityy=-150.0,
                  particleLifespan=1.1, particleLifespanVariance=0.3, startParticleSize=28.0,
                  startParticleSizeVariance=8.0, finishParticleSize=6.0, emissionRate=200.0, maxParticles=50,
                  rotationEnd=360.0, textureFileName="particle_star.png")
    stars.update(col("startColor", (255, 220, 60), 1.0))
    stars.update(var("startColorVariance", 0.3))
    stars.update(col("finishColor", (255, 120, 180), 0.0))
    stars.update(ADD)
    P["stars_click.plist"] = stars
    trail = dict(angle=90.0, angleVariance=180.0, speed=20.0, speedVariance=10.0, gravityy=-30.0,
                 particleLifespan=0.45, particleLifespanVariance=0.1, startParticleSize=22.0,
                 startParticleSizeVariance=6.0, finishParticleSize=2.0, emissionRate=90.0, maxParticles=50,
                 positionType=0, textureFileName="particle_star.png")
    trail.update(col("startColor", (255, 255, 200), 1.0))
    trail.update(var("startColorVariance", 0.25))
    trail.update(col("finishColor", (120, 200, 255), 0.0))
    trail.update(ADD)
    P["MovePartical.plist"] = trail
    pop = dict(emitterType=1, maxRadius=330.0, maxRadiusVariance=30.0, minRadius=180.0, rotatePerSecond=60.0,
               rotatePerSecondVariance=20.0, angle=0.0, angleVariance=180.0, particleLifespan=1.5,
               particleLifespanVariance=0.4, startParticleSize=24.0, startParticleSizeVariance=8.0,
               finishParticleSize=4.0, emissionRate=30.0, maxParticles=60, textureFileName="particle_star.png")
    pop.update(col("startColor", (255, 240, 120), 1.0))
    pop.update(var("startColorVariance", 0.2))
    pop.update(col("finishColor", (255, 160, 220), 0.0))
    pop.update(ADD)
    P["PopupPartical.plist"] = pop
    bite = burst(0.2, angle=90.0, angleVariance=70.0, speed=130.0, speedVariance=40.0, gravityy=-300.0,
                 particleLifespan=1.1, particleLifespanVariance=0.2, startParticleSize=10.0,
                 startParticleSizeVariance=4.0, finishParticleSize=6.0, emissionRate=150.0, maxParticles=25,
                 rotationEnd=270.0, rotationEndVariance=90.0, sourcePositionVariancex=8.0,
                 textureFileName="particle_chunk.png", textureImageData="embed")
    bite.update(col("startColor", (230, 180, 90), 1.0))
    bite.update(var("startColorVariance", 0.1))
    bite.update(col("finishColor", (200, 140, 60), 0.0))
    P["biting.plist"] = bite
    full = {}
    for name, d in P.items():
        x = dict(DEFAULTS)
        x.update(d)
        full[name] = x
    return full


INT_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination", "yCoordFlipped", "positionType"}


def to_plist(d, texture_png_bytes):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(d):
        v = d[k]
        lines.append(f"\t<key>{k}</key>")
        if k == "textureImageData":
            if v == "embed":
                gz = gzip.compress(texture_png_bytes, compresslevel=9, mtime=0)
                lines.append(f"\t<string>{base64.b64encode(gz).decode()}</string>")
            else:
                lines.append("\t<string></string>")
        elif isinstance(v, str):
            lines.append(f"\t<string>{v}</string>")
        elif k in INT_KEYS:
            lines.append(f"\t<integer>{int(v)}</integer>")
        else:
            lines.append(f"\t<real>{float(v):g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def simulate(d, tex, seconds=1.0, size=(300, 300), origin=None, scale=1.0, seed=1, bg=(40, 44, 60, 255),
             move=(0.0, 0.0)):
    """A small stand-in for the engine's emitter: enough to see what a file looks like."""
    rnd = random.Random(seed)
    W, H = size
    ox, oy = origin or (W / 2, H / 2)
    img = Image.new("RGBA", size, bg)
    dt = 1 / 60
    life_max = d["particleLifespan"]
    rate = d["emissionRate"] or d["maxParticles"] / max(life_max, 0.01)
    ps, acc, t = [], 0.0, 0.0
    v = lambda key: d[key] + d[key + "Variance"] * rnd.uniform(-1, 1)
    while t < seconds - 1e-9:
        if d["duration"] < 0 or t < d["duration"]:
            acc += rate * dt
            while acc >= 1 and len(ps) < d["maxParticles"]:
                acc -= 1
                life = max(0.05, v("particleLifespan"))
                a = math.radians(v("angle"))
                sp = v("speed")
                # a free particle stays where it was born while its emitter moves on
                ex, ey = (move[0] * t, move[1] * t) if d["positionType"] == 0 else (0.0, 0.0)
                p = dict(x=ex + d["sourcePositionVariancex"] * rnd.uniform(-1, 1),
                         y=ey + d["sourcePositionVariancey"] * rnd.uniform(-1, 1),
                         vx=math.cos(a) * sp, vy=math.sin(a) * sp, life=life, age=0.0,
                         s0=max(0, v("startParticleSize")), s1=max(0, v("finishParticleSize")),
                         c0=[d["startColor" + c] + d["startColorVariance" + c] * rnd.uniform(-1, 1)
                             for c in ("Red", "Green", "Blue", "Alpha")],
                         c1=[d["finishColor" + c] + d["finishColorVariance" + c] * rnd.uniform(-1, 1)
                             for c in ("Red", "Green", "Blue", "Alpha")],
                         ang=a, rad=max(0, v("maxRadius")), rad1=d["minRadius"], rps=math.radians(v("rotatePerSecond")))
                ps.append(p)
            if acc >= 1:
                acc = 0
        for p in ps:
            p["age"] += dt
            if d["emitterType"] == 1:
                k = min(1, p["age"] / p["life"])
                p["ang"] += p["rps"] * dt
                r = p["rad"] + (p["rad1"] - p["rad"]) * k
                p["x"], p["y"] = math.cos(p["ang"]) * r, math.sin(p["ang"]) * r
            else:
                p["vx"] += d["gravityx"] * dt
                p["vy"] += d["gravityy"] * dt
                p["x"] += p["vx"] * dt
                p["y"] += p["vy"] * dt
        ps = [p for p in ps if p["age"] < p["life"]]
        t += dt
    for p in ps:
        k = p["age"] / p["life"]
        s = max(1, int((p["s0"] + (p["s1"] - p["s0"]) * k) * scale))
        c = [min(1, max(0, a + (b - a) * k)) for a, b in zip(p["c0"], p["c1"])]
        sprite = tex.resize((s, s), Image.BILINEAR)
        r, g, b, a = sprite.split()
        tint = Image.new("RGBA", (s, s), tuple(int(x * 255) for x in c[:3]) + (255,))
        a = a.point(lambda q: int(q * c[3]))
        tint.putalpha(a)
        img.paste(tint, (int(ox + p["x"] * scale - s / 2), int(oy - p["y"] * scale - s / 2)), tint)
    return img


def texture_bytes(img):
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    return buf.getvalue()
