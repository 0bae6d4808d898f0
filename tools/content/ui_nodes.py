"""Builders for UI nodes: rectangles, images, texts and buttons on a 576 x 1280 canvas."""

from scene_nodes import node, rgba

FONT = "Fonts/DejaVuSans-Bold"
PANEL_SPRITE = {"texture": "UI/RoundedRect", "border": [24, 24, 24, 24], "pixelsPerUnit": 100}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, rounded=True, raycast=True):
    c = {"type": "Image", "color": rgba(color), "raycastTarget": raycast}
    if rounded:
        c["sprite"] = PANEL_SPRITE
        c["imageType"] = "Sliced"
    return c


def text(string, size, color=(1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": string, "font": FONT, "fontSize": size, "color": rgba(color),
            "alignment": align, "raycastTarget": False}


def label(name, string, size, color=(1, 1, 1), pos=(0, 0), box=(300, 80), align="MiddleCenter", anchor=(0.5, 0.5)):
    return node(name, components=[rect(anchor, pos=pos, size=box), text(string, size, color, align)])


def button(name, string, color, pos, size, anchor=(0.5, 0.5), extra=None, text_size=40, children=None,
           text_color=(1, 1, 1)):
    return node(name, components=[rect(anchor, pos=pos, size=size), image(color), {"type": "Button"}] + (extra or []),
                children=[label("Text", string, text_size, text_color, box=size)] + (children or []))


def canvas(name, order, children):
    return node(name, components=[
        rect((0, 0), (1, 1), size=(0, 0)),
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [576, 1280],
         "matchWidthOrHeight": 0.5}], children=children)
