"""What turns a map into a level scene: the 29 enemy groups with their LevelManagers and
zones, placed by the map's plan, the game controller, navigation, the map's look, and
the HUD."""
import math

from common import sounds
from common.scene import instance, material, obj, place, ref
from levels.enemies import ENEMY_KINDS
from levels.hud import level_canvas
from levels.missions import (DEFEND, DEFEND_CAPTURE, DISPOSE, HEADSHOT, KILL, LEVEL_COUNT, MISSIONS, PLANT,
                             TIMED, TWO_STAGE)
from levels.drones import drones_of, speed_controls, speed_slider
from levels.minimap import map_camera
from levels.player import player_instance
from levels.triggers import TRAP_PROPS, TRAP_SECONDS, time_bomb
from levels.vehicles import VEHICLES
from levels.world import DRONE_SPEED
from levels.zones import ZONE_SIZE


def controller(levels):
    return obj("game", "GameManager", [{"type": "GameManager", "fields": {
        "Test": False,
        "PlayerObject": ref("player"),
        # Only a defend-alone level keeps this target (the others set their own), so only
        # its clock ends it.
        "NPCToKill": 9999,
        "LevelsEnemy": [ref(f"level{i}") for i in levels],
        "MenuPanels": [ref("playPanel"), ref("pausePanel"), ref("completePanel"), ref("failedPanel")],
        "AutoFireButton": ref("autoFire", "Toggle"),
        "FlagFiller": ref("bar"),
        "MessagePanel": ref("briefing"), "MessageToDisplay": ref("briefingText", "Text"),
        "HintsPanel": ref("hints"), "HintsText": ref("hintsText", "Text"),
        "CompCash": ref("compCash", "Text"), "PauseCash": ref("pauseCash", "Text"),
        "FailCash": ref("failCash", "Text")}}])


def enemy_kinds(row):
    """The kinds of a level's enemies, in the order they are placed: the tough ones mixed in."""
    n = row["enemies"]
    kinds = ["Rifleman"] * n
    slots = list(range(1, n, 2)) + list(range(0, n, 2))
    for _ in range(row["heavies"]):
        kinds[slots.pop(0)] = "Heavy"
    for _ in range(row["knives"]):
        kinds[slots.pop(0)] = "KnifeRunner"
    return kinds


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# What the kit's enemy mind has when a kind leaves a number out.
AI_DEFAULTS = {"accuracy": 0.85, "shotDamage": 6, "meleeDamage": 15, "reactionSeconds": 0.5, "aggression": 1,
               "burstShots": 3, "attackRange": 22}


def fighting_fields(kind_name, row, hunter):
    """An enemy's fighting numbers on the mission's curve: its kind's, scaled by the row."""
    kind = dict(AI_DEFAULTS, **ENEMY_KINDS[kind_name]["ai"])
    fields = {"accuracy": round(kind["accuracy"] * row["accuracy"], 3),
              "shotDamage": round(kind["shotDamage"] * row["damage"], 2),
              "meleeDamage": round(kind["meleeDamage"] * row["damage"], 2),
              "reactionSeconds": round(kind["reactionSeconds"] * row["reaction"], 3),
              "aggression": round(kind["aggression"] * row["aggression"], 3)}
    if kind["burstShots"] > 0:
        fields["attackRange"] = round(kind["attackRange"] * row["reach"], 2)
    if hunter:
        fields["huntsFromStart"] = True
    return fields


def level_group(world, plan, i, row, objectives):
    """The enemy group of level index i with its LevelManager, and its zones under objectives."""
    kind = row["kind"]
    start = plan.start_for(i, kind)
    fields = {"PlayerInitialPosition": ref(f"start{i}", "Transform"), "LevelDetails": row["brief"],
              "LevelHints": row["hints"]}
    zones = []
    defend_at = None
    if kind in (DEFEND, DEFEND_CAPTURE):
        defend_at = plan.defends[i % len(plan.defends)]
        # A defence alone has a booby trap by its flag, ticking while the flag is held.
        trap = [time_bomb(f"trap{i}", 0, 2.2, TRAP_SECONDS, TRAP_PROPS)] if kind == DEFEND else None
        assert all(world.clear(defend_at[0] + x, defend_at[1] + 2.2 + z, size / 2) for x, z, size in TRAP_PROPS)
        zones.append(instance(f"defendFlag{i}", "level/DefendFlag", f"DefendFlag{i}", [defend_at[0], 0, defend_at[1]],
                              active=False, children=trap))
        fields.update(DefendFlag=True, FlagToDefend=ref(f"defendFlag{i}"), TimeToDefend=row["time"],
                      CompleteOnTimeOver=(kind == DEFEND))
        if kind == DEFEND_CAPTURE:
            far = max(plan.flags, key=lambda f: distance(f, defend_at) - 0.01 * ((i * 7 + plan.flags.index(f)) % 5))
            zones.append(instance(f"nextFlag{i}", "level/FlagZone", f"NextFlag{i}", [far[0], 0, far[1]], active=False))
            fields.update(ActivateAnotherObjectAfterFirstFlag=True, FirstKills=row["firstKills"],
                          AdditionalObjectToActivate=[ref(f"nextFlag{i}")])
    if kind in (KILL, HEADSHOT, TIMED, TWO_STAGE):
        flag = plan.flag_for(i, start)
        zones.append(instance(f"flag{i}", "level/FlagZone", f"Flag{i}", [flag[0], 0, flag[1]], active=False))
        fields["Flag"] = ref(f"flag{i}")
    if kind == HEADSHOT:
        fields.update(HeadShotLevel=True, NumberOfHeadshots=row["headShots"])
    if kind == TIMED:
        fields.update(TimeLevel=True, TotalTime=row["time"])
    if kind == TWO_STAGE:
        fields.update(ActivateAnotherObjectAfterFirstFlag=True, FirstKills=row["firstKills"])
    if kind == DISPOSE:
        spot = plan.bombs[i % len(plan.bombs)]
        zones.append(instance(f"bomb{i}", "level/DisposeZone", f"Bomb{i}", [spot[0], 0.3, spot[1]], active=False,
                              overrides=[{"component": "BombManager", "fields": {"TimeToExplode": row["bombSeconds"]}}]))
        fields.update(DisposeBomb=True, Bomb=ref(f"bomb{i}"))
    if kind == PLANT:
        truck_id, spot = plan.plant_for(i)
        zones.append(instance(f"plantZone{i}", "level/PlantZone", f"PlantZone{i}", [spot[0], 0, spot[1]], active=False,
                              overrides=[{"id": 10, "component": "BombManager", "fields": {
                                  "ExplodeSpecificObject": True, "ObjectToExplode": ref(truck_id)}}]))
        fields.update(PlantBomb=True, BombToPlant=ref(f"plantZone{i}"))
    objectives.append(obj(f"objectives{i}", f"Objectives{i}", children=zones) if zones else None)

    # Enemies: in a defend level they start 30 m or more from the flag and patrol towards
    # it; elsewhere they are spread over the map away from the player's start, each
    # patrolling between its post and a point near it.
    # A two-stage level keeps its last two enemies by the flag, patrolling up to it.
    kinds = enemy_kinds(row)
    spots = plan.enemy_spots_for(i, start, defend_at, len(kinds))
    if kind == TWO_STAGE:
        guards = sorted((p for p in plan.enemy_posts if p not in spots and distance(p, start) > 28),
                        key=lambda p: distance(p, flag))[:2]
        spots = spots[:-2] + [(g[0], g[1], flag) for g in guards]
    enemies = []
    for k, (kind_name, spot) in enumerate(zip(kinds, spots)):
        target = spot[2] if len(spot) > 2 else None
        ai = fighting_fields(kind_name, row, hunter=k < row["hunters"])
        if defend_at is not None:
            ai["waypoints"] = [ref(plan.patrol_id(defend_at)), ref(plan.patrol_id(spot))]
        elif target is not None:
            ai["waypoints"] = [ref(plan.patrol_id(spot)), ref(plan.patrol_id(target))]
        overrides = [{"component": "EnemyAI", "fields": ai}]
        yaw = math.degrees(math.atan2(start[0] - spot[0], start[1] - spot[1]))
        # The one posted by the map's checkpoint walks through its gate: the target it logs.
        name = "Target1" if (spot[0], spot[1]) == plan.checkpoint_post else f"{kind_name}{k}"
        enemies.append(instance(f"enemy{i}_{k}", f"level/{kind_name}", name, [spot[0], 0, spot[1]],
                                [0, round(yaw), 0], overrides))
    return obj(f"level{i}", f"Level{i}", [{"type": "LevelManager", "fields": fields}], enemies, active=False)


class Plan:
    """Where things go on a map: the player's starts, enemy posts (with the point each
    patrols to), capture, dispose and defend spots, and trucks with their plant spots."""

    def __init__(self, world, starts, enemy_posts, flags, bombs, defends, trucks):
        self.world = world
        self.starts = starts  # (x, z, yaw)
        self.enemy_posts = enemy_posts  # (x, z) or (x, z, (patrol x, patrol z))
        self.flags = flags
        self.bombs = bombs
        self.defends = defends
        self.trucks = trucks  # (id, plant spot)
        self.checkpoint_post = None  # the post whose patrol passes the map's checkpoint gate
        self.patrol_points = {}
        for s in starts:
            assert world.clear(s[0], s[1], 1.0), f"start {s} is not clear"
        for p in enemy_posts:
            assert world.clear(p[0], p[1], 0.8), f"enemy post {p} is not clear"
            if len(p) > 2:
                assert world.clear(p[2][0], p[2][1], 0.8), f"patrol point {p[2]} is not clear"
        for z in flags + bombs + [t[1] for t in trucks]:
            assert world.clear(z[0], z[1], ZONE_SIZE / 2), f"zone spot {z} is not clear"
        for d in defends:  # (x, z, (start offset x, z, yaw))
            assert world.clear(d[0], d[1], 3), f"defend spot {d} is not clear"
            assert world.clear(d[0] + d[2][0], d[1] + d[2][1], 1.0), f"the start beside {d} is not clear"

    def patrol_id(self, point):
        key = (round(point[0], 1), round(point[1], 1))
        if key not in self.patrol_points:
            self.patrol_points[key] = f"patrol{len(self.patrol_points)}"
        return self.patrol_points[key]

    def patrol_objects(self):
        return obj("patrols", "PatrolPoints", children=[
            obj(pid, pid.capitalize(), transform=place([x, 0, z])) for (x, z), pid in self.patrol_points.items()])

    def start_for(self, i, kind):
        """(x, z, yaw) where level i starts: beside the flag of a defend level."""
        if kind in (DEFEND, DEFEND_CAPTURE):
            d = self.defends[i % len(self.defends)]
            return (d[0] + d[2][0], d[1] + d[2][1], d[2][2])
        return self.starts[i % len(self.starts)]

    def flag_for(self, i, start):
        # Well away from the start, taking turns among the far ones.
        far = sorted(self.flags, key=lambda f: -distance(f, start))[:max(2, len(self.flags) // 2)]
        return far[i % len(far)]

    def plant_for(self, i):
        return self.trucks[(i // 8) % len(self.trucks)]

    def enemy_spots_for(self, i, start, defend_at, count):
        posts = list(self.enemy_posts)
        if defend_at is not None:
            # They come from far off, towards the flag.
            posts = [p for p in posts if distance(p, defend_at) > 30]
            posts.sort(key=lambda p: distance(p, defend_at))
        else:
            posts = [p for p in posts if distance(p, start) > 28]
        assert len(posts) >= count, f"level {i}: only {len(posts)} enemy posts for {count} enemies"
        offset = (i * 5) % len(posts) if defend_at is None else 0
        ordered = posts[offset:] + posts[:offset]
        return ordered[:count]

    def start_objects(self):
        objects = []
        for i in range(LEVEL_COUNT):
            s = self.start_for(i, MISSIONS[i]["kind"])
            objects.append(obj(f"start{i}", f"Start{i}", transform=place([s[0], 0, s[1]], [0, s[2], 0])))
        return obj("starts", "PlayerStarts", children=objects)


# Voxels of 0.4 m across (a walker's radius) and 0.1 m up: fine enough for the gaps between crates, coarse
# enough that the build, when the level's first frame starts, stays well inside the
# 50 ms a level may take to load.
CELL_SIZE = 0.4


def navigation(world, top=12):
    """The mesh the bot and the enemies walk on, built from the static colliders over the
    whole map (roofs and platforms up to top metres included)."""
    return obj("navigation", "Navigation", [{"type": "NavMesh", "fields": {
        "boundsMin": [-world.half_x - 1, -1, -world.half_z - 1], "boundsMax": [world.half_x + 1, top, world.half_z + 1],
        "cellSize": CELL_SIZE, "agentRadius": 0.4, "agentHeight": 1.8, "maxStepHeight": 0.45}}])


def look(sky, horizon, ground, fog, density, ambient, stars=0, clouds=0, moon=False, cloud_color=None):
    fields = {"skyColor": sky, "horizonColor": horizon, "groundColor": ground, "fogColor": fog, "fogDensity": density,
              "ambientIntensity": ambient, "starBrightness": stars}
    if clouds:
        fields["cloudCover"] = clouds
    if cloud_color:
        fields["cloudColor"] = cloud_color
    if moon:
        fields["moon"] = True
    return obj("look", "RenderSettings", [{"type": "RenderSettings", "fields": fields}])


def fading(color, end_alpha=0):
    return {"colorKeys": [{"color": color, "time": 0}, {"color": color, "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": end_alpha, "time": 1}]}


def burst(id_, name, lifetime, speed, size, color, gravity, emission=None, radius=0.03, sprite=None):
    """A particle system that only bursts when told (each shot's impact), in the world,
    drawn as soft spots or as textures/<sprite>.png."""
    return obj(id_, name, [
        {"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "looping": False, "duration": 0.1, "emissionRate": 0, "burstCount": 0,
            "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": color,
            "shapeRadius": radius, "gravityModifier": gravity, "maxParticles": 400,
            "colorOverLifetimeEnabled": True, "colorOverLifetime": fading([1, 1, 1, 1])}},
        {"type": "ParticleSystemRenderer", "fields": {"material": material(color, emission),
                                                      **({"sprite": sprite} if sprite else {})}}])


def level_sound():
    """The level's music bed, where shots go and strike, and the saved volumes."""
    return obj("sound", "Sound", [
        sounds.audio(spatial=False, clip=sounds.clip("LevelBed", 24), loop=True, playOnAwake=True, bus="Music", volume=0.8),
        {"type": "LevelSound"}], [
        obj("shotEffects", "ShotEffects", [sounds.audio(near=3, far=150), {"type": "ShotEffects", "fields": {
            "surfaceSound": sounds.clip("BulletImpact", 0.55), "bodySound": sounds.clip("BodyHit", 0.22),
            "tracerTemplate": {"prefab": "level/Tracer"}, "holeTemplate": {"prefab": "level/BulletHole"},
            "sparks": ref("impactSparks", "ParticleSystem"), "dust": ref("impactDust", "ParticleSystem"),
            "puff": ref("hitPuff", "ParticleSystem")}}], [
            burst("impactSparks", "Sparks", 0.25, 6, 0.05, [1, 0.8, 0.4, 1], 1, [3, 2, 0.8, 1]),
            burst("impactDust", "Dust", 0.8, 1.2, 0.25, [0.55, 0.5, 0.42, 0.6], -0.05, radius=0.05, sprite="fx_dust"),
            burst("hitPuff", "Puff", 0.35, 1.5, 0.18, [0.55, 0.06, 0.05, 0.85], 0.6),
        ])])


def level_scene(world, plan, extras):
    objectives = []
    groups = [level_group(world, plan, i, MISSIONS[i], objectives) for i in range(LEVEL_COUNT)]
    first_start = plan.starts[0]
    drones = drones_of(world)
    return {"objects": [
        controller(range(LEVEL_COUNT)),
        navigation(world),
        obj("map", "Map", [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "level/MapIcon"}}}],
            [map_camera()]),
        player_instance([first_start[0], 0, first_start[1]], first_start[2]),
        level_sound(),
        obj("world", "World", children=world.objects),
        *extras,
        plan.start_objects(),
        plan.patrol_objects(),
        obj("objectives", "Objectives", children=[o for o in objectives if o]),
        *groups,
        speed_controls(drones),
        level_canvas(pause_extra=speed_slider(drones, DRONE_SPEED)),
    ]}


def note_vehicles(world, vehicles):
    """Marks the footprints of a map's vehicles, so that no spot is planned on one."""
    for v in vehicles["children"]:
        length, width = VEHICLES[v["prefab"].split("/")[-1]][:2]
        yaw = v.get("transform", {}).get("rotation", [0, 0, 0])[1]
        p = v["transform"]["position"]
        world.note([p[0], 1.4, p[2]], [width, 2.8, length], yaw)
