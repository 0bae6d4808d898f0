"""The strip kept for the banner advert along the bottom edge. It is no screen: its `AdBar`
switches it off for good when no banner can show. It draws over every screen, as the banner
itself would, so nothing a screen needs may sit in its height."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import BANNER_HEIGHT

NAME = "AdBar"
ORDER = 95


def build():
    edge = node("Edge", components=[rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 2)),
                                    image((1, 1, 1, 0.08), rounded=False, raycast=False)])
    return node(NAME, components=[rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, BANNER_HEIGHT)),
                                  image((0.06, 0.07, 0.1, 0.9), rounded=False, raycast=False), {"type": "AdBar"}],
                children=[edge])
