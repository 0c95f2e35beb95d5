"""The pieces a map is built from: solids, ramps, crates, containers, sandbags and walls,
which remember their footprints so that a map can check that a spot stands clear, and
the lamps, orbs, drones and sun that light and animate it."""
import math

from common.scene import box_collider, glow, material, mesh, obj, place, ref, visual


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
              footprint=True):
        """A solid of the given size: its scale is its size, so the unit collider and the
        unit mesh fit it (a cylinder's mesh is two units tall, so its box is too)."""
        scale = list(size)
        collider = {"type": "BoxCollider"}
        if shape == "Cylinder":
            scale[1] = size[1] / 2
            collider = box_collider([1, 2, 1])
        components = [mesh(shape, color, emission)]
        if blocks:
            components.insert(0, collider)
        o = obj(self.next_id("s"), name, components, layer=layer if blocks else None,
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

    def ramp(self, name, bottom, top, width, color, thickness=0.3):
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
        o = obj(self.next_id("r"), name, [{"type": "BoxCollider"}, mesh("Box", color)], layer="Ground",
                transform=place(centre, [-pitch, yaw, 0], [width, thickness, length]))
        self.objects.append(o)
        self.note([(bottom[0] + top[0]) / 2, top[1] / 2, (bottom[2] + top[2]) / 2],
                  [width, top[1], run], yaw)
        return o

    def crate_stack(self, x, z, levels=1, yaw=0, color=(0.55, 0.4, 0.22, 1)):
        for level in range(levels):
            self.solid("Crate", [x, 0.6 + 1.2 * level, z], [1.2, 1.2, 1.2], list(color), "Props", yaw + 12 * level)

    def container(self, x, z, yaw, color, stacked=0):
        for level in range(stacked + 1):
            self.solid("Container", [x, 1.3 + 2.6 * level, z], [6.0, 2.6, 2.4], color, "Props", yaw)
            self.solid("ContainerRib", [x, 1.3 + 2.6 * level, z], [6.1, 0.3, 2.5], [c * 0.7 for c in color[:3]] + [1],
                       yaw=yaw, blocks=False)

    def sandbags(self, x, z, yaw=0, length=3.0):
        self.solid("Sandbags", [x, 0.45, z], [length, 0.9, 0.8], [0.62, 0.55, 0.38, 1], "Props", yaw)

    def walls(self, height, color):
        hx, hz = self.half_x, self.half_z
        for name, center, size in [("NorthWall", [0, height / 2, hz + 0.5], [2 * hx + 2, height, 1]),
                                   ("SouthWall", [0, height / 2, -hz - 0.5], [2 * hx + 2, height, 1]),
                                   ("EastWall", [hx + 0.5, height / 2, 0], [1, height, 2 * hz + 2]),
                                   ("WestWall", [-hx - 0.5, height / 2, 0], [1, height, 2 * hz + 2])]:
            self.solid(name, center, size, color)

    def clear(self, x, z, radius):
        """No solid footprint within radius of (x, z), and inside the walls."""
        if abs(x) > self.half_x - radius or abs(z) > self.half_z - radius:
            return False
        for x0, x1, z0, z1, _ in self.footprints:
            if x0 - radius < x < x1 + radius and z0 - radius < z < z1 + radius:
                return False
        return True


def lamp_post(world, x, z, color, height=6.0):
    world.solid("LampPost", [x, height / 2, z], [0.25, height, 0.25], [0.3, 0.3, 0.32, 1], shape="Cylinder")
    lid = world.next_id("lamp")
    world.objects.append(obj(lid, "Lamp", [mesh("Sphere", color, glow(color, 3.0), shadows=False),
                                           {"type": "Light", "fields": {"type": "Point", "color": color,
                                                                        "intensity": 2.2, "range": 18}}],
                             transform=place([x, height + 0.2, z], scale=[0.6, 0.6, 0.6])))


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
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 1, 1, 1], [2, 2, 2, 1])}}]),
        obj(id_ + "Halo", "Halo", [
            {"type": "ParticleSystem", "fields": {"startLifetime": 2, "startSpeed": 0.2, "startSize": 1.4,
                                                  "emissionRate": 4, "shapeRadius": 0.2}},
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 1, 1, 0.4])}}]),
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
            {"type": "ParticleSystemRenderer", "fields": {"material": material([1, 0.8, 0.3, 1], [2, 1.5, 0.4, 1])}}]))
    world.objects.append(obj(id_, "Drone", [mover], transform=place([x, y, z]), children=children))


def sun(world, rotation, color, intensity):
    world.objects.append(obj("sun", "Sun", [{"type": "Light", "fields": {"type": "Directional", "color": color,
                                                                        "intensity": intensity}}],
                             transform=place(rotation=rotation)))
