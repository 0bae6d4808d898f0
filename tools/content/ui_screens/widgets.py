"""Shared look of the game's screens: the palette and the pieces every screen is made of.

Sizes are canvas units on the 576 x 1280 reference canvas; positions are anchored positions."""

from scene_nodes import node
from ui_nodes import image, rect, text

# The game's colours: the editor's dark panels, the signature blue, the race button's green.
CIRCLE_SPRITE = {"texture": "UI/Circle", "pixelsPerUnit": 100}
VIDEO_SPRITE = {"texture": "UI/VideoIcon", "pixelsPerUnit": 100}

PANEL = (0.1, 0.12, 0.18, 0.92)
PANEL_LIGHT = (0.18, 0.21, 0.3, 1.0)
DIM = (0.03, 0.04, 0.07, 0.78)
BLUE = (0.0, 0.45, 1.0)
GREEN = (0.2, 0.75, 0.35)
RED = (0.85, 0.35, 0.3)
GOLD = (1.0, 0.78, 0.2)
GEM = (0.25, 0.85, 1.0)
GREY = (0.45, 0.47, 0.52)
WHITE = (1, 1, 1)
SOFT_WHITE = (0.85, 0.88, 0.95)
INK = (0.1, 0.12, 0.18)

CENTER = (0.5, 0.5)
TOP = (0.5, 1)
BOTTOM = (0.5, 0)
TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)

# The banner advert's strip along the bottom edge (UI/AdBar): screens keep out of it.
BANNER_HEIGHT = 100


def circle_pixel(x, y, size=128):
    """The pixels of UI/Circle.png: a disc with a soft edge."""
    r = size / 2
    d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
    return (255, 255, 255, int(max(0.0, min(1.0, r - d + 0.5)) * 255))


def video_icon_pixel(x, y, size=128):
    """The pixels of UI/VideoIcon.png: a play sign cut in ink into a white rounded square, each
    pixel sampled four by four for soft edges."""
    radius, n = 0.22, 4
    ink = [int(c * 255) for c in INK]
    white = coverage = 0
    for i in range(n):
        for j in range(n):
            u, v = (x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size
            cu, cv = min(max(u, radius), 1 - radius), min(max(v, radius), 1 - radius)
            if (u - cu) ** 2 + (v - cv) ** 2 > radius ** 2:
                continue
            coverage += 1
            # Right-pointing triangle from (0.37, 0.26) and (0.37, 0.74) to (0.75, 0.5).
            white += not (u >= 0.37 and abs(v - 0.5) <= (0.75 - u) * 0.24 / 0.38)
    if not coverage:
        return (255, 255, 255, 0)
    w = white / coverage
    return tuple(int(255 * w + c * (1 - w)) for c in ink) + (int(255 * coverage / n ** 2),)


def disc(name, color, size, pos=(0, 0), fill=None):
    """A round image; with `fill` a radial fill from the top, running down anticlockwise."""
    c = {"type": "Image", "color": list(color) + [1] * (4 - len(color)), "sprite": CIRCLE_SPRITE,
         "raycastTarget": False}
    if fill is not None:
        c.update({"imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": False,
                  "fillAmount": fill})
    return node(name, components=[rect(pos=pos, size=(size, size)), c])


def stretch():
    """A rectangle filling its parent."""
    return rect((0, 0), (1, 1), size=(0, 0))


def group(alpha=1.0, blocks=True):
    return {"type": "CanvasGroup", "alpha": alpha, "blocksRaycasts": blocks}


def animated(importance=None, clickable=False, appear=True):
    c = {"type": "AnimatedUiElement", "clickable": clickable, "doAppear": appear}
    if importance:
        c["importance"] = importance
    return c


def screen(name, children, element="UiElement", extra=None, active=None):
    """A top-level screen: fills the canvas, fades through its canvas group, carries its element."""
    components = [stretch(), group()]
    if element:
        components.append({"type": element} if isinstance(element, str) else element)
    return node(name, active=active, components=components + (extra or []), children=children)


def box(name, color, pos=(0, 0), size=(100, 100), anchor=CENTER, rounded=True, raycast=False, children=None,
        extra=None, active=None, pivot=(0.5, 0.5)):
    """A coloured rectangle, rounded unless told otherwise."""
    return node(name, active=active, components=[rect(anchor, pos=pos, size=size, pivot=pivot),
                                                 image(color, rounded=rounded, raycast=raycast)] + (extra or []),
                children=children)


def backdrop(name="Background", color=DIM, raycast=True, extra=None):
    """A full-screen shade that keeps taps off the world behind a menu."""
    return node(name, components=[stretch(), image(color, rounded=False, raycast=raycast)] + (extra or []))


def words(name, string, size, color=WHITE, pos=(0, 0), box_size=(480, 80), anchor=CENTER, align="MiddleCenter",
          extra=None, active=None, pivot=(0.5, 0.5)):
    """A text node; the praise, titles and numbers of every screen."""
    return node(name, active=active, components=[rect(anchor, pos=pos, size=box_size, pivot=pivot),
                                                 text(string, size, color, align)] + (extra or []))


def push_button(name, label, color, pos=(0, 0), size=(360, 110), anchor=CENTER, text_size=44, children=None,
                extra=None, active=None, clickable=True, importance=None):
    """A rounded button with its label in "Text", popping in and out with its screen."""
    c = [rect(anchor, pos=pos, size=size), image(color, raycast=True), {"type": "Button"}]
    if clickable:
        c.append(animated(importance, clickable=True))
    return node(name, active=active, components=c + (extra or []),
                children=[words("Text", label, text_size, box_size=size)] + (children or []))


def gem_icon(name="Icon", pos=(0, 0), size=40, anchor=CENTER):
    """A cut gem: a turned square with a light facet."""
    return node(name, components=[rect(anchor, pos=pos, size=(size, size))], children=[
        node("Stone", rot=(0, 0, 45), components=[rect(size=(size * 0.68, size * 0.68)), image(GEM, rounded=False,
                                                                                              raycast=False)]),
        node("Facet", rot=(0, 0, 45), components=[rect(pos=(-size * 0.08, size * 0.08), size=(size * 0.26, size * 0.26)),
                                                  image((0.85, 0.97, 1.0), rounded=False, raycast=False)])])


def key_icon(name, color, size=44):
    """A key seen from the side: a ring and a bit."""
    return node(name, components=[rect(size=(size, size))], children=[
        box("Ring", color, pos=(-size * 0.18, 0), size=(size * 0.5, size * 0.5)),
        box("Shaft", color, pos=(size * 0.18, 0), size=(size * 0.5, size * 0.14), rounded=False),
        box("Bit", color, pos=(size * 0.36, -size * 0.1), size=(size * 0.12, size * 0.2), rounded=False)])


def lock_icon(name="Lock", size=44, color=(0.92, 0.92, 0.95), active=None):
    """A padlock: shackle above a rounded body."""
    return node(name, active=active, components=[rect(size=(size, size))], children=[
        box("Shackle", color, pos=(0, size * 0.2), size=(size * 0.56, size * 0.56)),
        box("Hole", (0.3, 0.3, 0.33), pos=(0, size * 0.2), size=(size * 0.28, size * 0.32)),
        box("Body", color, pos=(0, -size * 0.14), size=(size * 0.8, size * 0.56)),
        box("Keyhole", (0.3, 0.3, 0.33), pos=(0, -size * 0.14), size=(size * 0.12, size * 0.22), rounded=False)])


def video_badge(name="Video", pos=(0, 0), size=44, anchor=CENTER, extra=None, active=None):
    """The mark of a button that plays a rewarded video. The play sign is drawn into the badge's own
    image, so its `AdIcon` hides the whole icon at once where the store wants the advert named in
    words, and shows the child "Text" instead."""
    icon = dict(image(WHITE, rounded=False, raycast=False), sprite=VIDEO_SPRITE)
    return node(name, active=active, components=[rect(anchor, pos=pos, size=(size, size)), icon, {"type": "AdIcon"}]
                + (extra or []), children=[words("Text", "AD", int(size * 0.45), GOLD, box_size=(size, size),
                                                 active=False)])


def banner(title, size=(500, 240), pos=(0, 330), color=GOLD, number=True, extra=None):
    """The ribbon at the top of a result screen: "Banner/Texts" holds the title "Text" and, with
    `number`, the "LevelNumber" on its badge."""
    badge_y = -size[1] / 2 + 8
    texts = [words("Text", title, 50, INK, pos=(0, 28 if number else 0), box_size=(size[0] - 40, 130))]
    if number:
        texts.append(words("LevelNumber", "1", 40, WHITE, pos=(0, badge_y), box_size=(110, 110), extra=[animated()]))
    return box("Banner", color, pos=pos, size=size, extra=extra, children=[
        box("Shade", (0, 0, 0, 0.12), pos=(0, -size[1] * 0.36), size=(size[0] - 24, size[1] * 0.18)),
        *([box("NumberBadge", INK, pos=(0, badge_y), size=(104, 104))] if number else []),
        node("Texts", components=[stretch()], children=texts)])


def light_streak(width, height, color=(1, 1, 1, 0.3)):
    """A slanted light streak that sweeps across its parent now and then (`LightEffect`); give the
    parent a `RectMask2D` so it shows only inside."""
    return node("LightEffect", components=[stretch(), {"type": "LightEffect"}], children=[
        node("Light", rot=(0, 0, -20), components=[rect(size=(width * 0.22, height * 1.6)),
                                                   image(color, rounded=False, raycast=False)])])


def switch(name, pos=(0, 0), size=(112, 44), anchor=CENTER):
    """An on/off switch (`ToggleButton`): "On" and "Off" faces, the knob "Toggle" and the label "Text",
    laid out on; the switch moves knob and label when it turns (their centres sit 20 and 32 units in
    from the edges, so the knob is a little narrower than 40)."""
    knob = 36
    return node(name, components=[rect(anchor, pos=pos, size=size), image((0, 0, 0, 0.2)), {"type": "Button"},
                                  animated(clickable=True), {"type": "ToggleButton"}], children=[
        box("On", GREEN, size=size),
        box("Off", GREY, size=size, active=False),
        box("Toggle", WHITE, pos=(-20, 0), size=(knob, knob), anchor=(1, 0.5)),
        words("Text", "ON", 20, WHITE, pos=(32, 0), box_size=(50, 36), anchor=(0, 0.5))])
