"""Effects the levels copy at run time: the explosion of a bomb or a vehicle, and the
icon that floats above a marked enemy."""
from common import sounds
from common.scene import material, obj, visual


def map_icon_prefab():
    """Floats above a marked enemy: a small red diamond, seen from afar."""
    return {"root": obj(1, "MapIcon", children=[
        visual(2, "Diamond", "Box", [0, 0, 0], [0.22, 0.22, 0.22], [1, 0.15, 0.1, 1], [2.2, 0.3, 0.2, 1],
               rotation=[45, 0, 45], shadows=False)])}


def explosion_prefab():
    return {"root": obj(1, "Explosion", [
        {"type": "AudioSource", "fields": {"clip": sounds.EXPLOSION, "playOnAwake": True}},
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
