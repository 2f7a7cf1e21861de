#!/usr/bin/env python3
"""Draws the game's application icon: a camp tent and a camp fire on a green
hill under a blue sky, as one SVG and as PNGs of the usual theme sizes.

    python3 packaging/icons/make_icon.py

Writes packaging/icons/hicolor/scalable/apps/ICON.svg and
packaging/icons/hicolor/NxN/apps/ICON.png. Both come from the one list of
shapes below, drawn on a 512 x 512 square; the PNGs are painted with the
canvas of content/pictures/make_pictures.py (standard library only).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # leave no cache beside the content
sys.path.insert(0, os.path.join(REPO, "content", "pictures"))
from make_pictures import Canvas, rgb  # noqa: E402

ICON = "org.outpost.Outpost"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
VIEW = 512

# The rounded square everything is drawn in; "clip" shapes stay inside it.
FRAME = (16, 16, 496, 496, 96)

# (kind, clip, colour, geometry...), painted in order.
SHAPES = [
    ("rrect", False, "#8ED3F2", FRAME),
    ("circle", True, "#FFE27A", (392, 118, 54)),
    ("ellipse", True, "#3F8A2E", (112, 500, 250, 170)),
    ("ellipse", True, "#5DAE3B", (300, 610, 380, 260)),
    # the tent: its sunlit side, its shaded side, the door, the poles
    ("polygon", False, "#E9A23B", ((84, 392), (226, 160), (368, 392))),
    ("polygon", False, "#C47A22", ((226, 160), (368, 392), (226, 392))),
    ("polygon", False, "#5A3416", ((190, 392), (226, 282), (262, 392))),
    ("stroke", False, "#6B4320", (((206, 128), (226, 160), (246, 128)), 12)),
    # the fire: two crossed logs, the flame and its core
    ("stroke", False, "#7A4A22", (((370, 436), (466, 410)), 18)),
    ("stroke", False, "#8F5A2B", (((370, 410), (466, 436)), 18)),
    ("circle", False, "#FF7A1A", (418, 392, 34)),
    ("polygon", False, "#FF7A1A", ((384, 388), (418, 296), (452, 388))),
    ("circle", False, "#FFD23F", (418, 400, 18)),
    ("polygon", False, "#FFD23F", ((400, 398), (418, 346), (436, 398))),
]


def inside_frame(x, y, scale):
    x0, y0, x1, y1, rad = (v * scale for v in FRAME)
    qx = max(x0 + rad - x, 0, x - (x1 - rad))
    qy = max(y0 + rad - y, 0, y - (y1 - rad))
    return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= rad * rad


class ClippedCanvas(Canvas):
    """A canvas whose painting can be kept inside the rounded frame."""

    def __init__(self, size):
        super().__init__(size)
        self.clip = False

    def paint(self, inside, box, color):
        if self.clip:
            scale = self.size / VIEW
            test = inside
            inside = lambda x, y: inside_frame(x, y, scale) and test(x, y)  # noqa: E731
        super().paint(inside, box, color)


def draw_png(size, path):
    c = ClippedCanvas(size)
    s = size / VIEW
    for kind, clip, colour, geometry in SHAPES:
        c.clip = clip
        color = rgb(colour)
        if kind == "rrect":
            x0, y0, x1, y1, rad = geometry
            c.rrect(x0 * s, y0 * s, x1 * s, y1 * s, rad * s, color)
        elif kind == "circle":
            cx, cy, r = geometry
            c.circle(cx * s, cy * s, r * s, color)
        elif kind == "ellipse":
            cx, cy, rx, ry = geometry
            c.ellipse(cx * s, cy * s, rx * s, ry * s, color)
        elif kind == "polygon":
            c.polygon([(x * s, y * s) for x, y in geometry], color)
        elif kind == "stroke":
            pts, width = geometry
            # never thinner than a pixel, or small sizes lose the logs
            c.stroke([(x * s, y * s) for x, y in pts], max(width * s, 1.0), color)
    c.write(path)


def svg_text():
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" viewBox="0 0 {VIEW} {VIEW}">',
    ]
    x0, y0, x1, y1, rad = FRAME
    frame = f'x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{rad}"'
    out.append(f'  <defs><clipPath id="frame"><rect {frame}/></clipPath></defs>')
    for kind, clip, colour, geometry in SHAPES:
        attrs = ' clip-path="url(#frame)"' if clip else ""
        if kind == "rrect":
            out.append(f'  <rect {frame} fill="{colour}"{attrs}/>')
        elif kind == "circle":
            cx, cy, r = geometry
            out.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"{attrs}/>')
        elif kind == "ellipse":
            cx, cy, rx, ry = geometry
            out.append(f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{colour}"{attrs}/>')
        elif kind == "polygon":
            pts = " ".join(f"{x},{y}" for x, y in geometry)
            out.append(f'  <polygon points="{pts}" fill="{colour}"{attrs}/>')
        elif kind == "stroke":
            pts, width = geometry
            line = " ".join(f"{x},{y}" for x, y in pts)
            out.append(f'  <polyline points="{line}" fill="none" stroke="{colour}" stroke-width="{width}" '
                       f'stroke-linecap="round" stroke-linejoin="round"{attrs}/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    theme = os.path.join(HERE, "hicolor")
    svg = os.path.join(theme, "scalable", "apps", ICON + ".svg")
    os.makedirs(os.path.dirname(svg), exist_ok=True)
    with open(svg, "w", encoding="utf-8", newline="\n") as f:
        f.write(svg_text())
    print("wrote", os.path.relpath(svg, REPO))
    for size in SIZES:
        draw_png(size, os.path.join(theme, f"{size}x{size}", "apps", ICON + ".png"))
