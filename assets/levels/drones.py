"""The pause panel's drone speed: a slider that sets how fast the map's drones fly, through
a speed control for each drone."""
from common.palette import BUTTON, BUTTON_DARK, HUD_DIM, TEXT
from common.scene import call, obj, ref
from common.ui import image, label, rect

SPEEDS = (0, 1.5)  # the slider's range; the drones start at their own speed


def drones_of(world):
    """(id, mover type) of every drone of a map."""
    return [(o["id"], o["components"][0]["type"]) for o in world.objects if o["name"] == "Drone"]


def speed_controls(drones):
    return obj("droneSpeeds", "DroneSpeeds", children=[
        obj(f"{id_}Speed", "SpeedControl", [{"type": "Demo3SpeedControl", "fields": {"motionControl": ref(id_, mover)}}])
        for id_, mover in drones])


def speed_slider(drones, start_speed):
    """For the pause window: every drone's speed control hears the slider."""
    calls = [dict(call(f"{id_}Speed", "Demo3SpeedControl", "ChangeSpeed"), passEventValue=True) for id_, _ in drones]
    fields = {"minValue": SPEEDS[0], "maxValue": SPEEDS[1], "value": start_speed,
              "handleRect": ref("droneSpeedHandle", "RectTransform"), "fillRect": ref("droneSpeedFill", "RectTransform"),
              "onValueChanged": calls}
    return [
        label("droneSpeedLabel", "DroneSpeedLabel", "DRONES", (-250, -300), (200, 50), 28, "MiddleRight", HUD_DIM),
        obj("droneSpeed", "DroneSpeed", [rect((90, -300), (420, 30)), image(BUTTON_DARK),
                                         {"type": "Slider", "fields": fields}], [
            obj("droneSpeedFillArea", "Fill Area", [rect((0, 0), (-28, 0), (0, 0), (1, 1))], [
                obj("droneSpeedFill", "Fill", [rect((0, 0), (0, 0)), image(BUTTON, raycast=False)])]),
            obj("droneSpeedSlideArea", "Handle Slide Area", [rect((0, 0), (-28, 0), (0, 0), (1, 1))], [
                obj("droneSpeedHandle", "Handle", [rect((0, 0), (28, 12)), image(TEXT)])])]),
    ]
