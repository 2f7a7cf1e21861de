#!/usr/bin/env python3
"""Writes content/scenes/dungeon1.json and dungeon2.json, the dungeons
(scenes 2 and 3; their entrances in the overworld are written by
overworld_dungeons.py).

The generator is the source; the JSON files are committed beside it and a
test regenerates them and compares, so edit this file and run it:

    python3 content/scenes/dungeons.py              # rewrites both files
    python3 content/scenes/dungeons.py --out-dir D  # writes them into D

Layout (metres; x east, z north, y up; floor top at y = 0)
-----------------------------------------------------------
A dungeon is a row of rooms along +z, 16 m wide (x in [-8, 8]), walled, open
to the sky for the camera above and behind the player:

  Hall       z in [0, 10]     "Player_Start_Point" (0, 3) inside the
                              dungeon save point "Hall Save Point"
  Room 1..3  16 m deep each (the last 20 m): "Rooms/Room N" is the room's
             entry trigger (DungeonRoom) 2.5 m past its doorway, its pack
             "Rooms/Room N/Pack" stands in the far half, hidden until the
             player walks in; "Gates/Gate N" (DungeonGate) closes the doorway at
             the room's far wall until the room is cleared
  Treasury   12 m deep: the gift chest beside the way (hidden until the
             last room is cleared, then opened by walking into it; it is not
             part of the paths, which are built while it is hidden), a save
             point, and "Exit" (DungeonExit) at the far wall

Room events (designer bindings):
  start  show the pack
  end    open the room's gate (its bars go, the raised portcullis shows);
         the last room also shows the gift chest

Packs grow room by room: more enemies of higher level (DUNGEONS below). The
enemies are made by enemy() below from the fighting enemies' templates.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no cache files in the content folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import overworld  # noqa: E402
from overworld import box_collider, nav_box, obj, shape, solid_box, vec  # noqa: E402

WIDTH = 16.0
WALL = 1.0           # wall thickness
WALL_H = 3.0
DOOR = 3.2           # doorway width
HALL = 10.0
ROOMS = [16.0, 16.0, 20.0]
TREASURY = 12.0

# dungeon file, name, colours (floor, wall, accent), enemy level of room 1,
# the packs room by room (enemy kinds, see KINDS; the last of the last room
# leads, one level up). Each room is a level up from the one before.
DUNGEONS = [
    ("dungeon1.json", "Dungeon 1", ("#6E625A", "#857A70", "#E0902F"), 2,
     [["fist", "pistol", "fist"], ["fist", "thrower", "pistol", "fist"],
      ["pistol", "thrower", "fist", "pistol", "automat"]]),
    ("dungeon2.json", "Dungeon 2", ("#5E616B", "#7A7F8E", "#7FB3E0"), 4,
     [["pistol", "thrower", "fist"], ["automat", "pistol", "thrower", "fist"],
      ["automat", "thrower", "pistol", "fist", "thrower", "automat"]]),
]
# The gift a chest holds: item templates of resource folder "ItemGo".
GIFTS = {"Dungeon 1": ["HelmetNG", "GlovesKn", "Revolver"], "Dungeon 2": ["BodyArmorPX", "GunSH", "BootsSGL"]}


TEMPLATES = "templates/enemies/"
KINDS = {  # kind: (template, its enemy component)
    "fist": ("EnemyFist.json", "InstantHitEnemy"),
    "pistol": ("EnemyPistol.json", "InstantHitEnemy"),
    "automat": ("EnemyAutomat.json", "InstantHitEnemy"),
    "thrower": ("EnemyThrower.json", "ProjectileEnemy"),
}


def enemy(name, kind, level, x, z):
    """One enemy of a room's pack: a fighting enemy of `kind` at `level`,
    facing the doorway, destroyed at death (after its fall) so that the room
    can clear."""
    template, component = KINDS[kind]
    return {"name": name, "template": TEMPLATES + template, "position": vec(x, 0, z), "rotation": vec(0, 180, 0),
            "components": [{"type": component, "fields": {"enemyLevel": level, "destroyAtDeath": True}}]}


def pack_positions(count, z0, depth):
    """Spots in the far half of a room, in rows facing the doorway."""
    spots = []
    rows = 1 if count <= 3 else 2
    per_row = [count] if rows == 1 else [count // 2, count - count // 2]
    for r, n in enumerate(per_row):
        z = z0 + depth * (0.62 + 0.2 * r)
        for k in range(n):
            x = (k - (n - 1) / 2) * 3.2
            spots.append((x, z))
    return spots


def torch(name, x, z, accent):
    return obj(name, (x, 0, z), None, [
        shape("Cylinder", "#3B2A1E", (0.18, 1.8, 0.18), (0, 0.9, 0)),
        shape("Cone", accent, (0.5, 0.7, 0.5), (0, 2.1, 0)),
        shape("Cone", "#FFE08A", (0.26, 0.4, 0.26), (0, 2.0, 0)),
    ])


def wall_x(name, x0, x1, z, colour):
    """A wall along x at z."""
    w = x1 - x0
    return obj(name, ((x0 + x1) / 2, 0, z), None,
               [shape("Box", colour, (w, WALL_H, WALL), (0, WALL_H / 2, 0))] + solid_box((w, WALL_H + 1, WALL), (0, WALL_H / 2, 0)))


def wall_z(name, x, z0, z1, colour):
    """A wall along z at x."""
    d = z1 - z0
    return obj(name, (x, 0, (z0 + z1) / 2), None,
               [shape("Box", colour, (WALL, WALL_H, d), (0, WALL_H / 2, 0))] + solid_box((WALL, WALL_H + 1, d), (0, WALL_H / 2, 0)))


def cross_wall(name, z, colour, doorway=True):
    """A wall across the dungeon at z, with a doorway in the middle."""
    half = WIDTH / 2 + WALL
    if not doorway:
        return [wall_x(name, -half, half, z, colour)]
    return [wall_x(name + " West", -half, -DOOR / 2, z, colour), wall_x(name + " East", DOOR / 2, half, z, colour)]


def gate(name, z, accent):
    """A portcullis in a doorway: bars that block the way (solid, and cut out
    of paths) and, shown once it opens, the same bars raised into the lintel."""
    bars = [shape("Box", "#6F6A63", (DOOR + 0.2, 0.16, 0.2), (0, y, 0)) for y in (0.4, 1.5, 2.6)]
    bars += [shape("Cylinder", "#A29C92", (0.14, WALL_H, 0.14), ((k - 3) * 0.5, WALL_H / 2, 0)) for k in range(7)]
    closed = obj("Bars", None, None, bars + [
        box_collider((DOOR, WALL_H + 1, 0.6), (0, WALL_H / 2, 0)),
        {"type": "NavObstacle", "fields": {"shape": "Box", "size": vec(DOOR + 0.4, WALL_H, 0.8), "center": vec(0, WALL_H / 2, 0)}},
    ])
    raised = obj("Raised", None, None, [shape("Box", "#2E2A28", (DOOR + 0.2, 0.5, 0.3), (0, WALL_H - 0.1, 0)),
                                        shape("Box", accent, (0.4, 0.3, 0.34), (0, WALL_H - 0.1, 0))], active=False)
    lintel = obj("Lintel", None, None, [shape("Box", "#3A3430", (DOOR + 1.0, 0.5, WALL + 0.2), (0, WALL_H + 0.25, 0))])
    return obj(name, (0, 0, z), None, [{"type": "DungeonGate"}], [closed, raised, lintel])


def chest(name, x, z, yaw, gifts):
    """A gift chest (the gift chest template) that opens when the player
    walks in and gives one of `gifts` (item templates of "ItemGo")."""
    items = [{"name": "Gift %d" % (k + 1), "template": "resources/ItemGo/%s.json" % item,
              "position": vec(0, 0, 1.3), "active": False} for k, item in enumerate(gifts)]
    return {"name": name, "template": TEMPLATES + "GiftChest.json", "position": vec(x, 0, z), "rotation": vec(0, yaw, 0),
            "active": False,
            "components": [{"type": "GiftChest", "fields": {
                "openByPlayer": True,
                "giftPrefab": ["Dungeon/Treasury/%s/Gift %d" % (name, k + 1) for k in range(len(gifts))]}}],
            "children": items}


def save_point(name, x, z, accent):
    return obj(name, (x, 0, z), None, [
        box_collider((6, 3, 4), (0, 1.5, 0), trigger=True),
        {"type": "DungeonSavePoint"},
    ], [obj("Mark", None, None, [shape("Cylinder", accent, (2.2, 0.03, 2.2), (0, 0.05, 0)),
                                 shape("Cylinder", "#E8E0D0", (1.6, 0.04, 1.6), (0, 0.06, 0))])])


def call(target, text):
    return target, text


def section(name, z, depth, pack, gate_path, extra_end=()):
    """A room's entry trigger with its pack as a child."""
    starts = [call("Dungeon/Rooms/%s/Pack" % name, "SceneObject.SetActive(true)")]
    ends = [call(gate_path + "/Bars", "SceneObject.SetActive(false)"),
            call(gate_path + "/Raised", "SceneObject.SetActive(true)")] + list(extra_end)
    fields = {
        "enemyGroup": "Dungeon/Rooms/%s/Pack" % name,
        "startRoomTargets": [t for t, _ in starts], "startRoomCalls": [c for _, c in starts],
        "endRoomTargets": [t for t, _ in ends], "endRoomCalls": [c for _, c in ends],
    }
    # The pack's positions are the room's; the section stands near the doorway.
    trig_z = z + 2.5
    kids = [obj("Pack", (0, 0, -trig_z), None, None, pack)]
    return obj(name, (0, 0, trig_z), None, [
        box_collider((WIDTH, 3, 3), (0, 1.5, 0), trigger=True),
        {"type": "DungeonRoom", "fields": fields},
    ], kids)


def build(file_name, title, colours, level, packs):
    floor_c, wall_c, accent = colours
    total = HALL + sum(ROOMS) + TREASURY
    half = WIDTH / 2

    structure = [obj("Floor", (0, -0.5, total / 2), None, [
        box_collider((WIDTH + 2 * WALL + 4, 1, total + 6)),
        nav_box((WIDTH, 1, total), walkable=True),
    ])]
    look = [obj("Floor Look", (0, 0.0, total / 2), None, [shape("Box", floor_c, (WIDTH + 2 * WALL, 0.02, total + 2 * WALL))])]
    # Flagstones: a darker strip down the middle and across each doorway.
    look.append(obj("Runner", (0, 0.02, total / 2), None, [shape("Box", "#4A423D", (DOOR, 0.02, total))]))
    look.append(obj("Void", (0, -0.6, total / 2), None, [shape("Box", "#121016", (WIDTH + 80, 0.02, total + 80))]))
    walls = [wall_z("Wall West", -half - WALL / 2, -WALL, total + WALL, wall_c),
             wall_z("Wall East", half + WALL / 2, -WALL, total + WALL, wall_c)]
    walls += cross_wall("Wall South", -WALL / 2, wall_c, doorway=False)
    walls += cross_wall("Wall North", total + WALL / 2, wall_c, doorway=False)

    rooms = []
    gates = []
    torches = []
    z = HALL
    walls += cross_wall("Hall Wall", z, wall_c)
    for n, depth in enumerate(ROOMS, start=1):
        lvl = level + n - 1
        kinds = packs[n - 1]
        spots = pack_positions(len(kinds), z, depth)
        pack = []
        for k, ((x, pz), kind) in enumerate(zip(spots, kinds)):
            leader = n == len(ROOMS) and k == len(kinds) - 1
            pack.append(enemy("Enemy %d" % (k + 1), kind, lvl + (1 if leader else 0), x, pz))
        far = z + depth
        gate_path = "Dungeon/Gates/Gate %d" % n
        extra = [call("Dungeon/Treasury/Gift Chest", "SceneObject.SetActive(true)")] if n == len(ROOMS) else []
        rooms.append(section("Room %d" % n, z, depth, pack, gate_path, extra))
        walls += cross_wall("Room %d Wall" % n, far, wall_c)
        gates.append(gate("Gate %d" % n, far, accent))
        for side in (-1, 1):
            torches.append(torch("Room %d Torch %s" % (n, "West" if side < 0 else "East"), side * (half - 0.6), z + depth / 2, accent))
        z = far

    treasury = [
        chest("Gift Chest", -4.5, z + 6, 90, GIFTS[title]),
        save_point("Treasury Save Point", 0, z + 3, accent),
        obj("Exit", (0, 0, z + TREASURY - 1.4), None, [
            box_collider((DOOR + 0.6, 3, 1.6), (0, 1.5, 0), trigger=True),
            {"type": "DungeonExit"},
            shape("Box", "#0E0C10", (DOOR, 2.6, 0.2), (0, 1.3, 0.7)),
            shape("Box", accent, (DOOR + 0.6, 0.3, 0.4), (0, 2.8, 0.6)),
            shape("Cylinder", "#F2E7B0", (2.6, 0.03, 1.4), (0, 0.05, 0)),
        ]),
    ]
    torches += [torch("Treasury Torch West", -half + 0.6, z + 6, accent), torch("Treasury Torch East", half - 0.6, z + 6, accent)]
    torches += [torch("Hall Torch West", -half + 0.6, 5, accent), torch("Hall Torch East", half - 0.6, 5, accent)]

    dungeon = obj("Dungeon", None, None, [{"type": "DungeonRoot"}], [
        obj("Structure", None, None, None, structure + walls),
        obj("Look", None, None, None, look + torches),
        obj("Rooms", None, None, None, rooms),
        obj("Gates", None, None, None, gates),
        obj("Treasury", None, None, None, treasury),
    ])
    roots = [
        obj("Main Camera", (0, 12, -6), (50, 0, 0), [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 200, "backgroundColor": "#121016"}},
            {"type": "SimpleFollowCamera", "fields": {"target": None, "smoothing": 5, "offset": vec(0, 12, -9)}},
        ], tag="MainCamera"),
        obj("Torchlight", (0, 30, 0), (58, -20, 0), [
            {"type": "DirectionalLight", "fields": {"color": "#FFD9A8", "intensity": 1.0, "ambient": vec(0.42, 0.4, 0.46)}}]),
        obj("Player_Start_Point", (0, 0, 3)),
        save_point("Hall Save Point", 0, 3, accent),
        dungeon,
    ]
    return {"name": title, "objects": roots}


def write(scene):
    return overworld.write(scene, ["// %s. Written by dungeons.py beside it: edit the generator," % scene["name"],
                                   "// run it, and commit the files."])


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the dungeon scene files.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out-dir", default=here, help="the folder to write into")
    args = parser.parse_args(argv)
    for file_name, title, colours, level, packs in DUNGEONS:
        text = write(build(file_name, title, colours, level, packs))
        with open(os.path.join(args.out_dir, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
