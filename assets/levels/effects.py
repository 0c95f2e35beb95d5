"""Effects the levels copy at run time: the explosion of a bomb or a vehicle, the icon
that floats above a marked enemy, a muzzle's flash, a bullet's tracer and the hole it
leaves."""
from common import sounds
from common.scene import material, mesh, obj, place, visual


def map_icon_prefab():
    """Floats above a marked enemy: a small red diamond, seen from afar."""
    return {"root": obj(1, "MapIcon", children=[
        visual(2, "Diamond", "Box", [0, 0, 0], [0.22, 0.22, 0.22], [1, 0.15, 0.1, 1], [2.2, 0.3, 0.2, 1],
               rotation=[45, 0, 45], shadows=False)])}


def particles(lifetime, speed, size, color, rate=0, burst=0, radius=0.5, gravity=0.0, grow=1.0, drag=0.0,
              shape="Sphere", duration=5, looping=True, fade=None, fade_alpha=False, turn=True, alpha=None):
    """A particle system: `burst` at once and `rate` a second for `duration` seconds,
    each living `lifetime` seconds from within `radius`, growing to `grow` times its size;
    `fade` is the colour's course over a life (from, ..., to), and `fade_alpha` fades it out
    (or `alpha`, as (time, alpha) pairs, gives its opacity's own course)."""
    fields = {"duration": duration, "looping": looping, "startLifetime": lifetime, "startSpeed": speed,
              "startSize": size, "startColor": color, "emissionRate": rate, "burstCount": burst,
              "shapeRadius": radius, "gravityModifier": gravity, "sizeOverLifetime": grow, "drag": drag,
              "shape": shape, "randomRotation": turn}
    if fade or fade_alpha or alpha:
        stops = fade or [[1, 1, 1]]
        keys = [{"color": c + [1], "time": round(k / max(1, len(stops) - 1), 3)} for k, c in enumerate(stops)]
        course = alpha or [(0, 1), (0.6, 1), (1, 0)]
        alphas = [{"alpha": a, "time": t} for t, a in course]
        fields.update(colorOverLifetimeEnabled=True, colorOverLifetime={"colorKeys": keys, "alphaKeys": alphas})
    return {"type": "ParticleSystem", "fields": fields}


def sprites(texture, color, additive=False, stretched=False, emission=None):
    """How particles are drawn: camera-facing sprites of textures/<texture>.png, blended over
    the scene or adding their light, upright or stretched along their flight."""
    fields = {"sprite": texture, "material": material(color, emission)}
    if additive:
        fields["blendMode"] = "Additive"
    if stretched:
        fields["renderMode"] = "Stretched"
        fields["lengthScale"] = 0.06
    return {"type": "ParticleSystemRenderer", "fields": fields}


def explosion_prefab():
    """A bomb's or a vehicle's blast: a flash of light, a fireball that swells and darkens,
    sparks and debris flung out and falling, a pall of smoke that rises and spreads, and a
    scorch left on the ground."""
    burst = {"duration": 1, "looping": False}
    return {"root": obj(1, "Explosion", [
        sounds.audio(near=15, far=400, clip=sounds.EXPLOSION, playOnAwake=True),
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.2, 1], "intensity": 6, "range": 22}},
        # Dim enough a sprite that thirty of them added up stay orange: brighter, the tone
        # curve turns the pile yellow, olive under the smoke. It fades out as it cools, or its
        # added red would stain the sky pink.
        particles(lifetime=0.7, speed=7, size=2.0, color=[1, 0.7, 0.3, 1], burst=28, radius=0.8, gravity=-0.2,
                  grow=2.4, drag=3.0, fade=[[1, 0.75, 0.4], [0.9, 0.35, 0.08], [0.2, 0.04, 0]], fade_alpha=True,
                  **burst),
        sprites("fx_fire", [0.65, 0.36, 0.14, 1], additive=True),
    ], children=[
        obj(2, "Smoke", [
            particles(lifetime=4.5, speed=3.5, size=2.4, color=[0.17, 0.16, 0.15, 0.8], burst=22, rate=5, radius=1.2,
                      gravity=-0.12, grow=3.0, drag=1.2, duration=1.5, looping=False,
                      alpha=[(0, 0), (0.12, 1), (0.6, 1), (1, 0)]),  # thickening as the fireball dies
            sprites("fx_smoke", [0.2, 0.19, 0.18, 0.8])]),
        obj(3, "Sparks", [
            particles(lifetime=0.7, speed=16, size=0.09, color=[1, 0.7, 0.3, 1], burst=45, radius=0.4, gravity=0.8,
                      grow=0.4, drag=1.0, fade_alpha=True, turn=False, **burst),
            sprites("fx_spark", [1, 0.75, 0.35, 1], additive=True, stretched=True)]),
        obj(4, "Debris", [
            particles(lifetime=1.8, speed=11, size=0.35, color=[0.3, 0.27, 0.24, 1], burst=18, radius=0.5,
                      gravity=1.2, drag=0.3, shape="Hemisphere", **burst),
            sprites("fx_debris", [0.35, 0.32, 0.28, 1])]),
        obj(5, "Scorch", [{"type": "Decal", "fields": {"texture": "fx_scorch", "size": 6}}],
            transform=place([0, 0.05, 0], [90, 0, 0])),
    ])}


def muzzle_flash(id_, size):
    """A star of light at a muzzle, shown for the frame of a shot: a light and a bright blob."""
    return obj(id_, "Flash", [
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.75, 0.4, 1], "intensity": 3, "range": 7}},
        mesh("Sphere", [1, 0.8, 0.45, 1], [4, 2.6, 1.2, 1], shadows=False)],
        active=False, transform=place([0, 0, size * 0.6], scale=[size, size, size * 1.6]))


def tracer_prefab():
    """A bullet's streak: thin, warm and bright (but not glowing: a glow would be metres wide)."""
    return {"root": obj(1, "Tracer", [mesh("Box", [1, 0.85, 0.5, 0.85], [1, 0.8, 0.4, 1], shadows=False)],
                        transform=place(scale=[0.025, 0.025, 1]))}


def bullet_hole_prefab():
    """A hole a bullet leaves for a few seconds: a dark hole in a ring of chipped surface,
    laid on the surface (the object's up is the surface's normal; the decal faces into it)."""
    return {"root": obj(1, "BulletHole", children=[
        obj(2, "Mark", [{"type": "Decal", "fields": {"texture": "fx_hole", "size": 0.14}}],
            transform=place(rotation=[90, 0, 0]))])}
