#!/usr/bin/env python3
"""Writes every screen template under assets/UI/: python3 tools/content/ui_screens"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import ui_screens  # noqa: E402
from scene_nodes import write  # noqa: E402
from textures import write_png  # noqa: E402
from ui_screens.widgets import circle_pixel, video_icon_pixel  # noqa: E402


def main():
    for path, tree in ui_screens.templates().items():
        write(f"{path}.json", tree)
    write_png("UI/Circle.png", 128, 128, circle_pixel)
    write_png("UI/VideoIcon.png", 128, 128, video_icon_pixel)


if __name__ == "__main__":
    main()
