"""The fighting enemies, traps and gift chests of the overworld.

Called by overworld.py (objects(...)), which adds the objects this returns to
the scene's roots:

Enemies/<area>     one group per wild area named in GROUPS, around the area's
                   "Spawn Enemies" marker; every enemy's home is where it
                   stands. The Pinewood by the camp's south gate is left in
                   peace: its trees are where a new player gathers first. The kinds
                   and their number grow with the area's level (LEVELS): fists
                   and a pistol in the first areas, automatic guns and
                   throwers beyond the river. The first enemy of each group
                   beyond level 1 is a guard: it turns home when it strays
                   more than its guard radius from where it stands. The
                   Meadow's enemies always drop loot (SURE_LOOT), and a pistol
                   lies on the Meadow path (LYING): the first gun.
Traps/<name>       spike traps on the dirt paths to the farther areas (TRAPS).
Gifts/<name>       gift chests in quiet corners off the paths (GIFTS); each
                   opens when the player walks into it and shows one item.

The templates are in content/templates/enemies/.
"""

import math

TEMPLATES = "templates/enemies/"
KIND = {  # kind: (template, component)
    "fist": ("EnemyFist.json", "InstantHitEnemy"),
    "pistol": ("EnemyPistol.json", "InstantHitEnemy"),
    "automat": ("EnemyAutomat.json", "InstantHitEnemy"),
    "thrower": ("EnemyThrower.json", "ProjectileEnemy"),
}
# Wild area -> the kinds of its group, in the order they stand around the
# marker (the first is the group's guard from level 2 on).
GROUPS = {
    "Meadow": ["fist", "fist", "pistol"],
    "East Rocks": ["pistol", "fist", "thrower", "fist"],
    "Far Shore": ["automat", "pistol", "thrower", "fist"],
    "Highlands": ["automat", "automat", "thrower", "pistol", "fist"],
}
# Areas whose enemies always drop something: the first camp shows the player
# what fighting pays.
SURE_LOOT = {"Meadow"}
# Items lying on the way to a camp: name, area, item template, x, z. The
# pistol on the Meadow path is the first gun a new player finds.
LYING = [("Lost Pistol", "Meadow", "PistolGL", -46.0, -26.5)]
# Spike traps: name, x, z, phase seconds (active, inactive), on the paths.
TRAPS = [
    ("East Path", 49.0, -40.5, 1.5, 2.5),
    ("Far Shore Path", -37.0, 43.5, 2.0, 2.0),
    ("Highlands Path", 25.0, 37.0, 1.5, 2.0),
]
# Gift chests: name, x, z, yaw, the item templates one of which is given.
GIFTS = [
    ("Behind The West Hill", -77.0, -10.0, 90, ["BootsGL", "GlovesKn", "CapKN"]),
    ("Under The South Hill", -34.0, -75.0, 20, ["HammerLX", "PickCL", "TShirt"]),
    ("Far North Corner", -77.0, 77.0, 135, ["JacketPilot", "HelmetNG", "Revolver"]),
    ("East Cliff", 78.0, 4.0, -90, ["GunSN", "BodyArmorPX", "GlovesARm"]),
]


def _n(v):
    v = round(float(v), 2)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def _enemy(name, kind, level, x, z, yaw, guard, sure_loot):
    template, component = KIND[kind]
    fields = {"enemyLevel": level}
    if guard:
        fields["guard"] = True
    o = {"name": name, "template": TEMPLATES + template, "position": [_n(x), 0, _n(z)]}
    if yaw:
        o["rotation"] = [0, _n(yaw), 0]
    o["components"] = [{"type": component, "fields": fields}]
    if sure_loot:
        o["components"].append({"type": "EnemyLoot", "fields": {"dropChance": 99}})
    return o


def _group(area, level, cx, cz, radius):
    kinds = GROUPS[area]
    out = []
    for i, kind in enumerate(kinds):
        a = 2 * math.pi * i / len(kinds) + 0.4 * level
        r = radius * (0.45 if i % 2 == 0 else 0.7)
        x, z = cx + r * math.cos(a), cz + r * math.sin(a)
        # Facing outward, watching the approaches.
        yaw = math.degrees(math.atan2(x - cx, z - cz))
        out.append(_enemy("%s %d" % (kind.capitalize(), i + 1), kind, level, x, z, yaw,
                          guard=(i == 0 and level > 1), sure_loot=area in SURE_LOOT))
    # The group's camp: a fire ring at its home point.
    out.append({"name": "Fire Ring", "position": [_n(cx), 0, _n(cz)], "components": [
        {"type": "ShapeRenderer", "fields": {"shape": "Cylinder", "color": "#4A4038", "size": [1.4, 0.12, 1.4]}}],
        "children": [{"name": "Embers", "components": [
            {"type": "ShapeRenderer", "fields": {"shape": "Cone", "color": "#E0782A", "size": [0.6, 0.5, 0.6],
                                                  "offset": [0, 0.3, 0]}}]}]})
    for name, where, item, x, z in LYING:
        if where == area:
            out.append({"name": name, "template": "resources/ItemGo/%s.json" % item, "position": [_n(x), 0, _n(z)]})
    return {"name": area, "children": out}


def _trap(name, x, z, active, inactive):
    return {"name": name, "template": TEMPLATES + "SpikeTrap.json", "position": [_n(x), 0, _n(z)],
            "components": [{"type": "SpikeTrap", "fields": {"activeTimer": active, "inactiveTimer": inactive}}]}


def _gift(name, x, z, yaw, items):
    gifts = [{"name": item, "template": "resources/ItemGo/%s.json" % item, "position": [0, 0, 1.3], "active": False}
             for item in items]
    return {"name": name, "template": TEMPLATES + "GiftChest.json", "position": [_n(x), 0, _n(z)],
            "rotation": [0, yaw, 0],
            "components": [{"type": "GiftChest", "fields": {
                "giftPrefab": ["Gifts/%s/%s" % (name, item) for item in items]}}],
            "children": gifts}


def objects(wild):
    """The roots to add. `wild` is overworld.py's WILD table."""
    groups = []
    for area, level, _, spawns in wild:
        for what, x, z, radius in spawns:
            if what == "Enemies" and area in GROUPS:
                groups.append(_group(area, level, x, z, radius))
    return [
        {"name": "Enemies", "children": groups},
        {"name": "Traps", "children": [_trap(*t) for t in TRAPS]},
        {"name": "Gifts", "children": [_gift(*g) for g in GIFTS]},
    ]
