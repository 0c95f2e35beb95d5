"""The pieces a map is built from: solids, ramps, crates, containers, sandbags and walls,
which remember their footprints so that a map can check that a spot stands clear, and
the lamps, orbs, drones and sun that light and animate it."""
import math

from common.scene import box_collider, material, mesh, model, obj, place, ref, visual
from levels.looks import container_model, model_child


class World:
    """Collects a map's objects and remembers the footprints of everything solid, so the
    generator can check that spots (starts, enemies, zones) stand clear of it."""

    def __init__(self, half_x, half_z):
        self.half_x, self.half_z = half_x, half_z
        self.objects = []
        self.footprints = []  # (min x, max x, min z, max z, top y)
        self.count = 0

    def next_id(self, prefix):
        self.count += 1
        return f"{prefix}{self.count}"

    def solid(self, name, center, size, color, layer="Default", yaw=0, shape="Box", emission=None, blocks=True,
              footprint=True, texture=None, tiling=2, model=None, model_scale=(1, 1, 1), roughness=None,
              turned=False, shadows=True):
        """A solid of the given size: its scale is its size, so the unit collider and the
        unit mesh fit it (a cylinder's mesh is two units tall, so its box is too). It is
        drawn as its shape in `color` (tinting `texture`, repeating every `tiling` metres),
        or as the model `model` standing on its bottom, tinted by `color` unless it is None;
        `shadows` off for what can shadow nothing (the ground under everything)."""
        scale = list(size)
        collider = {"type": "BoxCollider"}
        if shape == "Cylinder":
            scale[1] = size[1] / 2
            collider = box_collider([1, 2, 1])
        children = None
        if model:
            components = []
            children = [model_child(self.next_id("m"), model, scale, 2 if shape == "Cylinder" else 1, model_scale,
                                    color, turned=turned)]
        else:
            components = [mesh(shape, color, emission, shadows=shadows, texture=texture,
                               tiling=tiling if texture else None, roughness=roughness)]
        if blocks:
            components.insert(0, collider)
        o = obj(self.next_id("s"), name, components, children, layer=layer if blocks else None,
                transform=place(center, [0, yaw, 0], scale))
        self.objects.append(o)
        if blocks and footprint:
            self.note(center, size, yaw)
        return o

    def note(self, center, size, yaw=0):
        a = math.radians(yaw)
        hx = abs(math.cos(a)) * size[0] / 2 + abs(math.sin(a)) * size[2] / 2
        hz = abs(math.sin(a)) * size[0] / 2 + abs(math.cos(a)) * size[2] / 2
        self.footprints.append((center[0] - hx, center[0] + hx, center[2] - hz, center[2] + hz,
                                center[1] + size[1] / 2))

    def ramp(self, name, bottom, top, width, color, thickness=0.3, texture="planks", tiling=2):
        """A walkable slope from bottom (x, y, z) to top, along x or z."""
        dx, dy, dz = top[0] - bottom[0], top[1] - bottom[1], top[2] - bottom[2]
        run = math.hypot(dx, dz)
        length = math.hypot(run, dy)
        pitch = math.degrees(math.atan2(dy, run))
        yaw = math.degrees(math.atan2(dx, dz))
        assert pitch < 32, f"{name}: too steep to walk ({pitch:.0f} degrees)"
        # The top face runs from bottom to top; the box's centre lies half its thickness below.
        nx = -math.sin(math.radians(pitch)) * math.sin(math.radians(yaw))
        ny = math.cos(math.radians(pitch))
        nz = -math.sin(math.radians(pitch)) * math.cos(math.radians(yaw))
        centre = [(bottom[0] + top[0]) / 2 - nx * thickness / 2, (bottom[1] + top[1]) / 2 - ny * thickness / 2,
                  (bottom[2] + top[2]) / 2 - nz * thickness / 2]
        o = obj(self.next_id("r"), name, [{"type": "BoxCollider"}, mesh("Box", color, texture=texture, tiling=tiling)],
                layer="Ground",
                transform=place(centre, [-pitch, yaw, 0], [width, thickness, length]))
        self.objects.append(o)
        self.note([(bottom[0] + top[0]) / 2, top[1] / 2, (bottom[2] + top[2]) / 2],
                  [width, top[1], run], yaw)
        return o

    def crate_stack(self, x, z, levels=1, yaw=0, color=(0.55, 0.4, 0.22, 1)):
        # The crate model's own wood; a colour other than the usual tints it by the difference.
        tint = [min(1.0, round(c / d, 3)) for c, d in zip(color[:3], (0.55, 0.4, 0.22))] + [1]
        for level in range(levels):
            self.solid("Crate", [x, 0.6 + 1.2 * level, z], [1.2, 1.2, 1.2], tint, "Props", yaw + 12 * level,
                       model="Crate_A")

    def container(self, x, z, yaw, color, stacked=0):
        name, tint = container_model(color)
        for level in range(stacked + 1):
            # The model runs along its own z (its doors at the back); the box along x.
            self.solid("Container", [x, 1.3 + 2.6 * level, z], [6.0, 2.6, 2.4], tint, "Props", yaw, model=name,
                       turned=True)

    def sandbags(self, x, z, yaw=0, length=3.0):
        # Khaki: the bags' own canvas reads as grey stone against the sand.
        self.solid("Sandbags", [x, 0.45, z], [length, 0.9, 0.8], [1, 0.88, 0.66, 1], "Props", yaw, model="Sandbags",
                   model_scale=(length / 3.0, 1, 1))

    def walls(self, height, color, texture="concrete", tiling=3):
        hx, hz = self.half_x, self.half_z
        for name, center, size in [("NorthWall", [0, height / 2, hz + 0.5], [2 * hx + 2, height, 1]),
                                   ("SouthWall", [0, height / 2, -hz - 0.5], [2 * hx + 2, height, 1]),
                                   ("EastWall", [hx + 0.5, height / 2, 0], [1, height, 2 * hz + 2]),
                                   ("WestWall", [-hx - 0.5, height / 2, 0], [1, height, 2 * hz + 2])]:
            self.solid(name, center, size, color, texture=texture, tiling=tiling)

    def detail(self, name, position, yaw=0, tint=None, scale=None, shadows=True):
        """A model that dresses the map (a window, a tree beyond the wall): drawn only, with
        no collider and no footprint, so it changes nothing a walker or a shot meets."""
        self.objects.append(obj(self.next_id("d"), name, [model(name, tint, shadows=shadows)],
                                transform=place(position, [0, yaw, 0], scale)))

    def dress(self, center, size, window, spacing=3.5, height=1.7, faces=("north", "south", "east", "west"),
              door=None, skip=()):
        """Windows along a block's walls, a row at `height` above its base, `spacing` metres
        apart; `door` ("south", x or z along the face) sets a door there instead; positions
        listed in `skip` ((face, offset)) stay bare (where a ramp or a door already is)."""
        cx, cy, cz = center
        sx, sy, sz = size
        base = cy - sy / 2
        walls = {"north": (sx, lambda t: (cx + t, cz + sz / 2), 0), "south": (sx, lambda t: (cx + t, cz - sz / 2), 180),
                 "east": (sz, lambda t: (cx + sx / 2, cz + t), 90), "west": (sz, lambda t: (cx - sx / 2, cz + t), -90)}
        for face in faces:
            length, at, yaw = walls[face]
            count = max(1, int((length - 2) // spacing))
            for k in range(count):
                t = (k - (count - 1) / 2) * spacing
                if any(f == face and abs(t - o) < spacing / 2 for f, o in skip):
                    continue
                if door and door[0] == face and abs(t - door[1]) < spacing / 2:
                    x, z = at(door[1])
                    self.detail("Door_Metal", [x, base, z], yaw)
                    continue
                x, z = at(t)
                self.detail(window, [x, base + height, z], yaw)

    def clear(self, x, z, radius):
        """No solid footprint within radius of (x, z), and inside the walls."""
        if abs(x) > self.half_x - radius or abs(z) > self.half_z - radius:
            return False
        for x0, x1, z0, z1, _ in self.footprints:
            if x0 - radius < x < x1 + radius and z0 - radius < z < z1 + radius:
                return False
        return True


def lamp_post(world, x, z, color, height=6.0):
    """A street lamp: the post's collider as before, the lamp model (6 m, made to this
    height) and its light under the lamp's head, which reaches out along +z."""
    world.solid("LampPost", [x, height / 2, z], [0.25, height, 0.25], None, shape="Cylinder", model="LampPost",
                model_scale=(1, height / 6.0, 1))
    lid = world.next_id("lamp")
    world.objects.append(obj(lid, "Lamp", [{"type": "Light", "fields": {"type": "Point", "color": color,
                                                                        "intensity": 2.2, "range": 18}}],
                             transform=place([x, height * 0.97, z + 0.95])))


def orb(world, id_, x, y, z):
    """A drifting lamp: RandomValues paints it one random bright colour and sets it wandering."""
    world.objects.append(obj(id_, "Orb", [
        {"type": "Light", "fields": {"type": "Point", "intensity": 2.5, "range": 16}},
        mesh("Sphere", [1, 1, 1, 1], [2, 2, 2, 1], shadows=False),
        {"type": "RandomValues", "fields": {"light": ref(id_, "Light"), "particle1": ref(id_ + "Sparks", "ParticleSystem"),
                                            "particle2": ref(id_ + "Halo", "ParticleSystem")}},
    ], transform=place([x, y, z], scale=[0.7, 0.7, 0.7]), children=[
        obj(id_ + "Sparks", "Sparks", [
            {"type": "ParticleSystem", "fields": {"startLifetime": 1.2, "startSpeed": 0.8, "startSize": 0.25,
                                                  "emissionRate": 12, "shapeRadius": 0.4}},
            {"type": "ParticleSystemRenderer", "fields": {"sprite": "fx_spark", "blendMode": "Additive",
                                                          "material": material([1, 1, 1, 1], [2, 2, 2, 1])}}]),
        obj(id_ + "Halo", "Halo", [
            {"type": "ParticleSystem", "fields": {"startLifetime": 2, "startSpeed": 0.2, "startSize": 1.4,
                                                  "emissionRate": 4, "shapeRadius": 0.2}},
            # A halo is light: added, so it glows by day as by night instead of staining the sky.
            {"type": "ParticleSystemRenderer", "fields": {"sprite": "fx_flash", "blendMode": "Additive",
                                                          "material": material([1, 1, 1, 0.4])}}]),
    ]))


DRONE_SPEED = 0.35


def flier(world, id_, x, y, z, body_color, threshold=18, speed=DRONE_SPEED, burst=False):
    """A drone on random curves (BezierRandomSpline), or with a spark burst on sudden speed-ups."""
    mover = ({"type": "MotionControl", "fields": {"threshold": threshold, "speed": speed, "DrawCurveInEditor": False,
                                                  "burst": ref(id_ + "Burst", "ParticleSystem")}}
             if burst else
             {"type": "BezierRandomSpline", "fields": {"threshold": threshold, "speed": speed, "DrawCurveInEditor": False}})
    children = [
        visual(id_ + "Body", "Body", "Box", [0, 0, 0], [0.9, 0.25, 1.3], body_color),
        visual(id_ + "Rotor", "Rotor", "Cylinder", [0, 0.2, 0], [2.2, 0.02, 2.2], [0.2, 0.2, 0.2, 0.5], shadows=False),
        visual(id_ + "Eye", "Eye", "Sphere", [0, -0.05, 0.65], [0.2, 0.2, 0.2], [1, 0.2, 0.2, 1], [3, 0.4, 0.3, 1],
               shadows=False),
    ]
    if burst:
        children.append(obj(id_ + "Burst", "Burst", [
            {"type": "ParticleSystem", "fields": {"playOnAwake": False, "startLifetime": 0.6, "startSpeed": 4,
                                                  "startSize": 0.2, "startColor": [1, 0.8, 0.3, 1],
                                                  "emissionRate": 60, "shapeRadius": 0.3}},
            {"type": "ParticleSystemRenderer", "fields": {"sprite": "fx_spark", "blendMode": "Additive",
                                                          "material": material([1, 0.8, 0.3, 1], [2, 1.5, 0.4, 1])}}]))
    world.objects.append(obj(id_, "Drone", [mover], transform=place([x, y, z]), children=children))


def sun(world, rotation, color, intensity):
    world.objects.append(obj("sun", "Sun", [{"type": "Light", "fields": {"type": "Directional", "color": color,
                                                                        "intensity": intensity}}],
                             transform=place(rotation=rotation)))
