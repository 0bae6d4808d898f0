#!/usr/bin/env python3
"""Writes the 32 vehicle model templates (assets/Vehicles/<dna>.json, the bare one "Base") and
the tank shell. Each model shows its parts: a hull for B, a rotor for H, big knobbly wheels for
O, road wheels for R, a turret and barrel for T."""

from itertools import combinations

from scene_nodes import box_collider, mesh, node, particles, sphere_collider, write

PARTS = "BHORT"
CHASSIS_COLOURS = [(0.95, 0.35, 0.25), (0.25, 0.6, 0.95), (0.98, 0.78, 0.2), (0.4, 0.8, 0.35),
                   (0.75, 0.4, 0.9), (0.95, 0.55, 0.75), (0.3, 0.85, 0.8), (0.95, 0.6, 0.2)]
DARK = (0.12, 0.12, 0.14)
METAL = (0.6, 0.62, 0.66)


def all_dna():
    for n in range(6):
        for combo in combinations(PARTS, n):
            yield "".join(combo)


def dna_index(dna):
    return sum({"B": 16, "H": 8, "O": 4, "R": 2, "T": 1}[c] for c in dna)


def height_of(dna):
    # The race camera pulls back for taller vehicles: every part raises the model.
    return 1 + round(len(dna) * 1.6)


def wheel_layout(dna):
    """(count, radius, width, colour, knobbly) of the wheel group the parts imply."""
    o, r, t = "O" in dna, "R" in dna, "T" in dna
    if o and r:
        return 6, 1.0, 0.7, DARK, True
    if o:
        return 4, 1.25, 0.9, DARK, True
    if r:
        return 4, 0.75, 0.5, (0.2, 0.2, 0.22), False
    if t:
        return 5, 0.55, 0.5, (0.3, 0.3, 0.3), False
    return 4, 0.55, 0.4, (0.25, 0.25, 0.25), False


def wheel(name, x, z, radius, width, colour, knobbly):
    children = [node("Hub", scale=(0.45, 1.02, 0.45), components=mesh("Cylinder", METAL))]
    if knobbly:
        for i in range(6):
            angle = i * 60.0
            children.append(node(f"Knob{i}", rot=(angle, 0, 0), pos=(0, 0, 0),
                                 scale=(0.25, 1.1, 1.05), components=mesh("Cube", (0.08, 0.08, 0.08))))
    return node(name, pos=(x, radius, z), rot=(0, 0, 90), scale=(radius * 2, width / 2, radius * 2),
                components=mesh("Cylinder", colour), children=children)


def wheels(dna, half_width, half_length):
    count, radius, width, colour, knobbly = wheel_layout(dna)
    per_side = count // 2
    zs = [half_length * (1 - 2 * i / max(per_side - 1, 1)) for i in range(per_side)]
    nodes = []
    for i, z in enumerate(zs):
        nodes.append(wheel(f"Wheel{2 * i}", -half_width, z, radius, width, colour, knobbly))
        nodes.append(wheel(f"Wheel{2 * i + 1}", half_width, z, radius, width, colour, knobbly))
    if count == 5:
        # A tank's track rollers: the fifth sits under the middle.
        nodes = [wheel(f"Wheel{i}", -half_width if i % 2 == 0 else half_width,
                       half_length * (1 - i / 2), radius, width, colour, knobbly) for i in range(5)]
    return node("Wheels", components=[{"type": "Wheels"}], children=nodes), radius


def model(dna):
    name = dna or "Base"
    colour = CHASSIS_COLOURS[dna_index(dna) % len(CHASSIS_COLOURS)]
    half_width, half_length = 1.4, 2.0
    wheel_group, radius = wheels(dna, half_width + 0.3, half_length - 0.4)
    base_y = radius + 0.2
    if "B" in dna:
        base_y += 0.5
    parts = [node("Chassis", pos=(0, base_y + 0.45, 0), scale=(half_width * 2, 0.9, half_length * 2),
                  components=mesh("Cube", colour)),
             node("Cabin", pos=(0, base_y + 1.25, -0.4), scale=(half_width * 1.4, 0.7, half_length),
                  components=mesh("Cube", (0.75, 0.9, 1.0))),
             wheel_group]
    top = base_y + 1.6
    if "B" in dna:
        parts.append(node("Hull", pos=(0, base_y - 0.1, 0.2), scale=(half_width * 2.3, 0.7, half_length * 2.6),
                          components=mesh("Cube", (0.95, 0.95, 0.92)),
                          children=[node("Keel", pos=(0, -0.5, 0), scale=(0.3, 0.5, 0.9),
                                         components=mesh("Cube", (0.8, 0.2, 0.2)))]))
    if "T" in dna:
        turret_y = top + 0.35
        parts.append(node("Turret", pos=(0, turret_y, 0.2), scale=(1.6, 0.7, 1.6),
                          components=mesh("Cylinder", (0.35, 0.45, 0.3))))
        parts.append(node("Barrel", pos=(0, turret_y + 0.1, 1.2),
                          components=[{"type": "TankBarrel", "projectileTemplate": "Vehicles/Shell"}],
                          children=[node("Tube", pos=(0, 0, 1.0), rot=(90, 0, 0), scale=(0.35, 1.2, 0.35),
                                         components=mesh("Cylinder", (0.25, 0.3, 0.22))),
                                    node("MuzzleFlash", pos=(0, 0, 2.4),
                                         components=[particles((1.0, 0.8, 0.3), rate=100, lifetime=0.25, speed=6, size=0.8,
                                                               loop=False, duration=0.12)])]))
        top = turret_y + 0.5
    if "H" in dna:
        mast_top = top + 1.0
        parts.append(node("Mast", pos=(0, top + 0.5, 0), scale=(0.25, 1.0, 0.25),
                          components=mesh("Cylinder", METAL)))
        parts.append(node("Rotor", pos=(0, mast_top, 0), components=[{"type": "HelicopterArm"}],
                          children=[node("BladeA", scale=(7.0, 0.08, 0.5), components=mesh("Cube", DARK)),
                                    node("BladeB", scale=(0.5, 0.08, 7.0), components=mesh("Cube", DARK))]))
    parts.append(node("Effects", children=[
        node("RockDust", pos=(0, 0.3, -half_length),
             components=[particles((0.55, 0.45, 0.35), rate=40, lifetime=0.5, speed=3, size=0.6)]),
        node("WaterSplash", pos=(0, 0.3, half_length),
             components=[particles((0.8, 0.9, 1.0), rate=60, lifetime=0.4, speed=5, size=0.5, gravity=1.0)]),
    ]))
    body = node("Body", components=[{"type": "CarModel", "height": height_of(dna)},
                                    box_collider(size=(half_width * 2 + 0.6, 2.4, half_length * 2 + 0.6),
                                                 center=(0, 1.2, 0)),
                                    {"type": "WallDestroyer", "damage": 1}],
                children=parts)
    return node(name, children=[body])


def shell():
    return node("Shell", components=mesh("Sphere", (0.2, 0.2, 0.2)) + [
        {"type": "Projectile"}, sphere_collider(0.4, trigger=True), {"type": "WallDestroyer", "damage": 3}],
        scale=(0.6, 0.6, 0.6),
        children=[node("Explosion", components=[particles((1.0, 0.55, 0.2), rate=240, lifetime=0.5, speed=8, size=1.2, loop=False, duration=0.12)])])


def main():
    for dna in all_dna():
        write(f"Vehicles/{dna or 'Base'}.json", model(dna))
    write("Vehicles/Shell.json", shell())


if __name__ == "__main__":
    main()
