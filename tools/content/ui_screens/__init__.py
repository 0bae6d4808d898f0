"""The game's screens, one module each. A screen module names its template (`NAME`), says where it
sits in the canvas's drawing order (`ORDER`, higher draws on top) and builds its node tree
(`build()`); it may also write further templates of its own (`extra()`, path -> node)."""

import importlib
import pkgutil
from pathlib import Path

HELPERS = {"widgets"}


def modules():
    """Every screen module, in drawing order."""
    found = [importlib.import_module(f"{__name__}.{m.name}") for m in pkgutil.iter_modules([str(Path(__file__).parent)])
             if m.name not in HELPERS and not m.name.startswith("_")]
    return sorted(found, key=lambda m: (m.ORDER, m.NAME))


def templates():
    """Template path -> node tree for every screen and the templates screens bring along."""
    out = {}
    for m in modules():
        out[f"UI/{m.NAME}"] = m.build()
        if hasattr(m, "extra"):
            out.update(m.extra())
    return out


def canvas_children():
    """The screens as instances under the game scene's canvas, in drawing order."""
    return [{"prefab": f"UI/{m.NAME}"} for m in modules()]
