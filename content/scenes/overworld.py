#!/usr/bin/env python3
"""Writes content/scenes/overworld.json, the first overworld (scene 1).

The generator is the source; the JSON file is committed beside it and a test
regenerates it and compares the two, so edit this file and run it:

    python3 content/scenes/overworld.py            # rewrites overworld.json
    python3 content/scenes/overworld.py --out F    # writes F instead

Standard library only; the scatter uses one seeded generator, so every run
writes the same bytes.

Layout (metres; x east, z north, y up; the ground's top is y = 0)
----------------------------------------------------------------
Walkable ground   x, z in [-80, 80] (160 m x 160 m). Invisible walls stand just
                  outside every edge ("World/Edges"); a ring of hills behind
                  them and grass out to +-170 m fill the view.
River             west to east across the whole map, about 8 m wide, centre
                  z = 8 at x = 0 (RIVER below). Its water is blocked by
                  invisible walls ("River/Banks") except at the bridge site.
Bridge site       "Camp/Sites/Bridge" at (0, 8): the only crossing. Its child
                  "Bridge Blocker" (a solid box and a navigation cut) closes it
                  until the bridge is built; switching that object off opens
                  the way for players and for paths.
Camp              x in [-26, 26], z in [-48, -6], a fence with four gates (N at
                  (0, -6), S (0, -48), W (-26, -27), E (26, -27)), a plaza
                  with a fire at (0, -27). Reserved under "Camp/Sites"
                  (footprint in brackets, kept free of scenery):
                    Sawmill      (-13, -16)  [8 x 8]
                    StoneQuarry  ( 13, -16)  [8 x 8]
                    SteelOre     ( 13, -38)  [8 x 8]
                    Shop         (-13, -38)  [8 x 8]
                    StockPile    (  6, -33.5) [5 x 5]
                    Bridge       (  0,   8)  [5 x 12, across the river]
                  "Camp/Zone" at (0, -27): the camp zone, 52 x 42. The
                  buildings, their prices and the zone are overworld_camp.py's.
Start             "Player_Start_Point" at (0, -17), inside the camp's save point.
Save points       "SavePoints/<name>": a 6 x 3 x 6 trigger with a SavePoint,
                  marked by a banner pole: Camp (0, -17), Meadow (-38, -24),
                  East Rocks (44, -36) on this side of the river; Bridgehead
                  (0, 21) and Highlands (36, 44) beyond the bridge.
Wild areas        "Wild/<name>" at the area's centre, level growing with the
                  distance from the camp ("Level N" inside says which). Each
                  holds spawn markers "Spawn <what>", discs kept free of
                  scenery (radii in WILD below), for the resources and
                  enemies later content places:
                    Meadow      level 1  (-52, -30)  west of the camp
                    Pinewood    level 1  (  6, -68)  south of the camp
                    East Rocks  level 2  ( 58, -48)  east, with Dungeon Entrance 1
                    Far Shore   level 3  (-46,  46)  beyond the river, north-west
                    Highlands   level 4  ( 52,  58)  beyond the river, north-east,
                                                     with Dungeon Entrance 2
Items             "Items/<name>": copies of item templates of resource folder
                  "ItemGo" lying in the camp around the start, for a new game's
                  first equipment (ITEMS below): two axes, a cap and a hammer.
Paths             dirt paths from the gates to every area and the bridge.
Navigation        "World/Ground" is the walkable surface; fences, trunks,
                  rocks, hills, huts and the river walls are solid blocks.
"""

import argparse
import colorsys
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # nothing but content beside the scenes
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import overworld_player  # noqa: E402
import overworld_camp  # noqa: E402  (the camp's sites and zone)
import overworld_resources  # noqa: E402
import overworld_enemies  # noqa: E402
import overworld_dungeons  # noqa: E402

SEED = 20260101
EDGE = 80.0          # walkable half-extent
OUTER = 170.0        # grass drawn out to here

# --- the plan -----------------------------------------------------------------

CAMP = dict(x0=-26.0, x1=26.0, z0=-48.0, z1=-6.0, gate=4.4)
CAMP_CENTRE = (0.0, -27.0)
SITES = [  # name, x, z, footprint (x, z)
    ("Sawmill", -13.0, -16.0, (8, 8)),
    ("StoneQuarry", 13.0, -16.0, (8, 8)),
    ("SteelOre", 13.0, -38.0, (8, 8)),
    ("Shop", -13.0, -38.0, (8, 8)),
    ("StockPile", 6.0, -33.5, (5, 5)),
]
BRIDGE = (0.0, 8.0)
BRIDGE_GAP = 5.0     # width of the opening in the river walls

START = (0.0, -17.0)
SAVE_POINTS = [  # name, x, z
    ("Camp", 0.0, -17.0),
    ("Meadow", -38.0, -24.0),
    ("East Rocks", 44.0, -36.0),
    ("Bridgehead", 0.0, 21.0),
    ("Highlands", 36.0, 44.0),
]
SAVE_SIZE = 6.0
ITEMS = [  # name, template file in resources/ItemGo, x, z
    ("Axe", "AxeLX", 5.0, -21.0),
    ("Spare Axe", "AxeLX", 8.0, -23.0),
    ("Baseball Cap", "BaseballCap", -5.0, -21.0),
    ("Hammer", "HammerLX", -8.0, -23.0),
]

WILD = [  # name, level, centre, spawns: (what, x, z, radius)
    # The Meadow's enemy camp stands in its south-west corner, out of sight
    # (more than 11 m, a pistol's sight, from its nearest enemy) of the wood,
    # the orbs and the gold heap a new player walks to from the west gate.
    ("Meadow", 1, (-52.0, -30.0), [("Trees", -60.0, -18.0, 7), ("Stones", -46.0, -40.0, 5),
                                   ("Enemies", -66.0, -52.0, 6)]),
    ("Pinewood", 1, (6.0, -68.0), [("Trees", -2.0, -68.0, 6), ("Stones", 14.0, -71.0, 4),
                                   ("Enemies", 8.0, -61.0, 4)]),
    ("East Rocks", 2, (58.0, -48.0), [("Stones", 52.0, -57.0, 5), ("Ore", 65.0, -58.0, 5),
                                      ("Enemies", 60.0, -42.0, 6)]),
    ("Far Shore", 3, (-46.0, 46.0), [("Trees", -58.0, 58.0, 6), ("Ore", -34.0, 60.0, 5),
                                     ("Enemies", -44.0, 40.0, 7)]),
    ("Highlands", 4, (52.0, 58.0), [("Ore", 62.0, 48.0, 5), ("Stones", 42.0, 67.0, 5),
                                    ("Enemies", 52.0, 57.0, 6)]),
]
DUNGEONS = [("East Rocks", "Dungeon Entrance 1", 72.0, -71.0), ("Highlands", "Dungeon Entrance 2", 67.0, 72.0)]

# The river's centre line from far west to far east; the bridge segment runs
# straight along x.
RIVER = [(-175, 22), (-84, 16), (-62, 20), (-40, 13), (-22, 7), (-9, 8), (9, 8), (22, 11), (42, 4),
         (62, 7), (84, 14), (175, 18)]
RIVER_WIDTH = 8.0


def _smooth(points, before, after, step=9.0):
    """A Catmull-Rom curve through `points`, sampled about every `step` metres;
    `before` and `after` shape the tangents at the two ends."""
    pts = [before] + points + [after]
    out = [points[0]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        span = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        n = max(1, math.ceil(span / step)) if abs(p1[0]) < 100 and abs(p2[0]) < 100 else 1
        for k in range(1, n + 1):
            t = k / n
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in (0, 1)))
    return out


# The drawn and walled centre line: smooth bends, straight across the bridge.
_WEST = [p for p in RIVER if p[0] < 0]
_EAST = [p for p in RIVER if p[0] > 0]
RIVER_LINE = (_smooth(_WEST, (-260, 24), (0, 8)) + _smooth(_EAST, (0, 8), (260, 20)))

PATHS = [
    [(0, -6), (0, 3.6)],
    [(0, 12.4), (0, 22), (-14, 31), (-30, 41), (-44, 46)],
    [(0, 22), (16, 31), (34, 43), (50, 56)],
    [(-26, -27), (-33, -25), (-40, -24), (-50, -29)],
    [(26, -27), (34, -30), (44, -36), (53, -44), (60, -50)],
    [(0, -48), (3, -56), (6, -64)],
    # inside the camp: the cross through the plaza
    [(0, -6), (0, -48)],
    [(-26, -27), (26, -27)],
]
PATH_WIDTH = 3.2
CAMP_PATH_WIDTH = 2.6

# Solid hills inside the map: x, z, radius, height.
HILLS = [(-26, -64, 9, 7), (31, -67, 8, 6), (-70, -2, 8, 7), (31, 25, 7, 6), (-20, 63, 9, 8),
         (70, 30, 8, 8), (-70, 70, 8, 7), (74, -20, 6, 5)]

# --- colours ------------------------------------------------------------------

GRASS = "#639C42"
GRASS_FAR = "#6B9E47"
CAMP_GROUND = "#86A254"
DIRT = "#B08A5B"
DIRT_DARK = "#8C6B45"
SAND = "#D8C48E"
WATER = "#3C8CC0"
WATER_DEEP = "#2F76A8"
WOOD = "#8B6440"
WOOD_DARK = "#6B4A2E"
ROOF_RED = "#8E3F2C"
ROOF_THATCH = "#C7A35A"
CANVAS = "#E6DCC0"
CANVAS_RED = "#B9573A"
STONE = "#8F8E88"

# Tops of the flat layers on the ground, a few centimetres apart so that they
# never fight for the same depth, even seen from far away.
TOP = dict(ground=0.01, grass=0.02, grove=0.03, camp=0.035, stony=0.04, sand=0.045, plot=0.06, path=0.07, water=0.09, camp_path=0.09, plaza=0.11,
           deep=0.12, ring=0.14)
FLAT = 0.02  # thickness of a flat layer
BANNER = "#2F6FD0"


def jitter(hex_colour, rng, dh=0.02, ds=0.08, dv=0.08):
    """The colour with hue, saturation and value moved a little at random."""
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    h = (h + rng.uniform(-dh, dh)) % 1.0
    s = min(1.0, max(0.0, s * (1 + rng.uniform(-ds, ds))))
    v = min(1.0, max(0.0, v * (1 + rng.uniform(-dv, dv))))
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


# --- scene objects ------------------------------------------------------------

def num(v):
    v = round(float(v), 2)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def vec(*vs):
    return [num(v) for v in vs]


def obj(name, pos=None, rot=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = vec(*rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def shape(kind, colour, size, offset=None):
    f = {"shape": kind, "color": colour, "size": vec(*size)}
    if offset is not None and any(abs(a) > 1e-6 for a in offset):
        f["offset"] = vec(*offset)
    return {"type": "ShapeRenderer", "fields": f}


def box_collider(size, center=(0, 0, 0), trigger=False):
    f = {"size": vec(*size)}
    if any(center):
        f["center"] = vec(*center)
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def capsule_collider(radius, height, center=(0, 0, 0)):
    f = {"radius": num(radius), "height": num(height)}
    if any(center):
        f["center"] = vec(*center)
    return {"type": "CapsuleCollider", "fields": f}


def nav_box(size, center=(0, 0, 0), walkable=False):
    f = {"size": vec(*size)}
    if any(center):
        f["center"] = vec(*center)
    if not walkable:
        f["walkable"] = False
    return {"type": "NavSurface", "fields": f}


def solid_box(size, center):
    """A block that stops the player and that paths go around."""
    return [box_collider(size, center), nav_box(size, center)]


# --- geometry helpers ---------------------------------------------------------

def seg_dist(px, pz, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L2))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def poly_dist(px, pz, pts):
    return min(seg_dist(px, pz, pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def river_z(x):
    for (ax, az), (bx, bz) in zip(RIVER_LINE, RIVER_LINE[1:]):
        if ax <= x <= bx:
            return az + (bz - az) * (x - ax) / (bx - ax)
    return RIVER_LINE[-1][1]


def yaw_of(a, b):
    """Degrees about y that turn +z toward b - a (rotation [0, yaw, 0])."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def strip(name, pts, width, colour, top, joint_colour=None):
    """Flat boxes along a polyline with discs at the joints, for paths and water."""
    y, height = top - FLAT / 2, FLAT
    out = []
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        mid = ((a[0] + b[0]) / 2, y, (a[1] + b[1]) / 2)
        out.append(obj("%s %d" % (name, i + 1), mid, (0, yaw_of(a, b), 0),
                       [shape("Box", colour, (width, height, length))]))
    for i, p in enumerate(pts[1:-1]):
        out.append(obj("%s Bend %d" % (name, i + 1), (p[0], y, p[1]), None,
                       [shape("Cylinder", joint_colour or colour, (width, height, width))]))
    return out


# --- keeping scenery out of reserved ground -----------------------------------

class Reserved:
    def __init__(self):
        self.discs = []     # x, z, r
        self.rects = []     # x0, z0, x1, z1
        self.lines = []     # polyline, half width

    def free(self, x, z, r=0.0):
        if abs(x) > EDGE - 1.0 - r or abs(z) > EDGE - 1.0 - r:
            return False
        for dx, dz, dr in self.discs:
            if math.hypot(x - dx, z - dz) < dr + r:
                return False
        for x0, z0, x1, z1 in self.rects:
            if x0 - r < x < x1 + r and z0 - r < z < z1 + r:
                return False
        for pts, hw in self.lines:
            if poly_dist(x, z, pts) < hw + r:
                return False
        return True


def build_reserved():
    res = Reserved()
    res.rects.append((CAMP["x0"] - 3, CAMP["z0"] - 3, CAMP["x1"] + 3, CAMP["z1"] + 3))
    for _, x, z in SAVE_POINTS:
        res.discs.append((x, z, SAVE_SIZE * 0.75))
    for _, _, centre, spawns in WILD:
        res.discs.append((centre[0], centre[1], 3.0))
        for _, x, z, r in spawns:
            res.discs.append((x, z, r))
    for _, _, x, z in DUNGEONS:
        res.discs.append((x, z, 6.0))
    for x, z, r, _ in HILLS:
        res.discs.append((x, z, r + 1.0))
    for pts in PATHS:
        res.lines.append((pts, PATH_WIDTH / 2 + 1.0))
    res.lines.append((RIVER_LINE, RIVER_WIDTH / 2 + 2.4))
    res.rects.append((BRIDGE[0] - 5, BRIDGE[1] - 12, BRIDGE[0] + 5, BRIDGE[1] + 12))
    return res


# --- pieces of scenery --------------------------------------------------------

def tree(rng, name, x, z, kind):
    s = rng.uniform(0.8, 1.35)
    tilt = (rng.uniform(-4, 4), rng.uniform(0, 360), rng.uniform(-4, 4))
    comps = []
    if kind == "pine":
        trunk_h = 1.3 * s
        comps.append(shape("Cylinder", jitter(WOOD_DARK, rng), (0.4 * s, trunk_h, 0.4 * s), (0, trunk_h / 2, 0)))
        green = jitter("#2F6B3A", rng)
        comps.append(shape("Cone", green, (3.0 * s, 3.1 * s, 3.0 * s), (0, trunk_h + 1.2 * s, 0)))
        comps.append(shape("Cone", jitter(green, rng, 0.01, 0.05, 0.06), (2.2 * s, 2.5 * s, 2.2 * s),
                           (0, trunk_h + 2.7 * s, 0)))
    elif kind == "birch":
        trunk_h = 2.6 * s
        comps.append(shape("Cylinder", jitter("#E4E0D2", rng, 0.0, 0.1, 0.04), (0.32 * s, trunk_h, 0.32 * s),
                           (0, trunk_h / 2, 0)))
        comps.append(shape("Sphere", jitter("#8FBA4E", rng), (2.3 * s, 2.9 * s, 2.3 * s), (0, trunk_h + 0.9 * s, 0)))
    else:  # broadleaf
        trunk_h = 1.9 * s
        comps.append(shape("Cylinder", jitter(WOOD_DARK, rng), (0.55 * s, trunk_h, 0.55 * s), (0, trunk_h / 2, 0)))
        green = jitter("#4F9A3C", rng, 0.03)
        comps.append(shape("Sphere", green, (3.6 * s, 2.8 * s, 3.4 * s), (0, trunk_h + 1.0 * s, 0)))
        if rng.random() < 0.6:
            comps.append(shape("Sphere", jitter(green, rng, 0.01, 0.05, 0.08), (2.2 * s, 1.9 * s, 2.2 * s),
                               (0.9 * s, trunk_h + 1.9 * s, -0.4 * s)))
    comps += solid_box((0.6 * s, 2.0, 0.6 * s), (0, 1.0, 0))
    return obj(name, (x, 0, z), tilt, comps)


def rock(rng, name, x, z, size, solid=True, colour=STONE):
    w = size * rng.uniform(0.8, 1.25)
    d = size * rng.uniform(0.7, 1.1)
    h = size * rng.uniform(0.55, 0.9)
    rot = (rng.uniform(-8, 8), rng.uniform(0, 360), rng.uniform(-8, 8))
    comps = [shape("Sphere", jitter(colour, rng, 0.01, 0.15, 0.1), (w, h, d), (0, h * 0.3, 0))]
    if rng.random() < 0.5:
        comps.append(shape("Sphere", jitter(colour, rng, 0.01, 0.15, 0.12), (w * 0.55, h * 0.6, d * 0.6),
                           (w * 0.35, h * 0.25, d * 0.2)))
    if solid and size >= 1.2:
        comps += solid_box((w * 0.8, h * 0.8, d * 0.8), (0, h * 0.4, 0))
    return obj(name, (x, 0, z), rot, comps)


def bush(rng, name, x, z):
    s = rng.uniform(0.7, 1.3)
    green = jitter("#4E8F3A", rng, 0.03, 0.1, 0.12)
    comps = [shape("Sphere", green, (1.6 * s, 1.1 * s, 1.4 * s), (0, 0.35 * s, 0))]
    if rng.random() < 0.4:
        comps.append(shape("Sphere", jitter("#E6C84A" if rng.random() < 0.5 else "#D9738C", rng),
                           (0.35, 0.35, 0.35), (0.3 * s, 0.8 * s, 0.2 * s)))
    return obj(name, (x, 0, z), (0, rng.uniform(0, 360), 0), comps)


def flowers(rng, name, x, z):
    colour = rng.choice(["#F2E05A", "#F4F1E8", "#D97AA8", "#E8784A", "#9A86E0"])
    comps = []
    for _ in range(3):
        ox, oz = rng.uniform(-0.9, 0.9), rng.uniform(-0.9, 0.9)
        comps.append(shape("Sphere", jitter(colour, rng), (0.22, 0.18, 0.22), (ox, 0.25, oz)))
    return obj(name, (x, 0, z), None, comps)


def hut(rng, name, x, z, yaw, w=6.0, d=5.0, roof=ROOF_RED):
    """Log walls, a gable roof, a door on the local +z side."""
    wall_h = 2.6
    walls = jitter("#A57A4E", rng, 0.01, 0.05, 0.05)
    roof_c = jitter(roof, rng, 0.01, 0.05, 0.05)
    half = w / 2 + 0.35
    pitch = 45.0  # the attic below is a box turned 45 degrees, so the gables fit the roof
    slab = half / math.cos(math.radians(pitch))
    rise = half * math.tan(math.radians(pitch))
    comps = [
        shape("Box", walls, (w, wall_h, d), (0, wall_h / 2, 0)),
        shape("Box", jitter(WOOD_DARK, rng), (w + 0.3, 0.3, d + 0.3), (0, 0.15, 0)),
        shape("Box", "#4A3424", (1.1, 1.9, 0.12), (0, 0.95, d / 2 + 0.03)),
        shape("Box", "#F3DE9A", (0.8, 0.6, 0.12), (w / 4 + 0.4, 1.6, d / 2 + 0.03)),
    ]
    attic = w / math.sqrt(2)
    children = [
        obj("Attic", (0, wall_h, 0), (0, 0, 45), [shape("Box", walls, (attic, attic, d - 0.1))]),
        obj("Roof West", (-half / 2, wall_h + rise / 2, 0), (0, 0, pitch),
            [shape("Box", roof_c, (slab + 0.1, 0.22, d + 0.8))]),
        obj("Roof East", (half / 2, wall_h + rise / 2, 0), (0, 0, -pitch),
            [shape("Box", roof_c, (slab + 0.1, 0.22, d + 0.8))]),
    ]
    comps += solid_box((w, 3.0, d), (0, 1.5, 0))
    return obj(name, (x, 0, z), (0, yaw, 0), comps, children)


def tent(rng, name, x, z, yaw, colour):
    """An A-frame tent opening to local +z."""
    w, d, h = 3.2, 3.6, 2.2
    pitch = math.degrees(math.atan2(h, w / 2))
    slab = math.hypot(h, w / 2)
    c = jitter(colour, rng, 0.01, 0.05, 0.05)
    children = [
        obj("Side West", (-w / 4, h / 2, 0), (0, 0, pitch - 90), [shape("Box", c, (0.08, slab, d))]),
        obj("Side East", (w / 4, h / 2, 0), (0, 0, 90 - pitch), [shape("Box", c, (0.08, slab, d))]),
    ]
    comps = [shape("Cone", "#5A4030", (0.9, 1.6, 0.05), (0, 0.8, d / 2 - 0.05)),
             shape("Cylinder", WOOD_DARK, (0.12, 0.12, d + 0.6), (0, h, 0))]
    comps += solid_box((w, 2.0, d), (0, 1.0, 0))
    return obj(name, (x, 0, z), (0, yaw, 0), comps, children)


def fence_run(rng, name, a, b):
    """Posts every 2.4 m with two rails, solid along its length."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    yaw = yaw_of(a, b)
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    n = max(1, round(length / 2.4))
    comps = []
    for i in range(n + 1):
        t = -length / 2 + length * i / n
        comps.append(shape("Cylinder", jitter(WOOD_DARK, rng, 0.01, 0.05, 0.1), (0.28, 1.7, 0.28), (0, 0.85, t)))
    rail = jitter(WOOD, rng, 0.01, 0.05, 0.05)
    comps.append(shape("Box", rail, (0.12, 0.16, length), (0, 1.35, 0)))
    comps.append(shape("Box", rail, (0.12, 0.16, length), (0, 0.7, 0)))
    comps += solid_box((0.4, 1.8, length), (0, 0.9, 0))
    return obj(name, (mid[0], 0, mid[1]), (0, yaw, 0), comps)


def banner(name):
    """The look of a save point: a ring of pale stones and a pole with a blue banner."""
    comps = [shape("Cylinder", "#8FB85E", (SAVE_SIZE * 0.62, FLAT, SAVE_SIZE * 0.62), (0, TOP["ring"] - FLAT / 2, 0))]
    for k in range(10):
        a = k * 2 * math.pi / 10
        r = SAVE_SIZE * 0.33
        comps.append(shape("Sphere", "#D6D1C2", (0.42, 0.26, 0.36), (math.cos(a) * r, 0.08, math.sin(a) * r)))
    comps += [
        shape("Cylinder", WOOD_DARK, (0.16, 3.4, 0.16), (-1.4, 1.7, 1.4)),
        shape("Box", BANNER, (1.0, 0.75, 0.05), (-0.88, 2.9, 1.4)),
        shape("Sphere", "#F2C94C", (0.28, 0.28, 0.28), (-1.4, 3.5, 1.4)),
    ]
    return obj(name, (0, 0, 0), None, comps)


def world():
    ground = obj("Ground", (0, -0.5, 0), None, [
        box_collider((2 * EDGE + 12, 1, 2 * EDGE + 12)),
        nav_box((2 * EDGE + 12, 1, 2 * EDGE + 12), walkable=True),
    ])
    # The map's grass, and a darker land beyond the hills around it; they
    # do not overlap (every layer drawn over another costs fill rate).
    inner = EDGE + 15
    band = OUTER - inner
    far = "#557F3A"
    visual = obj("Ground Look", (0, TOP["ground"] - FLAT / 2, 0), None, [
        shape("Box", GRASS, (2 * inner, FLAT, 2 * inner)),
        shape("Box", far, (2 * OUTER, FLAT, band), (0, 0, inner + band / 2)),
        shape("Box", far, (2 * OUTER, FLAT, band), (0, 0, -inner - band / 2)),
        shape("Box", far, (band, FLAT, 2 * inner), (inner + band / 2, 0, 0)),
        shape("Box", far, (band, FLAT, 2 * inner), (-inner - band / 2, 0, 0))])
    edges = []
    wall = 4.0
    for name, x, z, sx, sz in [("North", 0, EDGE + wall / 2, 2 * EDGE + 2 * wall, wall),
                               ("South", 0, -EDGE - wall / 2, 2 * EDGE + 2 * wall, wall),
                               ("East", EDGE + wall / 2, 0, wall, 2 * EDGE + 2 * wall),
                               ("West", -EDGE - wall / 2, 0, wall, 2 * EDGE + 2 * wall)]:
        edges.append(obj(name, (x, 0, z), None, solid_box((sx, 8, sz), (0, 3.5, 0))))
    return obj("World", None, None, None, [ground, visual, obj("Edges", None, None, None, edges)])


def boundary_hills(rng):
    """Long forested hills just behind the edge walls, a higher ridge behind
    them, and a gap where the river leaves the map."""
    hills = []
    count = 0
    for side in ("North", "South", "East", "West"):
        for row, (spacing, hmin, hmax, green, pines) in enumerate(
                [(16.0, 4.0, 7.0, "#5C8F3E", 3), (26.0, 9.0, 14.0, "#4A7A36", 2)]):
            t = -EDGE - 24 + rng.uniform(0, 6)
            while t < EDGE + 24:
                depth = rng.uniform(8, 11) + row * 6
                along = rng.uniform(14, 19) + row * 8
                h = rng.uniform(hmin, hmax)
                # The hill's foot reaches the wall; the ridge stands behind.
                out = EDGE + depth * 0.85 + row * 14
                if side in ("North", "South"):
                    x, z = t, out if side == "North" else -out
                    sx, sz = along, depth
                else:
                    x, z = out if side == "East" else -out, t
                    sx, sz = depth, along
                    if abs(z - river_z(x)) < along * 0.8 + RIVER_WIDTH:
                        t += spacing * 0.5
                        continue
                count += 1
                # A cap of an ellipsoid whose centre lies below the ground:
                # a gentle foot, a round top.
                hills.append(obj("Hill %d" % count, (x, -h * 0.6, z), (0, rng.uniform(-10, 10), 0),
                                 [shape("Sphere", jitter(green, rng, 0.02, 0.08, 0.07), (2 * sx, 2.5 * h, 2 * sz))]))
                for k in range(rng.randint(pines - 1, pines + 1)):
                    u, v = rng.uniform(-0.6, 0.6), rng.uniform(-0.6, 0.6)
                    px, pz = x + u * sx, z + v * sz
                    top = h * 0.65 * math.sqrt(max(0.0, 1 - u * u - v * v)) - h * 0.05
                    sc = rng.uniform(1.1, 1.7)
                    hills.append(obj("Hill %d Pine %d" % (count, k + 1), (px, top, pz), None, [
                        shape("Cone", jitter("#2E6238", rng, 0.02, 0.08, 0.1), (3.0 * sc, 5.5 * sc, 3.0 * sc),
                              (0, 2.6 * sc, 0))]))
                t += spacing * rng.uniform(0.75, 1.0)
    return obj("Boundary Hills", None, None, None, hills)


def inner_hills(rng):
    out = []
    for i, (x, z, r, h) in enumerate(HILLS):
        comps = [
            shape("Sphere", jitter("#6C9A45", rng, 0.02, 0.06, 0.06), (2.5 * r, 2 * h, 2.3 * r), (0, -h * 0.4, 0)),
            shape("Sphere", jitter("#8A8A80", rng, 0.01, 0.1, 0.1), (r * 0.42, h * 0.55, r * 0.36),
                  (r * 0.2, h * 0.58, -r * 0.1)),
            shape("Sphere", jitter("#96948A", rng, 0.01, 0.1, 0.1), (r * 0.26, h * 0.36, r * 0.24),
                  (-r * 0.12, h * 0.56, r * 0.14)),
            capsule_collider(r * 0.95, 12, (0, 3, 0)),
            nav_box((r * 1.9, 6, r * 1.9), (0, 3, 0)),
        ]
        out.append(obj("Hill %d" % (i + 1), (x, 0, z), (0, rng.uniform(0, 360), 0), comps))
        for k in range(rng.randint(1, 3)):
            a = rng.uniform(0, 2 * math.pi)
            out.append(rock(rng, "Hill %d Rock %d" % (i + 1, k + 1), x + math.cos(a) * r * 1.05,
                            z + math.sin(a) * r * 1.05, rng.uniform(1.0, 1.8), solid=False))
    return obj("Hills", None, None, None, out)


def river(rng):
    water = strip("Water", RIVER_LINE, RIVER_WIDTH, WATER, TOP["water"])
    deep = strip("Deep Water", RIVER_LINE, RIVER_WIDTH * 0.45, WATER_DEEP, TOP["deep"])
    sand = strip("Bank", RIVER_LINE, RIVER_WIDTH + 3.4, SAND, TOP["sand"])
    banks = []
    # Invisible walls over the water, from beyond the map's edges to the
    # bridge gap and on from it. Each reaches half the river's width past its
    # ends so that neighbours overlap at the bends; at the gap it ends flush.
    pts = [p for p in RIVER_LINE if abs(p[0]) < 100]
    pieces = []
    for a, b in zip(pts, pts[1:]):
        if a[0] < BRIDGE[0] < b[0]:
            pieces.append((a, (BRIDGE[0] - BRIDGE_GAP / 2, a[1]), True, False))
            pieces.append(((BRIDGE[0] + BRIDGE_GAP / 2, b[1]), b, False, True))
        else:
            pieces.append((a, b, True, True))
    for n, (p, q, grow_p, grow_q) in enumerate(pieces):
        length = math.hypot(q[0] - p[0], q[1] - p[1])
        ux, uz = (q[0] - p[0]) / length, (q[1] - p[1]) / length
        ext = RIVER_WIDTH / 2
        s0 = (p[0] - ux * ext * grow_p, p[1] - uz * ext * grow_p)
        s1 = (q[0] + ux * ext * grow_q, q[1] + uz * ext * grow_q)
        mid = ((s0[0] + s1[0]) / 2, (s0[1] + s1[1]) / 2)
        banks.append(obj("Wall %d" % (n + 1), (mid[0], 0, mid[1]), (0, yaw_of(p, q), 0),
                         solid_box((RIVER_WIDTH - 0.6, 3.0, math.hypot(s1[0] - s0[0], s1[1] - s0[1])), (0, 1.0, 0))))
    reeds = []
    for i in range(36):
        x = rng.uniform(-EDGE + 2, EDGE - 2)
        if abs(x - BRIDGE[0]) < 7:
            continue
        side = rng.choice((-1, 1))
        z = river_z(x) + side * (RIVER_WIDTH / 2 + rng.uniform(0.1, 0.9))
        comps = []
        for k in range(3):
            h = rng.uniform(0.9, 1.5)
            ox, oz = rng.uniform(-0.35, 0.35), rng.uniform(-0.35, 0.35)
            comps.append(shape("Cylinder", jitter("#6E8F3A", rng, 0.03, 0.1, 0.1), (0.1, h, 0.1), (ox, h / 2, oz)))
            if k == 0:
                comps.append(shape("Sphere", "#6B4A2C", (0.16, 0.45, 0.16), (ox, h, oz)))
        reeds.append(obj("Reeds %d" % (i + 1), (x, 0, z), None, comps))
    return obj("River", None, None, None, [
        obj("Water", None, None, None, sand + water + deep),
        obj("Banks", None, None, None, banks),
        obj("Reeds", None, None, None, reeds),
    ])


def paths():
    out = []
    for i, pts in enumerate(PATHS):
        in_camp = i >= 6
        width = CAMP_PATH_WIDTH if in_camp else PATH_WIDTH
        colour = DIRT if not in_camp else "#B99A68"
        top = TOP["camp_path" if in_camp else "path"]
        out += strip("Path %d" % (i + 1), pts, width, colour, top)
        for k, end in enumerate((pts[0], pts[-1])):  # round ends
            out.append(obj("Path %d End %d" % (i + 1, k + 1), (end[0], top - FLAT / 2, end[1]), None,
                           [shape("Cylinder", colour, (width, FLAT, width))]))
    return obj("Paths", None, None, None, out)


def camp(rng):
    x0, x1, z0, z1, gate = CAMP["x0"], CAMP["x1"], CAMP["z0"], CAMP["z1"], CAMP["gate"]
    cx, cz = CAMP_CENTRE
    sites = []
    for name, x, z, _ in SITES:
        sites.append(obj(name, (x, 0, z)))
    blocker = obj("Bridge Blocker", (0, 0, 0), None, [
        box_collider((BRIDGE_GAP + 0.6, 3, RIVER_WIDTH + 0.4), (0, 1, 0)),
        {"type": "NavObstacle", "fields": {"shape": "Box", "size": vec(BRIDGE_GAP + 0.6, 3, RIVER_WIDTH + 0.4),
                                            "center": vec(0, 1, 0)}},
    ])
    sites.append(obj("Bridge", (BRIDGE[0], 0, BRIDGE[1]), None, None, [blocker]))
    zone = obj("Zone", (cx, 0, cz))

    look = []
    look.append(obj("Camp Ground", (cx, TOP["camp"] - FLAT / 2, cz), None,
                    [shape("Box", CAMP_GROUND, (x1 - x0 + 2, FLAT, z1 - z0 + 2))]))
    look.append(obj("Plaza", (cx, TOP["plaza"] - FLAT / 2, cz), None, [shape("Cylinder", "#B99A68", (10, FLAT, 10))]))
    for name, x, z, (w, d) in SITES:
        look.append(obj("%s Plot" % name, (x, TOP["plot"] - FLAT / 2, z), None,
                        [shape("Box", jitter("#A08A62", rng, 0.01, 0.05, 0.04), (w, FLAT, d))]))
        marks = [shape("Cylinder", "#C9B48A", (0.14, 0.6, 0.14), (ox * w / 2, 0.3, oz * d / 2))
                 for ox, oz in [(-1, -1), (-1, 1), (1, -1), (1, 1)]]
        marks += [shape("Box", "#E8DDB8", (w, 0.04, 0.04), (0, 0.5, oz * d / 2)) for oz in (-1, 1)]
        marks += [shape("Box", "#E8DDB8", (0.04, 0.04, d), (ox * w / 2, 0.5, 0)) for ox in (-1, 1)]
        side = -1 if x < 0 else 1  # the sign stands on the corner nearest the plaza
        marks += [shape("Box", WOOD_DARK, (0.12, 1.3, 0.12), (-side * (w / 2 - 0.6), 0.65, d / 2 * (1 if z < cz else -1))),
                  shape("Box", "#C8A470", (1.0, 0.6, 0.08), (-side * (w / 2 - 0.6), 1.2, d / 2 * (1 if z < cz else -1)))]
        look.append(obj("%s Marks" % name, (x, 0, z), None, marks))

    # The fence, with four gates.
    fence = []
    runs = [
        ("North West", (x0, z1), (-gate / 2, z1)), ("North East", (gate / 2, z1), (x1, z1)),
        ("South West", (x0, z0), (-gate / 2, z0)), ("South East", (gate / 2, z0), (x1, z0)),
        ("West North", (x0, z1), (x0, cz + gate / 2)), ("West South", (x0, cz - gate / 2), (x0, z0)),
        ("East North", (x1, z1), (x1, cz + gate / 2)), ("East South", (x1, cz - gate / 2), (x1, z0)),
    ]
    for name, a, b in runs:
        fence.append(fence_run(rng, "Fence " + name, a, b))
    for name, gx, gz in [("North", 0, z1), ("South", 0, z0), ("West", x0, cz), ("East", x1, cz)]:
        along_x = name in ("North", "South")
        for k, s in enumerate((-1, 1)):
            px = gx + (s * gate / 2 if along_x else 0)
            pz = gz + (0 if along_x else s * gate / 2)
            fence.append(obj("Gate %s Post %d" % (name, k + 1), (px, 0, pz), None, [
                shape("Cylinder", WOOD_DARK, (0.45, 3.0, 0.45), (0, 1.5, 0)),
                shape("Cone", WOOD_DARK, (0.5, 0.5, 0.5), (0, 3.25, 0))]))
        if name == "North":
            fence.append(obj("Gate North Beam", (gx, 2.8, gz), None, [shape("Box", WOOD, (gate + 0.8, 0.3, 0.3))]))

    # Dwellings along the fence, clear of the plots and the cross paths.
    homes = [
        hut(rng, "Hut 1", -21.5, -11.5, 90, 5.5, 5.0, ROOF_RED),
        hut(rng, "Hut 2", 21.5, -11.5, -90, 5.5, 5.0, ROOF_THATCH),
        hut(rng, "Hut 3", -21.5, -43.0, 90, 5.5, 5.0, ROOF_THATCH),
        hut(rng, "Hut 4", 21.5, -43.0, -90, 5.5, 5.0, ROOF_RED),
        tent(rng, "Tent 1", -21.5, -20.0, 90, CANVAS),
        tent(rng, "Tent 2", 21.5, -20.0, -90, CANVAS_RED),
        tent(rng, "Tent 3", -21.0, -33.5, 90, CANVAS_RED),
        tent(rng, "Tent 4", 21.0, -33.5, -90, CANVAS),
    ]

    # The plaza: a fire, logs to sit on, a well, a lookout by the north gate.
    props = []
    fire = [shape("Cone", "#F08A24", (0.9, 1.3, 0.9), (0, 0.65, 0)),
            shape("Cone", "#FFD34D", (0.5, 0.8, 0.5), (0, 0.45, 0))]
    for k in range(8):
        a = k * math.pi / 4
        fire.append(shape("Sphere", jitter(STONE, rng), (0.5, 0.35, 0.5), (math.cos(a) * 0.95, 0.12, math.sin(a) * 0.95)))
    fire += solid_box((2.2, 1.2, 2.2), (0, 0.6, 0))
    props.append(obj("Campfire", (cx, 0, cz), None, fire,
                     [obj("Firewood", (0, 0.15, 0), (0, 30, 90), [shape("Cylinder", WOOD_DARK, (0.2, 1.4, 0.2))]),
                      obj("Firewood 2", (0, 0.15, 0), (0, -40, 90), [shape("Cylinder", WOOD_DARK, (0.2, 1.4, 0.2))])]))
    for k, a in enumerate((45, 135, 225, 315)):
        r = 3.4
        props.append(obj("Seat Log %d" % (k + 1), (cx + math.cos(math.radians(a)) * r, 0.22,
                                                    cz + math.sin(math.radians(a)) * r),
                         (0, -a, 90), [shape("Cylinder", jitter(WOOD, rng), (0.45, 2.0, 0.45))]))
    props.append(obj("Well", (-6.0, 0, -43.5), None, [
        shape("Cylinder", STONE, (1.8, 0.9, 1.8), (0, 0.45, 0)),
        shape("Cylinder", "#2F5E80", (1.3, 0.05, 1.3), (0, 0.9, 0)),
        shape("Box", WOOD_DARK, (0.15, 2.0, 0.15), (-0.8, 1.0, 0)),
        shape("Box", WOOD_DARK, (0.15, 2.0, 0.15), (0.8, 1.0, 0)),
        shape("Box", ROOF_RED, (2.2, 0.15, 1.4), (0, 2.1, 0)),
    ] + solid_box((1.9, 1.2, 1.9), (0, 0.6, 0))))
    tower = [shape("Box", WOOD_DARK, (0.3, 5.0, 0.3), (ox, 2.5, oz)) for ox in (-1, 1) for oz in (-1, 1)]
    tower += [shape("Box", WOOD, (2.6, 0.2, 2.6), (0, 4.2, 0)),
              shape("Box", WOOD, (2.6, 0.7, 0.1), (0, 4.65, 1.25)),
              shape("Box", WOOD, (2.6, 0.7, 0.1), (0, 4.65, -1.25)),
              shape("Cone", ROOF_THATCH, (3.4, 1.4, 3.4), (0, 6.1, 0))]
    tower += solid_box((2.4, 3, 2.4), (0, 1.5, 0))
    props.append(obj("Lookout", (-5.5, 0, -8.5), None, tower))
    for k, (x, z) in enumerate([(6.0, -43.5), (7.3, -43.8), (6.6, -42.4)]):
        props.append(obj("Crate %d" % (k + 1), (x, 0, z), (0, rng.uniform(0, 90), 0), [
            shape("Box", jitter("#A6783F", rng), (1.0, 0.9, 1.0), (0, 0.45, 0))] + solid_box((1, 0.9, 1), (0, 0.45, 0))))
    for k, (x, z) in enumerate([(4.5, -9.0), (5.6, -9.3), (-17.5, -26.0 + 3.2), (17.5, -26.0 + 3.2)]):
        props.append(obj("Barrel %d" % (k + 1), (x, 0, z), None, [
            shape("Cylinder", jitter("#7D5432", rng), (0.8, 1.0, 0.8), (0, 0.5, 0)),
            shape("Cylinder", "#555555", (0.84, 0.08, 0.84), (0, 0.75, 0))] + solid_box((0.8, 1, 0.8), (0, 0.5, 0))))
    woodpile = [obj("Log %d" % (row * 4 + k + 1), (0, 0.18 + 0.31 * row, (k - 1.5 + row * 0.5) * 0.36), (0, 0, 90),
                    [shape("Cylinder", jitter(WOOD, rng), (0.35, 2.4, 0.35))])
                for row in range(3) for k in range(4 - row)]
    props.append(obj("Woodpile", (-6.5, 0, -12.5), None, None, woodpile))
    garden = [shape("Box", "#6B4E32", (3.6, 0.08, 5.0), (0, 0.04, 0))]
    for k in range(4):
        for m in range(5):
            garden.append(shape("Sphere", jitter("#5DA33A", rng, 0.04, 0.1, 0.12), (0.5, 0.4, 0.5),
                                (-1.35 + k * 0.9, 0.2, -2 + m * 1.0)))
    props.append(obj("Garden", (-6.5, 0, -38.0), None, garden))
    cart = [shape("Box", jitter(WOOD, rng), (1.6, 0.5, 2.6), (0, 0.85, 0)),
            shape("Box", WOOD_DARK, (0.1, 0.1, 1.8), (0, 0.6, 2.1))]
    cart += [obj("Wheel %d" % (k + 1), (ox, 0.55, oz), (0, 0, 90), [shape("Cylinder", WOOD_DARK, (1.1, 0.12, 1.1))])
             for k, (ox, oz) in enumerate([(-0.9, -0.6), (0.9, -0.6)])]
    props.append(obj("Cart", (10.0, 0, -9.5), (0, 75, 0), cart[:2] + solid_box((1.8, 1.2, 2.6), (0, 0.6, 0)), cart[2:]))
    for k, (x, z, yaw) in enumerate([(10.5, -44.6, 10), (12.1, -44.9, -5), (11.3, -44.7, 3)]):
        y = 0.45 if k < 2 else 1.3
        props.append(obj("Hay Bale %d" % (k + 1), (x if k < 2 else 11.3, y, z), (0, yaw, 90),
                         [shape("Cylinder", jitter("#D9B85C", rng, 0.01, 0.05, 0.05), (0.9, 1.3, 0.9))]
                         + (solid_box((0.9, 1.3, 0.9), (0, 0, 0)) if k < 2 else [])))

    return obj("Camp", None, None, None, [
        obj("Sites", None, None, None, sites),
        zone,
        obj("Look", None, None, None, look),
        obj("Fence", None, None, None, fence),
        obj("Homes", None, None, None, homes),
        obj("Props", None, None, None, props),
    ])


def save_points():
    out = []
    for name, x, z in SAVE_POINTS:
        out.append(obj(name, (x, 0, z), None, [
            box_collider((SAVE_SIZE, 3, SAVE_SIZE), (0, 1.5, 0), trigger=True),
            {"type": "SavePoint"},
        ], [banner("Banner")]))
    return obj("SavePoints", None, None, None, out)


def items():
    return obj("Items", None, None, None, [
        {"name": name, "template": "resources/ItemGo/%s.json" % file, "position": vec(x, 0, z)}
        for name, file, x, z in ITEMS])


def wild():
    areas = []
    for name, level, (x, z), spawns in WILD:
        # "Level N" names the level of what later content places here.
        kids = [obj("Level %d" % level, (0, 0, 0))]
        kids += [obj("Spawn " + what, (sx - x, 0, sz - z)) for what, sx, sz, _ in spawns]
        for area, dname, dx, dz in DUNGEONS:
            if area == name:
                kids.append(obj(dname, (dx - x, 0, dz - z)))
        areas.append(obj(name, (x, 0, z), None, None, kids))
    return obj("Wild", None, None, None, areas)


def dungeon_mouths(rng):
    """Rock faces with a dark opening where the dungeon entrances will stand."""
    out = []
    for _, dname, x, z in DUNGEONS:
        toward = math.degrees(math.atan2(-x, -z))  # facing the map's centre
        comps = [
            shape("Sphere", jitter("#7E7C74", rng), (9, 7, 6), (0, 1.2, -3.2)),
            shape("Sphere", jitter("#8E8C84", rng), (5, 5, 4), (-3.5, 0.8, -2.0)),
            shape("Sphere", jitter("#8A877F", rng), (5, 4.5, 4), (3.6, 0.6, -2.2)),
            shape("Box", "#1E1A17", (2.6, 2.8, 0.3), (0, 1.4, -0.3)),
            shape("Box", WOOD_DARK, (0.3, 3.0, 0.3), (-1.5, 1.5, 0)),
            shape("Box", WOOD_DARK, (0.3, 3.0, 0.3), (1.5, 1.5, 0)),
            shape("Box", WOOD_DARK, (3.4, 0.3, 0.3), (0, 3.0, 0)),
        ] + solid_box((8, 4, 4), (0, 2, -3.0))
        out.append(obj(dname + " Rocks", (x, 0, z), (0, toward, 0), comps))
    return out


def bridge_ruins():
    """Old posts on both banks: the crossing is not built yet."""
    comps = []
    bank = RIVER_WIDTH / 2 + 0.4
    for oz in (-bank, bank):
        for ox in (-BRIDGE_GAP / 2 + 0.4, BRIDGE_GAP / 2 - 0.4):
            comps.append(shape("Cylinder", WOOD_DARK, (0.4, 1.2, 0.4), (ox, 0.3, oz)))
    comps.append(shape("Box", "#A07A4A", (0.12, 0.9, 1.1), (BRIDGE_GAP / 2 + 0.9, 0.9, -bank - 1.2)))
    comps.append(shape("Box", "#D8C9A0", (0.08, 0.5, 0.9), (BRIDGE_GAP / 2 + 0.85, 1.1, -bank - 1.2)))
    comps.append(shape("Box", WOOD_DARK, (0.15, 1.3, 0.15), (BRIDGE_GAP / 2 + 0.9, 0.45, -bank - 1.2)))
    return obj("Bridge Posts", (BRIDGE[0], 0, BRIDGE[1]), None, comps)


def scatter(rng, res):
    """Trees in groves and woods, rocks, bushes and flowers on free ground,
    leaving open glades between."""
    def region(x, z):
        edge = EDGE - max(abs(x), abs(z))
        north = z > river_z(x)
        if math.hypot(x - 6, z + 68) < 16:
            return "pinewood"
        if edge < 9:
            return "edge"
        if math.hypot(x + 52, z + 30) < 22:
            return "meadow"
        if math.hypot(x - 58, z + 48) < 22:
            return "rocks"
        if north and x > 20:
            return "highlands"
        if north:
            return "shore"
        return "open"

    mix = {  # pine, broadleaf; the rest birch
        "edge": (0.6, 0.32), "pinewood": (0.9, 0.05), "meadow": (0.05, 0.25), "rocks": (0.75, 0.25),
        "highlands": (0.8, 0.15), "shore": (0.35, 0.4), "open": (0.3, 0.45),
    }
    placed = []  # x, z, r

    def spaced(x, z, r):
        return all(math.hypot(x - px, z - pz) >= r + pr for px, pz, pr in placed)

    # Grove centres: the pinewood, a belt along the edges, clumps elsewhere.
    groves = [(6, -68, 16, 60)]
    for _ in range(40):
        side = rng.randrange(4)
        t = rng.uniform(-EDGE, EDGE)
        d = EDGE - rng.uniform(2, 8)
        gx, gz = [(t, d), (t, -d), (d, t), (-d, t)][side]
        groves.append((gx, gz, rng.uniform(5, 9), rng.randint(4, 8)))
    for _ in range(34):
        gx, gz = rng.uniform(-EDGE + 10, EDGE - 10), rng.uniform(-EDGE + 10, EDGE - 10)
        if res.free(gx, gz, 2):
            groves.append((gx, gz, rng.uniform(4, 8), rng.randint(3, 7)))

    floors = [obj("Grove Floor %d" % (k + 1), (gx, TOP["grove"] - FLAT / 2, gz), None,
                  [shape("Cylinder", "#598C3B", (2 * gr + 5, FLAT, 2 * gr + 4))])
              for k, (gx, gz, gr, _) in enumerate(groves)]
    trees = []
    for gx, gz, gr, count in groves:
        for _ in range(count * 12):
            if count <= 0:
                break
            a = rng.uniform(0, 2 * math.pi)
            d = gr * math.sqrt(rng.random())
            x, z = gx + math.cos(a) * d, gz + math.sin(a) * d
            if not res.free(x, z, 2.5) or not spaced(x, z, 1.5):
                continue
            reg = region(x, z)
            p, b = mix[reg]
            roll = rng.random()
            kind = "pine" if roll < p else "broadleaf" if roll < p + b else "birch"
            placed.append((x, z, 1.5))
            trees.append(tree(rng, "Tree %d" % (len(trees) + 1), x, z, kind))
            count -= 1
    # A few lone trees in the open.
    for _ in range(600):
        x, z = rng.uniform(-EDGE, EDGE), rng.uniform(-EDGE, EDGE)
        if res.free(x, z, 2.5) and spaced(x, z, 5):
            placed.append((x, z, 1.5))
            reg = region(x, z)
            trees.append(tree(rng, "Tree %d" % (len(trees) + 1), x, z,
                              "birch" if reg == "meadow" else rng.choice(["broadleaf", "broadleaf", "pine", "birch"])))
            if len(trees) >= 300:
                break

    rocks = []
    rock_chance = {"edge": 0.3, "pinewood": 0.15, "meadow": 0.1, "rocks": 1.0, "highlands": 0.55, "shore": 0.15,
                   "open": 0.08}
    for _ in range(6000):
        x, z = rng.uniform(-EDGE, EDGE), rng.uniform(-EDGE, EDGE)
        reg = region(x, z)
        if rng.random() > rock_chance[reg] * 0.5:
            continue
        size = rng.uniform(0.6, 2.8 if reg in ("rocks", "highlands") else 1.5)
        if not res.free(x, z, size * 0.6) or not spaced(x, z, size * 0.6):
            continue
        placed.append((x, z, size * 0.6))
        colour = "#8C8A84" if reg != "rocks" else rng.choice(["#8C8A84", "#9A8F80", "#7F7D78"])
        rocks.append(rock(rng, "Rock %d" % (len(rocks) + 1), x, z, size, colour=colour))
        if len(rocks) >= 110:
            break

    bushes = []
    for _ in range(4000):
        # Bushes keep close to trees: the edges of woods.
        px, pz, _ = placed[rng.randrange(len(placed))]
        a = rng.uniform(0, 2 * math.pi)
        x, z = px + math.cos(a) * rng.uniform(2, 4), pz + math.sin(a) * rng.uniform(2, 4)
        if not res.free(x, z, 0.8) or not spaced(x, z, 0.8):
            continue
        placed.append((x, z, 0.8))
        bushes.append(bush(rng, "Bush %d" % (len(bushes) + 1), x, z))
        if len(bushes) >= 90:
            break

    blooms = []
    for _ in range(4000):
        x, z = rng.uniform(-EDGE, EDGE), rng.uniform(-EDGE, EDGE)
        reg = region(x, z)
        if reg not in ("meadow", "open", "shore") or not res.free(x, z, 0.2) or not spaced(x, z, 0.9):
            continue
        placed.append((x, z, 0.9))
        blooms.append(flowers(rng, "Flowers %d" % (len(blooms) + 1), x, z))
        if len(blooms) >= 50:
            break

    grass = []
    patches = []  # patches never overlap: equal heights would flicker
    for k in range(30):
        w, d = rng.uniform(12, 30), rng.uniform(9, 20)
        for _ in range(80):
            x, z = rng.uniform(-EDGE, EDGE), rng.uniform(-EDGE, EDGE)
            if res.free(x, z, 3) and all(math.hypot(x - px, z - pz) > (max(w, d) + pr) / 2 for px, pz, pr in patches):
                break
        else:
            continue
        patches.append((x, z, max(w, d)))
        grass.append(obj("Grass Patch %d" % (k + 1), (x, TOP["grass"] - FLAT / 2, z), (0, rng.uniform(0, 180), 0),
                         [shape("Cylinder", jitter(rng.choice(["#74A84A", "#6DA446"]), rng, 0.02, 0.05, 0.04),
                                (w, FLAT, d))]))

    tufts = []
    for _ in range(3000):
        # Tufts gather at the feet of trees and rocks and in the open.
        if rng.random() < 0.6:
            px, pz, pr = placed[rng.randrange(len(placed))]
            a = rng.uniform(0, 2 * math.pi)
            x, z = px + math.cos(a) * (pr + rng.uniform(0.3, 1.5)), pz + math.sin(a) * (pr + rng.uniform(0.3, 1.5))
        else:
            x, z = rng.uniform(-EDGE, EDGE), rng.uniform(-EDGE, EDGE)
        if not res.free(x, z, 0.3) or not spaced(x, z, 0.25):
            continue
        green = jitter(rng.choice(["#4C8A34", "#5E9A3C", "#6FA445"]), rng, 0.02, 0.1, 0.1)
        comps = []
        for k in range(2):
            h = rng.uniform(0.5, 0.95)
            comps.append(shape("Cone", green, (0.42, h, 0.42), (k * 0.3 - 0.15, h / 2, rng.uniform(-0.12, 0.12))))
        tufts.append(obj("Tuft %d" % (len(tufts) + 1), (x, 0, z), (0, rng.uniform(0, 360), 0), comps))
        if len(tufts) >= 170:
            break

    # Stony ground in the rocky areas.
    stony = []
    for name, cx, cz, r, count in [("East Rocks", 60, -52, 14, 6), ("Highlands", 54, 60, 14, 5)]:
        for k in range(count):
            a = rng.uniform(0, 2 * math.pi)
            d = r * math.sqrt(rng.random())
            w, dd = rng.uniform(8, 14), rng.uniform(6, 11)
            stony.append(obj("Stony Ground %s %d" % (name, k + 1), (cx + math.cos(a) * d, TOP["stony"] - FLAT / 2,
                                                                     cz + math.sin(a) * d), (0, rng.uniform(0, 180), 0),
                             [shape("Cylinder", "#8C9268", (w, FLAT, dd))]))

    return [obj("Grass", None, None, None, floors + grass + stony), obj("Tufts", None, None, None, tufts),
            obj("Trees", None, None, None, trees),
            obj("Rocks", None, None, None, rocks), obj("Bushes", None, None, None, bushes),
            obj("Flowers", None, None, None, blooms)]


def build():
    rng = random.Random(SEED)
    res = build_reserved()
    cam_pos = (START[0], 12.0, START[1] - 9.0)
    roots = [
        obj("Main Camera", cam_pos, (50, 0, 0), [
            {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 320,
                                          "backgroundColor": "#A9D3F0"}},
            {"type": "SimpleFollowCamera", "fields": {"target": None, "smoothing": 5, "offset": vec(0, 12, -9)}},
        ], tag="MainCamera"),
        obj("Sun", (0, 30, 0), (52, -35, 0), [
            {"type": "DirectionalLight", "fields": {"color": "#FFF1D8", "intensity": 0.95,
                                                    "ambient": vec(0.38, 0.41, 0.48)}}]),
        obj("Player_Start_Point", (START[0], 0, START[1])),
        world(),
        overworld_camp.furnish(camp(rng)),
        save_points(),
        items(),
        wild(),
        river(rng),
        paths(),
        obj("Scenery", None, None, None,
            [boundary_hills(rng), inner_hills(rng), bridge_ruins()] + dungeon_mouths(rng) + scatter(rng, res)),
    ]
    overworld_player.apply(roots)
    overworld_resources.apply(roots, WILD)
    roots += overworld_enemies.objects(WILD)
    roots += overworld_dungeons.entrances(DUNGEONS, obj, shape, box_collider, vec)
    return {"name": "Overworld", "objects": roots}


# --- writing ------------------------------------------------------------------

def dump(o, indent):
    """Objects with children over several lines, everything else on one."""
    pad = "  " * indent
    if not isinstance(o, dict) or "children" not in o:
        return pad + json.dumps(o, ensure_ascii=False)
    head = {k: v for k, v in o.items() if k != "children"}
    text = json.dumps(head, ensure_ascii=False)[:-1]
    kids = ",\n".join(dump(c, indent + 1) for c in o["children"])
    return "%s%s, \"children\": [\n%s\n%s]}" % (pad, text, kids, pad)


OVERWORLD_HEADER = ["// The first overworld. Written by overworld.py beside it: edit the generator,",
                    "// run it, and commit both files."]


def write(scene, header=OVERWORLD_HEADER):
    """The scene file's text: the comment lines of `header`, then the scene."""
    lines = list(header) + ["{", "  \"name\": %s," % json.dumps(scene["name"]), "  \"objects\": ["]
    lines.append(",\n".join(dump(o, 2) for o in scene["objects"]))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the overworld scene file.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "overworld.json"), help="the file to write")
    args = parser.parse_args(argv)
    text = write(build())
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
