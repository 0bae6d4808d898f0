#!/usr/bin/env python3
"""Expands levels.txt into the level templates assets/Levels/Level<n>.json.

The track runs along +Z from the start line at z = 0. The player's lane is x = 0, the
computer vehicles take the lanes on its left. Ground pieces carry the tag "Road" and are named by
their kind, which is how vehicles read the ground under them."""

import random
from pathlib import Path

from scene_nodes import box_collider, mesh, node, write

LANE_WIDTH = 10.0
KINDS = {"road": "Road", "stony": "Stony", "water": "Water", "tread": "Treadmill"}
GROUND_COLOURS = {"Road": (0.3, 0.31, 0.34), "Stony": (0.58, 0.48, 0.36), "Water": (0.2, 0.55, 0.95, 0.85),
                  "Treadmill": (0.95, 0.95, 0.95)}
GROUND_TEXTURES = {"Treadmill": "Textures/Treadmill", "Water": "Textures/Water"}
WALL_AHEAD = 25.0
DARK = (0.08, 0.08, 0.09)
GEM_SPACING = 45.0
TREADMILL_SLAT = 4.0  # units of belt per repeat of its texture


def lanes_for(computers):
    # The race camera looks ahead and to the left of the player, so the rivals take the lanes on
    # the player's left: there they are in the picture from the start, if they start far enough
    # ahead (see the race start view test).
    others = [-LANE_WIDTH, -2 * LANE_WIDTH, -3 * LANE_WIDTH][:computers]
    return sorted([0.0] + others)


def ground(kind, index, z0, length, centre_x, width):
    name = f"{kind}{index}"
    components = mesh("Cube", GROUND_COLOURS[kind], GROUND_TEXTURES.get(kind)) + [box_collider()]
    if kind == "Treadmill":
        components[1]["material"]["mainTextureScale"] = [1, round(length / TREADMILL_SLAT, 3)]
        components.append({"type": "Treadmill"})
    if kind == "Water":
        components.append({"type": "Sea"})
    depth = 2.0 if kind != "Water" else 6.0  # water is deep enough for boats to sink into
    return node(name, tag="Road", pos=(centre_x, -depth / 2, z0 + length / 2), scale=(width, depth, length),
                components=components)


def rocks(rng, z0, length, centre_x, width):
    out = []
    for i in range(int(length / 12)):
        x = centre_x + rng.uniform(-width / 2 + 1, width / 2 - 1)
        z = z0 + rng.uniform(2, length - 2)
        s = rng.uniform(0.4, 1.0)
        out.append(node(f"Rock{i}", pos=(x, s * 0.3, z), rot=(rng.uniform(0, 40), rng.uniform(0, 360), 0),
                        scale=(s, s * 0.6, s), components=mesh("Cube", (0.45, 0.4, 0.35))))
    return out


def instance(prefab, name, pos):
    return {"prefab": prefab, "name": name, "position": [round(v, 3) for v in pos]}


def spot(kind, name, pos):
    """Where the level pool puts a gem or a key when the level starts."""
    return node(name, pos=pos, components=[{"type": "CollectibleSpot", "kind": kind}])


def finish(z, centre_x, width):
    tiles = []
    columns = int(width / 2)
    for row in range(2):
        for col in range(columns):
            white = (row + col) % 2 == 0
            tiles.append(node(f"Tile{row}_{col}", pos=(-width / 2 + 2 * col + 1, 0.02, row * 2 - 1),
                              scale=(2, 0.04, 2), components=mesh("Cube", (0.95, 0.95, 0.95) if white else DARK)))
    posts = [node(f"Post{i}", pos=(side * (width / 2 + 0.5), 4, 0), scale=(0.6, 8, 0.6),
                  components=mesh("Cube", (0.9, 0.9, 0.9))) for i, side in enumerate((-1, 1))]
    banner = node("Banner", pos=(0, 8.5, 0), scale=(width + 1.6, 1.4, 0.4), components=mesh("Cube", (0.95, 0.2, 0.3)))
    return node("Finish", pos=(centre_x, 0, z),
                components=[{"type": "Finish"}, box_collider(size=(width + 10, 12, 2), center=(0, 6, 0), trigger=True)],
                children=tiles + posts + [banner])



def parse(line):
    words = line.split()
    number, computers = int(words[0]), int(words[1])
    steps, head, i = [], 0.0, 2
    while i < len(words):
        word = words[i]
        if word == "head":
            head = float(words[i + 1])
            i += 2
        elif word in ("wall", "key"):
            steps.append((word, 0.0))
            i += 1
        elif word in KINDS:
            steps.append((KINDS[word], float(words[i + 1])))
            i += 2
        else:
            raise ValueError(f"level {number}: unknown word {word!r}")
    return number, computers, head, steps


def build(number, computers, head, steps):
    rng = random.Random(number)
    lanes = lanes_for(computers)
    centre_x = (lanes[0] + lanes[-1]) / 2
    width = lanes[-1] - lanes[0] + LANE_WIDTH
    track, walls, scenery, gems, keys = [], [], [], [], []
    z = -30.0
    track.append(ground("Road", 0, z, 30.0, centre_x, width))  # the start area
    z = 0.0
    counts = {}
    for kind, length in steps:
        if kind == "wall":
            for lane in lanes:
                walls.append(instance("Props/Wall", f"Wall{len(walls)}", (lane, 0, z + WALL_AHEAD)))
            continue
        if kind == "key":
            keys.append(spot("KEY", f"Key{len(keys)}", (0, 1.5, z + 10)))
            continue
        counts[kind] = counts.get(kind, 0) + 1
        track.append(ground(kind, counts[kind], z, length, centre_x, width))
        if kind == "Stony":
            scenery += rocks(rng, z, length, centre_x, width)
        gz = z + GEM_SPACING / 2
        while gz < z + length - 5:
            gems.append(spot("GEM", f"Gem{len(gems)}", (0, 1.5, gz)))
            gz += GEM_SPACING
        z += length
    finish_z = z
    track.append(ground("Road", counts.get("Road", 0) + 1, z, 80.0, centre_x, width))  # run-out past the line
    for side in (-1, 1):
        scenery.append(node(f"Verge{side + 1}", pos=(centre_x + side * (width / 2 + 15), -0.9, (finish_z + 20) / 2),
                            scale=(30, 1, finish_z + 140), components=mesh("Cube", (0.35, 0.7, 0.3))))
    vehicles = [node("Vehicle", pos=(lane, 0, head), components=[{"type": "Vehicle", "isPlayer": False}])
                for lane in lanes if lane != 0.0]
    return node(f"Level{number}", children=[
        node("Track", children=track),
        node("Walls", children=walls),
        finish(finish_z, centre_x, width),
        node("Gems", children=gems + keys),
        node("Scenery", children=scenery),
    ] + vehicles)


def main():
    source = Path(__file__).with_name("levels.txt")
    for line in source.read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        number, computers, head, steps = parse(line)
        write(f"Levels/Level{number}.json", build(number, computers, head, steps))


if __name__ == "__main__":
    main()
