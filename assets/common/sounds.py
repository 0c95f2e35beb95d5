"""The sound clips the generated content names (a clip is a name the sound bank knows and
its length in seconds) and the audio sources that play them."""


def clip(name, length):
    return {"name": name, "length": length}


def audio(spatial=True, near=6, far=250, **fields):
    """An audio source: 3D by default (heard from where it is, fading with distance)."""
    f = {"playOnAwake": False}
    if spatial:
        f.update(spatialBlend=1, minDistance=near, maxDistance=far)
    f.update(fields)
    return {"type": "AudioSource", "fields": f}


ENEMY_DEATH = clip("EnemyDeath", 1)
HELMET_HIT = clip("HelmetHit", 0.35)
EXPLOSION = clip("Explosion", 3)
MENU_THEME = clip("MenuTheme", 16)
