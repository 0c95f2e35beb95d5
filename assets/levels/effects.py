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


def explosion_prefab():
    return {"root": obj(1, "Explosion", [
        sounds.audio(near=15, far=400, clip=sounds.EXPLOSION, playOnAwake=True),
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.2, 1], "intensity": 6, "range": 22}},
        {"type": "ParticleSystem", "fields": {
            "duration": 1, "looping": False, "startLifetime": 0.9, "startSpeed": 9, "startSize": 1.4,
            "startColor": [1, 0.6, 0.15, 1], "burstCount": 70, "emissionRate": 0, "shapeRadius": 0.8,
            "gravityModifier": 0.4, "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"colorKeys": [{"color": [1, 0.9, 0.4, 1], "time": 0}, {"color": [0.6, 0.1, 0, 1], "time": 1}],
                                  "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}},
        {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 0.6, 0.2, 1], [3, 1.2, 0.3, 1])}},
    ], children=[
        obj(2, "Smoke", [
            {"type": "ParticleSystem", "fields": {
                "duration": 2, "looping": False, "startLifetime": 2.5, "startSpeed": 2.5, "startSize": 2.6,
                "startColor": [0.2, 0.2, 0.2, 0.8], "burstCount": 25, "emissionRate": 6, "shapeRadius": 1.2,
                "gravityModifier": -0.15}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([0.2, 0.2, 0.2, 0.8])}}]),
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
    """A hole a bullet leaves for a few seconds: a dark disc flat on the surface."""
    return {"root": obj(1, "BulletHole", [mesh("Cylinder", [0.04, 0.035, 0.03, 1], shadows=False)],
                        transform=place(scale=[0.07, 0.004, 0.07]))}
