"""UI building blocks on a 1920x1080 reference canvas: rectangles, images, texts, labels
and buttons, shared by the menu and the levels' HUD."""
from common.palette import BUTTON, TEXT
from common.scene import obj


def rect(pos=(0, 0), size=(100, 100), anchor_min=None, anchor_max=None, pivot=None):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor_min is not None:
        fields["anchorMin"] = list(anchor_min)
        fields["anchorMax"] = list(anchor_max if anchor_max is not None else anchor_min)
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch(margin=0):
    return rect((0, 0), (-2 * margin, -2 * margin), (0, 0), (1, 1))


def image(color, raycast=True, **extra):
    fields = {"color": color}
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text_component(content, size=32, align="MiddleCenter", color=TEXT):
    return {"type": "Text", "fields": {"text": content, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


def label(id_, name, content, pos, size, font=32, align="MiddleCenter", color=TEXT, active=True, extra=()):
    return obj(id_, name, [rect(pos, size), text_component(content, font, align, color), *extra], active=active)


def button(id_, name, caption, pos, size, on_click, color=BUTTON, font=34, active=True):
    """A button with its caption in a child "Label" (id_ + "Label") filling it."""
    return obj(id_, name, [rect(pos, size), image(color), {"type": "Button", "fields": {"onClick": on_click}}],
               [obj(id_ + "Label", "Label", [stretch(), text_component(caption, font)])], active)


def canvas(children):
    """The screen canvas both the menu and the levels draw on, scaled from 1920x1080 so that
    all of it shows on a wider phone or a squarer tablet too."""
    return obj("canvas", "Canvas", [{"type": "Canvas", "fields": {
        "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080], "screenMatchMode": "Expand"}}],
        children)
