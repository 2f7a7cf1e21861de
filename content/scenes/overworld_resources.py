"""The gathering part of the overworld, for overworld.py.

apply(roots) changes the scene's root objects in place:

- "Resources/<area>/<Tree|Stone|Ore> N": copies of templates/TreeNode.json,
  StoneNode.json and OreNode.json filling the wild areas' spawn discs
  ("Wild/<area>/Spawn Trees", "Spawn Stones", "Spawn Ore"), at the area's
  level: 40 trees, 20 stones and 12 iron-ore deposits, the level growing
  with the distance from the camp (Meadow and Pinewood 1, East Rocks 2, Far
  Shore 3, Highlands 4);
- "Pickups/<name>": experience orbs (DustPickup), gold heaps (GoldPickup) and
  one-time coins (GoldCoin) near the area centres and on the roads, clear of
  the healing pickups;
- the camp's stock pile at the reserved site "Camp/Sites/StockPile": the
  delivery trigger (StockPile) with its respawn point "Respawn" just north.

The numbers: a level-1 tree has 10 health and pays 10 wood and 1 experience;
with the starting gathering strength (2 a hit, a hit every 0.8 s) a new
backpack of 75 fills from the Meadow's trees in about a minute, and the walk
there and back takes about 40 s: a trip of one and a half minutes. The first
level needs 100 experience: the trees of a trip pay about 8, the two orbs on
the way (25 each, back after 90 s) about 50, so the level comes at the second
or third delivery.
"""

import math

# area: (level, [(spawn marker, template, count)])
AREAS = [
    ("Meadow", 1, [("Trees", "TreeNode", 16), ("Stones", "StoneNode", 6)]),
    ("Pinewood", 1, [("Trees", "TreeNode", 12), ("Stones", "StoneNode", 4)]),
    ("East Rocks", 2, [("Stones", "StoneNode", 5), ("Ore", "OreNode", 5)]),
    ("Far Shore", 3, [("Trees", "TreeNode", 12), ("Ore", "OreNode", 4)]),
    ("Highlands", 4, [("Stones", "StoneNode", 5), ("Ore", "OreNode", 3)]),
]
KIND = {"TreeNode": "Tree", "StoneNode": "Stone", "OreNode": "Ore"}
# Radius of each spawn disc as overworld.py reserves it (WILD there).
RADIUS_MARGIN = 0.8   # keep bodies inside the disc

PICKUPS = [  # name, template, x, z
    ("Meadow Orb", "DustPickup", -50.0, -31.0),
    ("West Road Orb", "DustPickup", -45.0, -26.5),
    ("Meadow Gold", "GoldPickup", -54.5, -31.0),
    ("Pinewood Orb", "DustPickup", 8.5, -67.0),
    ("Pinewood Gold", "GoldPickup", 3.5, -67.0),
    ("East Rocks Orb", "DustPickup", 60.5, -46.0),
    ("East Rocks Gold", "GoldPickup", 55.5, -46.0),
    ("Far Shore Orb", "DustPickup", -43.5, 45.0),
    ("Far Shore Gold", "GoldPickup", -47.5, 43.0),
    ("Highlands Orb", "DustPickup", 54.5, 59.0),
    ("Highlands Gold", "GoldPickup", 50.0, 60.5),
    ("South Road Coin", "GoldCoin", 4.5, -60.0),
    ("East Road Coin", "GoldCoin", 34.0, -30.0),
    ("North West Coin", "GoldCoin", -14.0, 31.0),
    ("North East Coin", "GoldCoin", 16.0, 31.0),
]

STOCK_SIZE = 5.0
RESPAWN = (0.0, 4.5)  # from the stock pile's centre: just north of it, outside the trigger


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def _round(v):
    r = round(v, 2)
    return int(r) if r == int(r) else r


def spiral(cx, cz, radius, count):
    """`count` points spread evenly over a disc (a sunflower spiral)."""
    golden = math.pi * (3.0 - math.sqrt(5.0))
    out = []
    for i in range(count):
        r = radius * math.sqrt((i + 0.5) / count)
        a = i * golden
        out.append((cx + r * math.cos(a), cz + r * math.sin(a), math.degrees(a) % 360.0))
    return out


def resources(wild_spec):
    """wild_spec: overworld.py's WILD list (name, level, centre, spawns)."""
    discs = {(name, what): (x, z, r) for name, _, _, spawns in wild_spec for what, x, z, r in spawns}
    areas = []
    for area, level, kinds in AREAS:
        kids = []
        for what, templ, count in kinds:
            x, z, r = discs[(area, what)]
            for i, (px, pz, yaw) in enumerate(spiral(x, z, r - RADIUS_MARGIN, count)):
                kids.append({"name": "%s %d" % (KIND[templ], i + 1), "template": "templates/%s.json" % templ,
                             "position": [_round(px), 0, _round(pz)], "rotation": [0, _round(yaw), 0],
                             "components": [{"type": "ResourceNode", "fields": {"enemyLevel": level}}]})
        areas.append({"name": area, "children": kids})
    return {"name": "Resources", "children": areas}


def pickups():
    return {"name": "Pickups", "children": [
        {"name": name, "template": "templates/%s.json" % templ, "position": [x, 0, z]}
        for name, templ, x, z in PICKUPS]}


def stock_pile(site):
    """The delivery trigger and its look: crates, a log pile and a heap of stones."""
    h = STOCK_SIZE / 2
    site["children"] = site.get("children", []) + [
        {"name": "Stock", "components": [
            {"type": "BoxCollider", "fields": {"size": [STOCK_SIZE, 2.5, STOCK_SIZE], "center": [0, 1.25, 0],
                                               "isTrigger": True}},
            {"type": "StockPile", "fields": {"campSavePosition": "Camp/Sites/StockPile/Respawn"}},
            {"type": "ShapeRenderer", "fields": {"shape": "Box", "color": "#9C7A4E", "size": [STOCK_SIZE, 0.06, STOCK_SIZE],
                                                 "offset": [0, 0.03, 0]}},
        ], "children": [
            {"name": "Crates", "position": [-h + 0.6, 0, -h + 0.6], "components": [
                {"type": "ShapeRenderer", "fields": {"shape": "Box", "color": "#A8763E", "size": [0.9, 0.9, 0.9],
                                                     "offset": [0, 0.45, 0]}},
                {"type": "ShapeRenderer", "fields": {"shape": "Box", "color": "#B8864A", "size": [0.8, 0.8, 0.8],
                                                     "offset": [0.95, 0.4, 0.1]}},
                {"type": "ShapeRenderer", "fields": {"shape": "Box", "color": "#9A6A36", "size": [0.7, 0.7, 0.7],
                                                     "offset": [0.4, 1.25, 0.05]}}]},
            {"name": "Logs", "position": [h - 0.9, 0, -h + 0.7], "components": [
                {"type": "ShapeRenderer", "fields": {"shape": "Cylinder", "color": "#7A5230", "size": [0.35, 1.6, 0.35],
                                                     "offset": [dx, 0.18 + dy, 0]}}
                for dx, dy in ((-0.4, 0), (0, 0), (0.4, 0), (-0.2, 0.32), (0.2, 0.32))] + []},
            {"name": "Stones", "position": [h - 0.8, 0, h - 0.8], "components": [
                {"type": "ShapeRenderer", "fields": {"shape": "Sphere", "color": c, "size": [s, s * 0.7, s],
                                                     "offset": [dx, s * 0.3, dz]}}
                for c, s, dx, dz in (("#8E9296", 0.7, 0, 0), ("#A3A7AB", 0.5, 0.45, 0.2), ("#5B5048", 0.55, -0.3, 0.4))]},
        ]},
        {"name": "Respawn", "position": [RESPAWN[0], 0, RESPAWN[1]]},
    ]


def apply(roots, wild_spec):
    roots.append(resources(wild_spec))
    roots.append(pickups())
    sites = _find(_find(roots, "Camp")["children"], "Sites")["children"]
    stock_pile(_find(sites, "StockPile"))
