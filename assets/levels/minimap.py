"""The HUD's mini-map: the element the renderer draws the round map into (top right),
its radar sweep with the range riding upright on its tip, and the map camera, which
follows the player over the ground and turns with them; the map centres on it."""
from common.scene import obj, place, ref
from common.ui import image, rect, text_component

MAP_RADIUS = 135  # canvas units at 1920 x 1080
RANGE_METRES = 40
SWEEP = [0.47, 0.9, 0.55, 0.55]


def map_camera():
    return obj("mapCamera", "MapCamera", [{"type": "SyncCameras", "fields": {"cam": ref("player", "Transform")}}],
               transform=place([0, 60, 0]))


def map_overlay():
    size = 2 * MAP_RADIUS
    return obj("miniMap", "MiniMap", [
        rect((-171, -300), (size, size), (1, 1)), {"type": "UprightScaler"},
        {"type": "MapDisplay", "fields": {"viewer": ref("mapCamera", "Transform"), "worldRadius": RANGE_METRES}}], [
        obj("mapSweep", "Sweep", [rect((0, 0), (3, MAP_RADIUS), pivot=(0.5, 0)), image(SWEEP, raycast=False),
                                  {"type": "Radar"}], [
            obj("mapRange", "Range", [rect((0, 16), (90, 30), (0.5, 1)),
                                      text_component(f"{RANGE_METRES} m", 24, color=SWEEP),
                                      {"type": "CompensateRotation"}])])])
