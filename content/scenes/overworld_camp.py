"""The camp's economy in the overworld: the building sites and the camp zone.

Called by overworld.py with the camp object it builds; fills the reserved,
empty objects under "Camp/Sites" and "Camp/Zone" in place:

  Sawmill, StoneQuarry, SteelOre   production sites (ProductionSite): a trigger
                                   over the 8 x 8 plot, the price, a not-built
                                   look (a pile of beams and a sign) and a
                                   built look (an open shed the player walks
                                   under, with what it makes piled beside it)
  Shop                             a fixed site (FixedSite): a market
                                   stall once bought
  Bridge                           a fixed site: its not-built look holds the
                                   existing "Bridge Blocker", so buying the
                                   bridge switches the blocker off and lays a
                                   deck across the river; the trigger reaches
                                   the camp-side bank
  Zone                             the camp zone (CampZone), 52 x 42

Identification numbers (SiteNumber) are unique per family within the scene:
production sites 1-3, fixed sites 1-2. A second location scene may reuse
them: records are kept per scene number.

Prices and production make a progression: the sawmill and the shop come
first (wood and a little stone), the quarry next, the ore mine needs iron
from the far rocks, and the bridge to the higher-level areas is the largest
purchase. Upgrades cost gold, which the shop turns resources into.
"""

WOOD = "#8B6440"
WOOD_DARK = "#6B4A2E"
PLANK = "#B08A5A"
ROOF = "#7A4A2A"
ROOF_RED = "#8E3F2C"
STONE = "#8F8E88"
STONE_LIGHT = "#B5B3AA"
IRON = "#5E6B78"
CANVAS = "#E4D6B0"
AWNING = "#B8433A"
SIGN = "#C8A470"

# name: (kind, id, price [(resource, amount)], production values)
PRODUCTION = {
    "Sawmill": ("Sawmill", 1, [("Tree", 50), ("Stone", 20)],
                dict(storageVolume=60, level=1, maxLevel=10, amountPerStep=2, secondsPerStep=5,
                     startUpgradePrice=40, autoDeliveryPrice=0)),
    "StoneQuarry": ("StoneQuarry", 2, [("Tree", 120), ("Stone", 40)],
                    dict(storageVolume=60, level=1, maxLevel=10, amountPerStep=2, secondsPerStep=6,
                         startUpgradePrice=60, autoDeliveryPrice=0)),
    "SteelOre": ("SteelOre", 3, [("Tree", 200), ("Stone", 120), ("Steel", 30)],
                 dict(storageVolume=40, level=1, maxLevel=10, amountPerStep=1, secondsPerStep=6,
                      startUpgradePrice=100, autoDeliveryPrice=0)),
}
FIXED = {
    "Shop": ("Shop", 1, [("Tree", 40), ("Stone", 10)]),
    "Bridge": ("Bridge", 2, [("Tree", 200), ("Stone", 100), ("Gold", 50)]),
}
NAME_TEXT = {"Sawmill": 29, "StoneQuarry": 30, "SteelOre": 31, "Shop": 39, "Bridge": 43}
ICON = {"Sawmill": "pictures/camp/sawmill.png", "StoneQuarry": "pictures/camp/quarry.png",
        "SteelOre": "pictures/camp/ore_mine.png", "Shop": "pictures/camp/shop.png",
        "Bridge": "pictures/camp/bridge.png"}

ZONE_SIZE = (52, 6, 42)
RIVER_WIDTH = 8.0
BRIDGE_GAP = 5.0


def _num(v):
    v = round(float(v), 2)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def _vec(*vs):
    return [_num(v) for v in vs]


def _shape(kind, colour, size, offset=(0, 0, 0)):
    f = {"shape": kind, "color": colour, "size": _vec(*size)}
    if any(abs(a) > 1e-6 for a in offset):
        f["offset"] = _vec(*offset)
    return {"type": "ShapeRenderer", "fields": f}


def _obj(name, pos=None, rot=None, comps=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = _vec(*pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = _vec(*rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def _trigger(size, center):
    return {"type": "BoxCollider", "fields": {"size": _vec(*size), "center": _vec(*center), "isTrigger": True}}


def _price(name, lines):
    return {"type": "SitePrice", "fields": {
        "iconSprite": ICON[name], "siteName": NAME_TEXT[name],
        "resourceCosts": [{"resource": r, "price": a} for r, a in lines]}}


def _sign(text_colour=SIGN):
    """A small board on a post at the front of the plot: "for sale"."""
    return [_shape("Box", WOOD_DARK, (0.12, 1.4, 0.12), (0, 0.7, 0)),
            _shape("Box", text_colour, (1.2, 0.7, 0.08), (0, 1.35, 0)),
            _shape("Box", "#F5E9C8", (0.8, 0.1, 0.09), (0, 1.45, 0)),
            _shape("Box", "#F5E9C8", (0.6, 0.1, 0.09), (0, 1.25, 0))]


def _not_built():
    """Beams waiting to be used and a sign."""
    beams = [_obj("Beam %d" % (k + 1), (-1.5, 0.15 + 0.25 * (k // 3), -1.0 + 0.3 * (k % 3)), (0, 0, 90),
                  [_shape("Box", PLANK if k % 2 else WOOD, (0.22, 3.2, 0.22))]) for k in range(6)]
    stakes = [_shape("Cylinder", WOOD_DARK, (0.12, 0.5, 0.12), (ox, 0.25, oz))
              for ox, oz in [(-2.8, -2.8), (2.8, -2.8), (-2.8, 2.8), (2.8, 2.8)]]
    return _obj("Not Built", None, None, stakes, beams + [_obj("Sign", (1.8, 0, 2.2), None, _sign())])


def _shed(roof_colour, extras):
    """An open shed: four posts and a roof, open to walk under."""
    comps = [_shape("Box", WOOD_DARK, (0.3, 3.0, 0.3), (ox, 1.5, oz)) for ox in (-2.6, 2.6) for oz in (-1.2, 2.4)]
    comps += [_shape("Box", PLANK, (6.2, 0.12, 4.4), (0, 0.06, 0.6))]
    kids = [_obj("Roof Left", (-1.6, 3.35, 0.6), (0, 0, 22), [_shape("Box", roof_colour, (3.6, 0.14, 4.8))]),
            _obj("Roof Right", (1.6, 3.35, 0.6), (0, 0, -22), [_shape("Box", roof_colour, (3.6, 0.14, 4.8))])]
    return _obj("Built", None, None, comps + extras["comps"], kids + extras["kids"])


def _sawmill_look():
    comps = [_shape("Box", WOOD, (3.4, 0.9, 0.8), (0, 0.45, 0.6)),           # saw bench
             _shape("Cylinder", "#C9CED3", (1.3, 0.06, 1.3), (0, 1.0, 0.6))]  # blade
    logs = [_obj("Stored Log %d" % (k + 1), (3.6, 0.25 + 0.42 * (k // 3), -1.6 + 0.45 * (k % 3) - 0.2 * (k // 3)),
                 (90, 0, 0), [_shape("Cylinder", WOOD if k % 2 else WOOD_DARK, (0.42, 2.6, 0.42))])
            for k in range(5)]
    planks = [_obj("Planks", (-3.4, 0, 2.2), None, [
        _shape("Box", PLANK, (1.2, 0.12, 2.6), (0, 0.06 + 0.13 * k, 0)) for k in range(4)])]
    return {"comps": comps, "kids": logs + planks}


def _quarry_look():
    comps = [_shape("Box", STONE_LIGHT, (1.0, 1.0, 1.0), (ox, 0.5 + oy, oz))
             for ox, oy, oz in [(3.4, 0, -2.2), (3.4, 0, -1.1), (3.4, 1.0, -1.65), (-3.4, 0, 2.4)]]
    comps += [_shape("Sphere", STONE, (2.6, 1.8, 2.2), (-2.2, 0.5, -2.6)),
              _shape("Box", WOOD_DARK, (0.2, 3.6, 0.2), (1.2, 1.8, -2.6))]  # crane mast
    kids = [_obj("Crane Arm", (1.2, 3.5, -1.6), (0, 0, 0), [_shape("Box", WOOD, (0.16, 0.16, 2.4))]),
            _obj("Crane Hook", (1.2, 2.6, -0.6), None, [_shape("Box", IRON, (0.1, 1.6, 0.1)),
                                                        _shape("Box", STONE_LIGHT, (0.6, 0.5, 0.6), (0, -0.9, 0))])]
    return {"comps": comps, "kids": kids}


def _ore_look():
    comps = [_shape("Sphere", "#7E7C74", (4.8, 3.4, 2.6), (0, 0.8, -2.8)),
             _shape("Box", "#1E1A17", (1.8, 2.0, 0.3), (0, 1.0, -1.6)),
             _shape("Box", WOOD_DARK, (0.25, 2.3, 0.25), (-1.0, 1.15, -1.4)),
             _shape("Box", WOOD_DARK, (0.25, 2.3, 0.25), (1.0, 1.15, -1.4)),
             _shape("Box", WOOD_DARK, (2.4, 0.25, 0.25), (0, 2.3, -1.4)),
             _shape("Box", IRON, (0.08, 0.06, 5.0), (-0.45, 0.05, 1.0)),       # rails
             _shape("Box", IRON, (0.08, 0.06, 5.0), (0.45, 0.05, 1.0)),
             _shape("Box", "#4A4F55", (1.2, 0.7, 1.5), (0, 0.5, 1.6)),         # ore cart
             _shape("Sphere", "#6E7F92", (0.9, 0.5, 1.1), (0, 0.95, 1.6))]
    return {"comps": comps, "kids": []}


def _shop_look():
    comps = [_shape("Box", WOOD_DARK, (0.25, 2.8, 0.25), (ox, 1.4, oz)) for ox in (-2.4, 2.4) for oz in (-1.6, 1.0)]
    comps += [_shape("Box", WOOD, (5.0, 1.0, 0.8), (0, 0.5, 1.0)),           # counter
              _shape("Box", PLANK, (5.2, 0.1, 1.0), (0, 1.05, 1.0)),
              _shape("Box", "#B48A3C", (0.8, 0.8, 0.8), (-3.4, 0.4, -0.4)),    # goods
              _shape("Cylinder", "#8C5A32", (0.8, 1.0, 0.8), (-3.4, 0.5, 0.8)),
              _shape("Sphere", "#E8C33A", (0.5, 0.3, 0.5), (1.2, 1.25, 1.0)),  # gold on the counter
              _shape("Sphere", "#E8C33A", (0.4, 0.25, 0.4), (1.6, 1.22, 0.9))]
    kids = [_obj("Awning", (0, 3.0, -0.3), (-12, 0, 0), [_shape("Box", AWNING, (5.6, 0.1, 3.4))]),
            _obj("Awning Stripes", (0, 3.06, -0.3), (-12, 0, 0), [
                _shape("Box", CANVAS, (0.6, 0.1, 3.42), (ox, 0, 0)) for ox in (-2.0, -0.7, 0.6, 1.9)])]
    return _obj("Built", None, None, comps, kids)


def _bridge_deck():
    """The bridge: a deck of planks across the river with rails."""
    length = RIVER_WIDTH + 3.0
    comps = [_shape("Box", PLANK, (BRIDGE_GAP - 0.4, 0.2, length), (0, 0.15, 0))]
    comps += [_shape("Box", WOOD_DARK, (BRIDGE_GAP - 0.3, 0.06, 0.12), (0, 0.28, -length / 2 + 0.6 + k * 1.1))
              for k in range(int(length / 1.1))]
    for ox in (-BRIDGE_GAP / 2 + 0.25, BRIDGE_GAP / 2 - 0.25):
        comps.append(_shape("Box", WOOD, (0.14, 0.14, length), (ox, 1.05, 0)))
        comps += [_shape("Box", WOOD_DARK, (0.18, 1.0, 0.18), (ox, 0.55, -length / 2 + k * length / 4))
                  for k in range(5)]
    return _obj("Built", None, None, comps)


def _production_site(site, name):
    kind, ident, price, values = PRODUCTION[name]
    looks = {"Sawmill": (ROOF, _sawmill_look), "StoneQuarry": ("#6D6A60", _quarry_look),
             "SteelOre": (None, _ore_look)}
    roof, extras = looks[name]
    built = _shed(roof, extras()) if roof else _obj("Built", None, None, extras()["comps"])
    fields = {"building": kind, "amountProduced": 0, "isActive": False,
              "previous": "Camp/Sites/%s/Not Built" % name, "replacement": "Camp/Sites/%s/Built" % name}
    fields.update(values)
    site["components"] = [
        _trigger((8, 3, 8), (0, 1.5, 0)),
        {"type": "SiteNumber", "fields": {"pointLength": ident}},
        _price(name, price),
        {"type": "ProductionSite", "fields": fields},
    ]
    site["children"] = [_not_built(), built]


def _fixed_site(site, name):
    kind, ident, price = FIXED[name]
    fields = {"building": kind, "isActive": False, "replacement": "Camp/Sites/%s/Built" % name}
    if name == "Shop":
        fields["previous"] = "Camp/Sites/Shop/Not Built"
        site["components"] = [_trigger((8, 3, 8), (0, 1.5, 0))]
        site["children"] = [_not_built(), _shop_look()]
    else:
        # The blocker closes the crossing until the bridge is bought: it is
        # the not-built look, with a sign on the camp-side bank.
        blocker = next(c for c in site.get("children", []) if c["name"] == "Bridge Blocker")
        blocker.setdefault("children", []).append(
            _obj("Sign", (BRIDGE_GAP / 2 + 0.9, 0, -RIVER_WIDTH / 2 - 1.6), None, _sign()))
        fields["previous"] = "Camp/Sites/Bridge/Bridge Blocker"
        # From the camp-side bank to the middle of the river.
        site["components"] = [_trigger((BRIDGE_GAP + 2, 3, 9), (0, 1.5, -RIVER_WIDTH / 2 - 0.5))]
        site["children"] = site.get("children", []) + [_bridge_deck()]
    site["components"] += [
        {"type": "SiteNumber", "fields": {"pointLength": ident}},
        _price(name, price),
        {"type": "FixedSite", "fields": fields},
    ]


def furnish(camp):
    """Fills the camp object's reserved sites and zone in place."""
    groups = {c["name"]: c for c in camp["children"]}
    for site in groups["Sites"]["children"]:
        if site["name"] in PRODUCTION:
            _production_site(site, site["name"])
        elif site["name"] in FIXED:
            _fixed_site(site, site["name"])
    zone = groups["Zone"]
    zone["components"] = [_trigger(ZONE_SIZE, (0, ZONE_SIZE[1] / 2, 0)), {"type": "CampZone"}]
    return camp
