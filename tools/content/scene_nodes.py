"""Small builders for template JSON: nodes, meshes, colliders and effects.

Every component field name the content uses is spelled here, once."""

import json
import re
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"


def node(name, pos=None, rot=None, scale=None, tag=None, active=None, components=None,
         children=None, layer=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        n["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        n["scale"] = [round(v, 4) for v in scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rgba(color):
    r, g, b = color[:3]
    a = color[3] if len(color) > 3 else 1.0
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


def mesh(kind, color, texture=None):
    material = {"color": rgba(color)}
    if texture:
        material["mainTexture"] = texture
    return [{"type": "MeshFilter", "mesh": kind}, {"type": "MeshRenderer", "material": material}]


def box_collider(size=(1, 1, 1), center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size)}
    if any(center):
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, trigger=False):
    c = {"type": "SphereCollider", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    return c


def particles(color, rate=30.0, lifetime=0.6, speed=4.0, size=0.5, loop=True, duration=None, gravity=0.0):
    """A particle effect that waits to be played; a one-shot one emits for `duration` seconds."""
    p = {"type": "ParticleSystem", "playOnAwake": False, "loop": loop, "rateOverTime": rate,
         "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
         "startColor": rgba(color), "gravityModifier": gravity}
    if duration is not None:
        p["duration"] = duration
    return p


def write(relative_path, data):
    path = ASSETS / relative_path
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(data, indent=1)
    # Keep number lists on one line so templates stay readable.
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    path.write_text(text + "\n")
