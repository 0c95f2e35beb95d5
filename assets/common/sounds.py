"""The sound clips the generated content names: a clip is a name the sound bank knows and
its length in seconds."""


def clip(name, length):
    return {"name": name, "length": length}


ENEMY_DEATH = clip("EnemyDeath", 1)
ENEMY_SHOT = clip("EnemyShot", 0.3)
HEAD_SHOT = clip("HeadShot", 0.6)
EXPLOSION = clip("Explosion", 2.5)
MENU_THEME = clip("MenuTheme", 96)
