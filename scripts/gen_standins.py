#!/usr/bin/python3
"""Writes the game's stand-in art into data/: atlas pictures, item materials,
pictures and templates, the character models' shapes and the race objects'
meshes. The game's own art is not in the repository; these stand-ins show
what a player would see: a tile in the item's colour with a mark of its
type, a shape for every dress slot, a mesh for every race object.

Every output comes from the data and the item tables themselves, so a new
table row, template or sprite name gets its stand-in by running this again:

    cmake --build build --target game          # the tables live in code
    /usr/bin/python3 scripts/gen_standins.py   # from the repository root

Options: --game PATH (the game executable, default build/game; its
--dump-tables output lists the table rows), --data DIR (default data).
Needs Debian's python3-pil and fonts-dejavu-core (scripts/deps.sh installs
them). Every JSON file it writes has one layout: 2-space indent, keys in the
order written. Running it twice changes nothing the second time.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import zlib

from PIL import Image, ImageDraw, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


# ---- Common helpers ---------------------------------------------------------

def write_json(path, doc):
    """Writes a data file in the one layout; only when its content changes."""
    text = json.dumps(doc, indent=2, ensure_ascii=False) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_png(path, image):
    """Writes a picture; only when its pixels change, so a run on an unchanged
    tree leaves every file as it is."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with Image.open(path) as old:
            if old.size == image.size and old.convert("RGBA").tobytes() == image.convert("RGBA").tobytes():
                return
    image.save(path, optimize=True)


def hsv(h, s, v):
    """h in degrees; returns 0..255 RGB."""
    h = (h % 360) / 60.0
    c = v * s
    x = c * (1 - abs(h % 2 - 1))
    m = v - c
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h) % 6]
    return tuple(int(round((q + m) * 255)) for q in (r, g, b))


def name_colour(name):
    """A pleasant colour of its own for every name, the same on every run."""
    k = zlib.crc32(name.encode("utf-8"))
    return hsv(k % 360, 0.40 + (k >> 9) % 30 / 100.0, 0.80 + (k >> 17) % 15 / 100.0)


def to_float(rgb, a=1.0):
    return [round(c / 255.0, 3) for c in rgb] + [a]


def darker(rgb, f=0.6):
    return tuple(int(c * f) for c in rgb)


def lighter(rgb, f=0.5):
    return tuple(int(c + (255 - c) * f) for c in rgb)


def font(size):
    return ImageFont.truetype(FONT_BOLD, size)


def text_centre(draw, box, text, size, fill, outline=None):
    """Draws text centred in box, shrinking it until it fits."""
    x0, y0, x1, y1 = box
    while size > 6:
        f = font(size)
        l, t, r, b = draw.textbbox((0, 0), text, font=f)
        if r - l <= (x1 - x0) * 0.9 and b - t <= (y1 - y0) * 0.9:
            break
        size -= 1
    f = font(size)
    l, t, r, b = draw.textbbox((0, 0), text, font=f)
    pos = ((x0 + x1 - (r - l)) / 2 - l, (y0 + y1 - (b - t)) / 2 - t)
    if outline:
        draw.text(pos, text, font=f, fill=fill, stroke_width=max(1, size // 10), stroke_fill=outline)
    else:
        draw.text(pos, text, font=f, fill=fill)


def walk(node, visit):
    if isinstance(node, dict):
        visit(node)
        for v in node.values():
            walk(v, visit)
    elif isinstance(node, list):
        for v in node:
            walk(v, visit)


def data_files(data):
    for root, _, files in os.walk(data):
        for f in sorted(files):
            if f.endswith(".json"):
                yield os.path.join(root, f)


# ---- Sprite pictures ----------------------------------------------------------

def rounded(draw, box, fill, radius=None, outline=None, width=3):
    x0, y0, x1, y1 = box
    r = radius if radius is not None else int(min(x1 - x0, y1 - y0) * 0.2)
    draw.rounded_rectangle(box, radius=r, fill=fill, outline=outline, width=width)


def mark(draw, kind, box, ink):
    """A simple symbol of an item kind inside box."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2

    def P(u, v):
        return (x0 + u * w, y0 + v * h)

    if kind == "dress":
        draw.polygon([P(.4, .15), P(.6, .15), P(.62, .4), P(.85, .88), P(.15, .88), P(.38, .4)], fill=ink)
    elif kind == "hair":
        draw.pieslice([P(.2, .15), P(.8, .75)], 180, 360, fill=ink)
        draw.rectangle([P(.2, .45), P(.32, .88)], fill=ink)
        draw.rectangle([P(.68, .45), P(.8, .88)], fill=ink)
    elif kind == "shoes":
        draw.polygon([P(.15, .45), P(.35, .45), P(.45, .6), P(.85, .65), P(.85, .8), P(.15, .8)], fill=ink)
    elif kind == "crown":
        draw.polygon([P(.15, .75), P(.15, .3), P(.33, .5), P(.5, .2), P(.67, .5), P(.85, .3), P(.85, .75)], fill=ink)
    elif kind == "necklace":
        draw.arc([P(.2, .05), P(.8, .65)], 20, 160, fill=ink, width=max(3, int(w * .07)))
        draw.ellipse([P(.4, .6), P(.6, .85)], fill=ink)
    elif kind == "earring":
        draw.arc([P(.35, .1), P(.65, .4)], 180, 90, fill=ink, width=max(3, int(w * .05)))
        draw.polygon([P(.5, .42), P(.68, .68), P(.5, .9), P(.32, .68)], fill=ink)
    elif kind == "glove":
        draw.rounded_rectangle([P(.3, .4), P(.7, .88)], radius=int(w * .08), fill=ink)
        for i in range(4):
            u = .3 + i * .1
            draw.rounded_rectangle([P(u + .01, .12), P(u + .08, .45)], radius=int(w * .03), fill=ink)
        draw.rounded_rectangle([P(.62, .45), P(.85, .55)], radius=int(w * .03), fill=ink)
    elif kind == "bracelet":
        draw.ellipse([P(.15, .3), P(.85, .75)], outline=ink, width=max(4, int(w * .09)))
    elif kind == "makeup":
        draw.rectangle([P(.35, .5), P(.65, .88)], fill=ink)
        draw.polygon([P(.38, .5), P(.38, .25), P(.62, .12), P(.62, .5)], fill=ink)
    elif kind == "color":
        draw.polygon([P(.5, .12), P(.78, .55), P(.5, .88), P(.22, .55)], fill=ink)
        draw.ellipse([P(.22, .4), P(.78, .88)], fill=ink)
    elif kind == "horsecoat":  # a saddle
        draw.chord([P(.15, .25), P(.85, .95)], 180, 360, fill=ink)
        draw.rectangle([P(.45, .6), P(.55, .85)], fill=ink)
    elif kind == "horsehead":
        draw.polygon([P(.3, .1), P(.4, .3), P(.75, .45), P(.85, .75), P(.65, .85), P(.3, .6), P(.25, .35)], fill=ink)
    elif kind == "horseeyes":
        draw.ellipse([P(.15, .3), P(.85, .7)], fill=ink)
        draw.ellipse([P(.4, .35), P(.6, .65)], fill=(255, 255, 255, 255))
    elif kind == "horsemane":
        for i in range(3):
            v = .25 + i * .2
            draw.arc([P(.15, v), P(.85, v + .3)], 200, 340, fill=ink, width=max(4, int(w * .08)))
    elif kind == "horsetail":
        draw.polygon([P(.3, .1), P(.5, .1), P(.75, .6), P(.6, .9), P(.45, .6)], fill=ink)
    elif kind == "horseleg":
        draw.rectangle([P(.4, .1), P(.6, .7)], fill=ink)
        draw.rectangle([P(.35, .7), P(.65, .88)], fill=darker(ink[:3], .5) + (255,))
    elif kind == "horsetattoo":
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            r = .38 if i % 2 == 0 else .16
            pts.append(P(.5 - r * math.cos(a), .5 - r * math.sin(a)))
        draw.polygon(pts, fill=ink)
    elif kind == "horseskin":
        draw.ellipse([P(.15, .25), P(.6, .65)], fill=ink)
        draw.ellipse([P(.5, .45), P(.85, .8)], fill=ink)
    elif kind == "pose":
        draw.ellipse([P(.4, .1), P(.6, .3)], fill=ink)
        draw.line([P(.5, .3), P(.5, .62)], fill=ink, width=max(3, int(w * .07)))
        draw.line([P(.2, .35), P(.5, .42), P(.8, .25)], fill=ink, width=max(3, int(w * .07)))
        draw.line([P(.5, .6), P(.3, .88)], fill=ink, width=max(3, int(w * .07)))
        draw.line([P(.5, .6), P(.7, .88)], fill=ink, width=max(3, int(w * .07)))
    elif kind == "photo":
        draw.rounded_rectangle([P(.12, .3), P(.88, .8)], radius=int(w * .06), fill=ink)
        draw.rectangle([P(.35, .2), P(.55, .3)], fill=ink)
        draw.ellipse([P(.35, .38), P(.65, .72)], fill=(70, 70, 90, 255))
    elif kind == "particle":
        for (u, v, r) in ((.35, .35, .14), (.65, .3, .09), (.6, .65, .16), (.3, .7, .08)):
            draw.ellipse([P(u - r, v - r), P(u + r, v + r)], fill=ink)
    elif kind == "Grass":
        for u in (.25, .4, .55, .7):
            draw.polygon([P(u, .88), P(u + .1, .88), P(u + .12, .2)], fill=(60, 160, 60, 255))
    elif kind == "Carrot":
        draw.polygon([P(.3, .3), P(.7, .3), P(.5, .9)], fill=(240, 130, 30, 255))
        draw.polygon([P(.4, .3), P(.5, .1), P(.6, .3)], fill=(60, 160, 60, 255))
    elif kind == "Apple":
        draw.ellipse([P(.18, .25), P(.82, .88)], fill=(210, 40, 40, 255))
        draw.rectangle([P(.48, .1), P(.54, .3)], fill=(110, 70, 30, 255))
    elif kind == "Grape":
        for (u, v) in ((.35, .3), (.55, .3), (.45, .48), (.65, .48), (.35, .62), (.55, .66), (.45, .82)):
            draw.ellipse([P(u - .12, v - .1), P(u + .12, v + .1)], fill=(120, 50, 150, 255))
    elif kind == "Lemon":
        draw.ellipse([P(.15, .3), P(.85, .75)], fill=(245, 220, 40, 255))
    elif kind == "Icecream":
        draw.polygon([P(.3, .45), P(.7, .45), P(.5, .92)], fill=(210, 160, 90, 255))
        draw.ellipse([P(.28, .15), P(.72, .55)], fill=(250, 190, 210, 255))
    elif kind == "Cake":
        draw.rectangle([P(.15, .45), P(.85, .85)], fill=(240, 200, 150, 255))
        draw.rectangle([P(.15, .4), P(.85, .52)], fill=(240, 120, 160, 255))
        draw.rectangle([P(.47, .18), P(.53, .4)], fill=(250, 240, 120, 255))
    elif kind == "Lollipop":
        draw.rectangle([P(.47, .5), P(.53, .92)], fill=(250, 250, 250, 255))
        draw.ellipse([P(.22, .08), P(.78, .62)], fill=ink)
    else:
        draw.ellipse([P(.25, .25), P(.75, .75)], fill=ink)


ICON_KIND = {
    "Dress": "dress", "RideDress": "dress", "Hair": "hair", "Shoes": "shoes", "Crown": "crown",
    "Necklace": "necklace", "Earring": "earring", "Glove": "glove", "Bracelets": "bracelet",
    "Makeup": "makeup", "Horsecoat": "horsecoat", "Horsehead": "horsehead", "HorseEyes": "horseeyes",
    "Horsemane": "horsemane", "Horsetail": "horsetail", "Horseleg": "horseleg", "Horsetattoo": "horsetattoo",
    "HorseSkin": "horseskin", "Horseskin": "horseskin", "PrincessAni": "pose", "HorseAni": "pose",
}


def icon_kind(sprite, item):
    """The mark of an icon: the item's list type when a row names the icon, else its name."""
    if item is not None:
        t = item["type"]
        if t in ICON_KIND:
            return ICON_KIND[t]
    m = re.match(r"Icon_?([A-Za-z0-9]+?)(?:_\d+|\d+)?$", sprite)
    word = m.group(1) if m else sprite
    low = word.lower()
    for kind in ("dress", "hair", "shoes", "crown", "necklace", "glove", "bracelet", "makeup", "color",
                 "horsecoat", "horsehead", "horseeyes", "horsemane", "horsetail", "horseleg", "horsetattoo",
                 "horseskin", "particle", "photo"):
        if low.startswith(kind):
            return kind
    if low.startswith("eraring") or low.startswith("earring"):
        return "earring"
    if re.match(r"but_(princess|horse)\d", sprite):
        return "pose"
    if sprite.startswith("but_photo"):
        return "photo"
    if sprite.startswith("but_particle"):
        return "particle"
    if sprite.startswith("IconP005"):
        return "pose"
    return word


def number_of(name):
    m = re.search(r"(\d+)a?$", name)
    return str(int(m.group(1))) if m else ""


def draw_icon(sprite, w, h, item, colour):
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    rounded(d, [2, 2, w - 3, h - 3], fill=colour + (255,), outline=darker(colour) + (255,), width=max(2, w // 30))
    ink = darker(colour, 0.45) + (255,)
    kind = icon_kind(sprite, item)
    mark(d, kind, [w * .12, h * .1, w * .88, h * .86], ink)
    n = number_of(sprite)
    if n:
        text_centre(d, [w * .6, h * .7, w * .97, h * .97], n, max(10, h // 5), (255, 255, 255, 255), ink)
    return im


def arrow(d, w, h, direction, fill):
    pts = {"left": [(.7, .15), (.7, .85), (.2, .5)], "right": [(.3, .15), (.3, .85), (.8, .5)],
           "up": [(.15, .7), (.85, .7), (.5, .2)], "down": [(.15, .3), (.85, .3), (.5, .8)]}[direction]
    d.polygon([(u * w, v * h) for u, v in pts], fill=fill)


WORDS = {"on": True}  # off while drawing a picture that a label writes on


def button(w, h, colour, word=None, symbol=None):
    if not WORDS["on"]:
        word = None
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    rounded(d, [1, 1, w - 2, h - 2], fill=colour + (255,), outline=darker(colour) + (255,), width=max(2, min(w, h) // 20))
    if symbol:
        symbol(d, w, h)
    if word:
        text_centre(d, [w * .08, h * .1, w * .92, h * .9], word, int(h * .5), (255, 255, 255, 255), darker(colour, .4))
    return im


def star(d, cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * .42
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=fill)


def coin(d, box):
    d.ellipse(box, fill=(250, 200, 40, 255), outline=(170, 110, 10, 255), width=max(2, int((box[2] - box[0]) / 10)))
    text_centre(d, box, "$", int((box[3] - box[1]) * .6), (170, 110, 10, 255))


def heart(d, w, h, fill):
    d.ellipse([w * .1, h * .15, w * .52, h * .55], fill=fill)
    d.ellipse([w * .48, h * .15, w * .9, h * .55], fill=fill)
    d.polygon([(w * .12, h * .42), (w * .88, h * .42), (w * .5, h * .9)], fill=fill)


WHITE = (255, 255, 255, 255)
GOLD = (250, 200, 40)
PINK = (236, 110, 160)
GREEN = (80, 185, 90)
ORANGE = (245, 150, 40)
BLUE = (80, 150, 230)
PURPLE = (150, 100, 200)
RED = (220, 60, 60)


def draw_named(name, w, h):
    """Badges, buttons, panels and bars by their names; None for names it does not know."""
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    low = name.lower()
    if name == "white" or name == "none":
        d.rectangle([0, 0, w, h], fill=WHITE if name == "white" else (0, 0, 0, 0))
    elif name == "item_bg":
        rounded(d, [2, 2, w - 3, h - 3], fill=(255, 246, 250, 255), outline=(230, 170, 200, 255), width=4)
    elif name == "item_split":
        d.rectangle([0, 0, w, h], fill=(230, 170, 200, 255))
    elif name == "item_selected":
        rounded(d, [2, 2, w - 3, h - 3], fill=None, outline=(60, 200, 90, 255), width=8)
        d.ellipse([w - 36, 4, w - 6, 34], fill=(60, 200, 90, 255))
        d.line([(w - 29, 19), (w - 22, 27), (w - 11, 11)], fill=WHITE, width=4)
    elif name == "item_new":
        d.ellipse([1, 1, w - 2, h - 2], fill=RED + (255,), outline=WHITE, width=3)
        text_centre(d, [4, 4, w - 4, h - 4], "New", h // 3, WHITE)
    elif name == "item_getfree":
        return button(w, h, GREEN, "Free", None)
    elif name == "item_level":
        rounded(d, [1, 1, w - 2, h - 2], fill=PURPLE + (255,), outline=WHITE, width=2)
        # A padlock on the left; the level number is a label on the right.
        d.arc([h * .25, h * .12, h * .75, h * .6], 180, 360, fill=WHITE, width=3)
        d.rectangle([h * .2, h * .4, h * .8, h * .85], fill=WHITE)
    elif name == "item_cost":
        # Dark, so that the white price label on it reads.
        rounded(d, [1, 1, w - 2, h - 2], fill=(120, 60, 30, 255), outline=(250, 200, 40, 255), width=2)
        coin(d, [3, 3, h - 3, h - 3])
    elif name == "tab_selected":
        rounded(d, [2, 2, w - 3, h + 20], fill=(255, 246, 250, 255), outline=(230, 120, 170, 255), width=4)
    elif name == "tab_unselected":
        rounded(d, [2, 8, w - 3, h + 20], fill=(210, 120, 160, 255), outline=(170, 80, 120, 255), width=3)
    elif name == "but_play":
        return button(w, h, GREEN, "Play")
    elif name == "but_video":
        return button(w, h, ORANGE, None, lambda d, w, h: (
            d.rounded_rectangle([w * .15, h * .3, w * .65, h * .7], radius=6, fill=WHITE),
            d.polygon([(w * .65, h * .5), (w * .88, h * .3), (w * .88, h * .7)], fill=WHITE)))
    elif name == "but_info":
        return button(w, h, BLUE, "i")
    elif name.startswith("but_mic"):
        def mic(d, w, h):
            d.rounded_rectangle([w * .38, h * .15, w * .62, h * .58], radius=int(w * .12), fill=WHITE)
            d.arc([w * .28, h * .3, w * .72, h * .7], 0, 180, fill=WHITE, width=4)
            d.line([(w * .5, h * .7), (w * .5, h * .85)], fill=WHITE, width=4)
            if name.endswith("_c"):
                d.line([(w * .2, h * .85), (w * .8, h * .15)], fill=RED + (255,), width=7)
        return button(w, h, PURPLE, None, mic)
    elif name.startswith("but_mgame"):
        return button(w, h, ORANGE, "Game")
    elif name.startswith("forparents"):
        return button(w, h, BLUE, "Parents")
    elif name == "unlock_bg":
        rounded(d, [2, 2, w - 3, h - 3], fill=(255, 240, 248, 255), outline=(220, 110, 160, 255), width=8)
    elif name in ("sign_bg", "accounts_bg"):
        # Dark, so that the white texts on the panel read.
        rounded(d, [2, 2, w - 3, h - 3], fill=(110, 50, 100, 245), outline=(240, 150, 200, 255), width=8)
    elif name == "unlock_star":
        star(d, w / 2, h / 2, min(w, h) * .47, (250, 200, 40, 255))
    elif name == "but_skip":
        return button(w, h, (120, 120, 140), "Skip")
    elif name == "talk_bubble":
        rounded(d, [2, 2, w - 3, h - 30], fill=WHITE, outline=(120, 120, 140, 255), width=4)
        d.polygon([(w * .2, h - 32), (w * .3, h - 32), (w * .18, h - 3)], fill=WHITE)
    elif name in ("but_menu_open", "but_menu_close"):
        def bars(d, w, h):
            for v in (.3, .5, .7):
                d.rounded_rectangle([w * .25, h * v - 5, w * .75, h * v + 5], radius=4, fill=WHITE)
        return button(w, h, PINK, "X" if name.endswith("close") else None, None if name.endswith("close") else bars)
    elif name == "but_home":
        return button(w, h, PINK, None, lambda d, w, h: (
            d.polygon([(w * .2, h * .5), (w * .5, h * .2), (w * .8, h * .5)], fill=WHITE),
            d.rectangle([w * .3, h * .5, w * .7, h * .8], fill=WHITE)))
    elif name == "but_back":
        return button(w, h, PINK, None, lambda d, w, h: arrow(d, w, h, "left", WHITE))
    elif name == "but_take_photo":
        return button(w, h, PINK, None, lambda d, w, h: mark(d, "photo", [w * .1, h * .1, w * .9, h * .9], WHITE))
    elif name == "btn_ok":
        return button(w, h, GREEN, "OK")
    elif name == "btn_close":
        return button(w, h, RED, "X")
    elif name == "btn_green":
        return button(w, h, GREEN)
    elif name == "btn_orange":
        return button(w, h, ORANGE)
    elif low.startswith("arrow_"):
        direction = low[len("arrow_"):]
        if direction in ("yes", "no"):
            return button(w, h, GREEN if direction == "yes" else RED, "Yes" if direction == "yes" else "No")
        rounded(d, [1, 1, w - 2, h - 2], fill=PINK + (255,), outline=darker(PINK) + (255,), width=3)
        arrow(d, w, h, direction, WHITE)
    elif name == "next":
        return button(w, h, GREEN, None, lambda d, w, h: arrow(d, w, h, "right", WHITE))
    elif name == "Icon_Gold":
        rounded(d, [2, 2, w - 3, h - 3], fill=(255, 240, 190, 255), outline=(200, 150, 30, 255), width=4)
        coin(d, [w * .15, h * .15, w * .85, h * .85])
    elif name == "coins_icon":
        coin(d, [1, 1, w - 2, h - 2])
    elif name == "coins_bg":
        rounded(d, [1, 1, w - 2, h - 2], fill=(90, 50, 90, 230), radius=min(w, h) // 2)
    elif name == "coins_add":
        return button(w, h, GREEN, "+")
    elif name == "heart":
        heart(d, w, h, (235, 70, 120, 255))
    elif name == "heart_trail":
        heart(d, w, h, (255, 170, 200, 160))
    elif name in ("heart_bar_bg", "energy_bar_bg"):
        rounded(d, [0, 0, w - 1, h - 1], fill=(90, 60, 90, 220), radius=min(w, h) // 2)
    elif name == "heart_bar":
        rounded(d, [0, 0, w - 1, h - 1], fill=(235, 70, 120, 255), radius=min(w, h) // 2)
    elif name == "energy_bar":
        rounded(d, [0, 0, w - 1, h - 1], fill=(80, 200, 240, 255), radius=min(w, h) // 2)
    elif name == "energy_icon":
        d.polygon([(w * .55, h * .05), (w * .2, h * .55), (w * .48, h * .55), (w * .4, h * .95), (w * .8, h * .4),
                   (w * .52, h * .4)], fill=(250, 210, 40, 255), outline=(170, 120, 10, 255))
    elif name == "day_signed":
        rounded(d, [2, 2, w - 3, h - 3], fill=(50, 140, 70, 255), outline=(160, 230, 170, 255), width=5)
        d.line([(w * .7, h * .2), (w * .78, h * .32), (w * .92, h * .1)], fill=WHITE, width=max(3, w // 25))
    elif name == "day_unsigned":
        rounded(d, [2, 2, w - 3, h - 3], fill=(200, 120, 40, 255), outline=(250, 210, 120, 255), width=5)
    elif name == "box_mask":
        rounded(d, [1, 1, w - 2, h - 2], fill=(250, 220, 120, 255), outline=(190, 120, 40, 255), width=4)
        d.rectangle([w * .44, 2, w * .56, h - 3], fill=(220, 60, 90, 255))
        d.rectangle([2, h * .44, w - 3, h * .56], fill=(220, 60, 90, 255))
    elif name == "sign_title":  # a ribbon under the title label
        rounded(d, [1, 1, w - 2, h - 2], fill=PINK + (255,), outline=darker(PINK) + (255,), width=3)
    elif name in ("sign_logo", "sign_box"):  # a present
        d.rectangle([w * .15, h * .35, w * .85, h * .9], fill=(250, 200, 80, 255))
        d.rectangle([w * .1, h * .25, w * .9, h * .4], fill=(240, 170, 60, 255))
        d.rectangle([w * .45, h * .25, w * .55, h * .9], fill=(220, 60, 90, 255))
    elif name in ("LoadingLogo", "Dadirezez"):
        word = {"LoadingLogo": "Loading", "Dadirezez": "Daily"}[name]
        rounded(d, [1, 1, w - 2, h - 2], fill=PINK + (255,), outline=darker(PINK) + (255,), width=3)
        text_centre(d, [w * .05, h * .1, w * .95, h * .9], word, int(h * .45), WHITE, darker(PINK, .4))
    elif name.startswith("P003_"):
        return bath_sprite(name, w, h)
    elif name == "input_bg":
        rounded(d, [1, 1, w - 2, h - 2], fill=WHITE, outline=(150, 150, 170, 255), width=3)
    elif name.startswith(("touch_", "btn_level_")):
        return training_sprite(name, w, h)
    else:
        return draw_bath(name, w, h)
    return im


# ---- Training nodes and popups ------------------------------------------------------

# The icon of each training stage: its colour and its mark.
TRAINING_STAGES = [(ORANGE, "shoe"), (BLUE, "star"), (PURPLE, "heart")]


def training_sprite(name, w, h):
    """The tap nodes' halo, chain and stage icons ("touch_icon_" + stage), and
    the level buttons ("btn_level_" + level: green, orange, red)."""
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    if name.startswith("btn_level_"):
        return button(w, h, [GREEN, ORANGE, RED][int(number_of(name) or 0) % 3])
    if name == "touch_halo":
        ring = max(4, w // 14)
        d.ellipse([1, 1, w - 2, h - 2], outline=(255, 255, 255, 235), width=ring)
        d.ellipse([ring + 2, ring + 2, w - ring - 3, h - ring - 3], outline=(255, 220, 90, 200), width=max(2, ring // 2))
    elif name == "touch_chain":
        # A zig-zag bolt along the whole width.
        pts = [(x, h * (0.2 if i % 2 else 0.8)) for i, x in enumerate(range(0, w + 1, max(8, h)))]
        d.line(pts, fill=(255, 230, 80, 255), width=max(3, h // 4))
    elif name.startswith("touch_icon_"):
        colour, kind = TRAINING_STAGES[int(number_of(name) or 0) % len(TRAINING_STAGES)]
        d.ellipse([2, 2, w - 3, h - 3], fill=colour + (255,), outline=WHITE, width=max(3, w // 18))
        if kind == "shoe":
            d.arc([w * .27, h * .22, w * .73, h * .78], 160, 380, fill=WHITE, width=max(4, w // 9))
        elif kind == "star":
            star(d, w / 2, h / 2, w * .3, WHITE)
        else:
            mark_w, mark_h = int(w * .56), int(h * .56)
            inner = Image.new("RGBA", (mark_w, mark_h), (0, 0, 0, 0))
            heart(ImageDraw.Draw(inner), mark_w, mark_h, WHITE)
            im.alpha_composite(inner, ((w - mark_w) // 2, (h - mark_h) // 2 + h // 20))
    else:
        return None
    return im


def sprite_picture(name, w, h, items_by_icon):
    w, h = max(1, w), max(1, h)
    named = draw_named(name, w, h)
    if named is not None:
        return named
    item = items_by_icon.get(name)
    colour = item_colour(item["key"]) if item else name_colour(name)
    return draw_icon(name, w, h, item, colour)


def item_colour(key):
    """The colour of an item: its icon tile, its material and its worn shape share it."""
    return name_colour(key)


def sprite_refs(data):
    """Every (atlas path, sprite name, width, height) a UISprite in the data names."""
    refs = []
    for path in data_files(data):
        def visit(node):
            if node.get("type") == "UISprite" and node.get("atlas") and node.get("spriteName"):
                colour = node.get("color", [1, 1, 1, 1])
                tinted = isinstance(colour, list) and any(c < 0.95 for c in colour[:3])
                refs.append((node["atlas"], node["spriteName"], node.get("width", 64), node.get("height", 64), tinted))
        walk(read_json(path), visit)
    return refs


def labelled_sprites(data):
    """Sprite names whose widgets carry a label of their own: their pictures leave the word out."""
    names = set()

    def has_label(obj):
        return any(c.get("type") == "UILabel" for c in obj.get("components", []))

    def visit(node):
        if not isinstance(node.get("children"), list):
            return
        for c in node.get("components", []):
            if c.get("type") == "UISprite" and c.get("spriteName") and any(has_label(k) for k in node["children"]):
                names.add(c["spriteName"])

    for path in data_files(data):
        walk(read_json(path), visit)
    return names


def for_tint(picture):
    """A widget that tints its sprite multiplies the picture by its colour:
    the picture turns light, and its white words and symbols dark, so that
    the tint gives the colour and the words stay legible."""
    out = picture.copy()
    px = out.load()
    for y in range(out.height):
        for x in range(out.width):
            r, g, b, a = px[x, y]
            if min(r, g, b) > 235:
                px[x, y] = (50, 50, 60, a)
            else:
                px[x, y] = lighter((r, g, b), 0.75) + (a,)
    return out


def pack(sizes, width):
    """Shelf packing: (x, y) for every (w, h) and the total height."""
    x = y = shelf = 0
    places = []
    for (w, h) in sizes:
        if x + w > width:
            x, y, shelf = 0, y + shelf + 2, 0
        places.append((x, y))
        x += w + 2
        shelf = max(shelf, h)
    return places, y + shelf


# Sprites that code names (not the data): atlas path -> [(name, width, height)].
CODE_SPRITES = {"UI/ItemList/Atlas/ItemList": [("Icon_Gold", 110, 110)],
                "Entities/P006/Atlas/P006": [("touch_icon_1", 110, 110), ("touch_icon_2", 110, 110)]}


def make_atlases(data, tables):
    items_by_icon = {}
    for row in tables["items"]:
        for field in ("icon", "iconDrag"):
            if row[field]:
                items_by_icon.setdefault(row[field], row)
    refs = sprite_refs(data)
    labelled = labelled_sprites(data)
    res = os.path.join(data, "resources")
    atlases = {}
    for path in data_files(res):
        if os.sep + "Atlas" + os.sep in path:
            atlases[os.path.relpath(path, res)[:-5]] = path
    for atlas_path, file in sorted(atlases.items()):
        doc = read_json(file)
        sprites = doc.get("sprites", [])
        names = {s["name"] for s in sprites}
        # A sprite a widget names but the atlas lacks joins it, at the widget's size.
        # Pictures turn light for their tint only where every widget naming them tints them.
        tinted = {name for (a, name, _, _, t) in refs if a == atlas_path and t} - \
            {name for (a, name, _, _, t) in refs if a == atlas_path and not t}
        wanted = refs + [(atlas_path, n, w, h, False) for (n, w, h) in CODE_SPRITES.get(atlas_path, [])]
        for (a, name, w, h, _) in wanted:
            if a == atlas_path and name not in names:
                sprites.append({"name": name, "width": int(w), "height": int(h)})
                names.add(name)
        sizes = [(max(1, s["width"]), max(1, s["height"])) for s in sprites]
        width = 2048
        places, height = pack(sizes, width)
        sheet = Image.new("RGBA", (width, max(1, height)), (0, 0, 0, 0))
        for s, (x, y) in zip(sprites, places):
            WORDS["on"] = s["name"] not in labelled
            picture = sprite_picture(s["name"], s["width"], s["height"], items_by_icon)
            WORDS["on"] = True
            if s["name"] in tinted:
                picture = for_tint(picture)
            sheet.paste(picture, (x, y))
            s["x"], s["y"] = x, y
        picture = atlas_path + "_picture"
        write_png(os.path.join(res, picture + ".png"), sheet)
        out = {"name": doc.get("name", os.path.basename(atlas_path)), "texture": picture, "sprites": []}
        for s in sprites:
            out["sprites"].append({k: s[k] for k in ("name", "x", "y", "width", "height")} |
                                  {k: v for k, v in s.items() if k.startswith(("border", "padding"))})
        write_json(file, out)


COMMON_ATLAS = "UI/Common/Atlas/Common"


def give_sprites_an_atlas(data):
    """A UISprite that names a sprite but no atlas would draw as a blank
    rectangle: it gets the common atlas, whose pictures this script makes.
    The line is added in place so that the file's layout stays as it is."""
    for path in data_files(data):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        changed = False
        i = 0
        while i < len(lines):
            # A sprite written on one line: {"type": "UISprite", "spriteName": ...}
            m = re.search(r'\{"type": "UISprite", (?=[^{}]*"spriteName": "[^"]+")(?![^{}]*"atlas")', lines[i])
            if m:
                lines[i] = lines[i][:m.end()] + '"atlas": "' + COMMON_ATLAS + '", ' + lines[i][m.end():]
                changed = True
                i += 1
                continue
            m = re.match(r'^(\s*)"spriteName": "([^"]+)"', lines[i])
            if not m:
                i += 1
                continue
            indent = m.group(1)
            start = i
            while start > 0 and not re.match(r"^" + indent[:-1] + r"\{?\s*$", lines[start - 1]) \
                    and lines[start - 1].startswith(indent):
                start -= 1
            end = i
            while end + 1 < len(lines) and lines[end + 1].startswith(indent):
                end += 1
            block = lines[start:end + 1]
            own = [l for l in block if re.match(r"^" + indent + r'"', l)]
            if any(l.startswith(indent + '"type": "UISprite"') for l in own) and \
                    not any(l.startswith(indent + '"atlas"') for l in own):
                lines.insert(i, indent + '"atlas": "' + COMMON_ATLAS + '",')
                changed = True
                i += 1
            i += 1
        if changed:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))


def ensure_common_atlas(data):
    path = os.path.join(data, "resources", COMMON_ATLAS + ".json")
    if not os.path.exists(path):
        write_json(path, {"name": "Common", "sprites": []})


# ---- Meshes -------------------------------------------------------------------

def r4(v):
    return round(v, 4) + 0.0


class MeshBuilder:
    """Flat shapes, each in one submesh and bound to one bone (or to a bone
    chosen per vertex). `plane` maps a 2D shape point and a depth to 3D."""

    def __init__(self, submeshes=1, plane=None):
        self.vertices, self.uv, self.bones = [], [], []
        self.subs = [[] for _ in range(submeshes)]
        self.plane = plane or (lambda u, v, depth: (u, v, depth))

    def poly(self, points, depth, bone=-1, sub=0):
        """A convex or star-shaped polygon, as a fan around its centre."""
        cu = sum(p[0] for p in points) / len(points)
        cv = sum(p[1] for p in points) / len(points)
        lo_u, hi_u = min(p[0] for p in points), max(p[0] for p in points)
        lo_v, hi_v = min(p[1] for p in points), max(p[1] for p in points)
        base = len(self.vertices)
        for (u, v) in [(cu, cv)] + list(points):
            self.vertices.append([r4(c) for c in self.plane(u, v, depth)])
            self.uv.append([r4((u - lo_u) / ((hi_u - lo_u) or 1)), r4((v - lo_v) / ((hi_v - lo_v) or 1))])
            self.bones.append(bone(u, v) if callable(bone) else bone)
        n = len(points)
        for i in range(n):
            self.subs[sub] += [base, base + 1 + i, base + 1 + (i + 1) % n]
        return self

    def rect(self, u0, v0, u1, v1, depth, bone=-1, sub=0):
        return self.poly([(u0, v0), (u1, v0), (u1, v1), (u0, v1)], depth, bone, sub)

    def ellipse(self, cu, cv, ru, rv, depth, bone=-1, sub=0, segments=18):
        pts = [(cu + ru * math.cos(2 * math.pi * i / segments), cv + rv * math.sin(2 * math.pi * i / segments))
               for i in range(segments)]
        return self.poly(pts, depth, bone, sub)

    def box(self, centre, size, bone=-1, sub=0):
        """A box in the model's own 3D space (seen from every side)."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        base = len(self.vertices)
        for (x, y, z) in corners:
            self.vertices.append([r4(x), r4(y), r4(z)])
            self.uv.append([0.5, 0.5])
            self.bones.append(bone(x, y) if callable(bone) else bone)
        for quad in ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)):
            a, b, c, d = (base + q for q in quad)
            self.subs[sub] += [a, b, c, a, c, d]
        return self

    def doc(self, bind_points=None):
        body = {"vertices": self.vertices, "uv": self.uv}
        if len(self.subs) == 1:
            body["triangles"] = self.subs[0]
        else:
            body["submeshes"] = self.subs
        if bind_points is not None:
            body["boneIndices"] = self.bones
            body["bindposes"] = [[r4(c) for c in p] for p in bind_points]
        return {"mesh": body}




# ---- Characters -----------------------------------------------------------------
#
# The models keep the structure their templates give them (bones, anchors,
# renderers and materials by name); this part places the bones and gives the
# renderers their shapes. Shapes of the princess and the prince face a camera
# looking along +z (depth below 0 is nearer); the horse is made of boxes.

CHAR = "Entities/Character"
MESH_DIR = CHAR + "/Mesh"

# Model-space places of the princess's bones and anchors.
PRINCESS_PLACES = {
    "Bip001": (0, 0, 0), "Bip001 Pelvis": (0, 0.95, 0), "Epos3": (0, 0.1, 0),
    "Bip001 Spine": (0, 1.2, 0), "Bip001 Head": (0, 1.72, 0), "location_hair": (0, 1.72, 0),
    "location_crown": (0, 1.93, 0), "Epos1": (0, 1.76, -0.05), "Epos2": (0.19, 1.66, -0.05),
    "Epos4": (0, 1.63, -0.05), "Epos6": (0, 1.72, -0.05), "Bip001 L Hand": (0.27, 0.92, 0),
    "Epos5_L": (0.27, 0.92, -0.05), "Bip001 R Hand": (-0.27, 0.92, 0), "Epos5_R": (-0.27, 0.92, -0.05),
    "Epos5": (0, 1.42, -0.05),
}
PRINCESS_BONES = ["Bip001", "Bip001 Pelvis", "Bip001 Spine", "Bip001 Head", "Bip001 L Hand", "Bip001 R Hand"]
PB = {n: i for i, n in enumerate(PRINCESS_BONES)}
SKIN = (242, 200, 175)


def bind_points(names, places):
    return [places[n] for n in names]


def princess_body():
    """Submeshes in the order of the body's materials: body, head, eyes,
    brow, eyelash, face paint, glove, shoes."""
    m = MeshBuilder(8)
    spine, pelvis, head = PB["Bip001 Spine"], PB["Bip001 Pelvis"], PB["Bip001 Head"]
    m.rect(-0.05, 1.42, 0.05, 1.56, 0, spine, 0)                     # neck
    m.poly([(-0.17, 1.0), (0.17, 1.0), (0.2, 1.45), (-0.2, 1.45)], 0, spine, 0)
    for s, hand in ((1, PB["Bip001 L Hand"]), (-1, PB["Bip001 R Hand"])):
        arm = lambda u, v, hand=hand: hand if v < 1.1 else spine
        m.poly([(s * 0.19, 1.43), (s * 0.25, 1.41), (s * 0.3, 0.97), (s * 0.24, 0.97)], 0.001, arm, 0)
        m.rect(s * 0.03, 0.12, s * 0.13, 1.02, 0.001, pelvis, 0)      # legs
    m.ellipse(0, 1.72, 0.19, 0.21, -0.01, head, 1)
    for s in (1, -1):
        m.ellipse(s * 0.07, 1.74, 0.035, 0.03, -0.02, head, 2)
        m.rect(s * 0.07 - 0.045, 1.79, s * 0.07 + 0.045, 1.81, -0.02, head, 3)
        m.rect(s * 0.07 - 0.04, 1.768, s * 0.07 + 0.04, 1.778, -0.025, head, 4)
        m.rect(s * 0.27 - 0.05, 0.86, s * 0.27 + 0.05, 0.97, -0.012, PB["Bip001 L Hand" if s > 0 else "Bip001 R Hand"], 6)
        m.rect(s * 0.08 - 0.075, 0.04, s * 0.08 + 0.075, 0.15, -0.012, pelvis, 7)
    m.ellipse(0.1, 1.65, 0.045, 0.03, -0.022, head, 5)
    return m.doc(bind_points(PRINCESS_BONES, PRINCESS_PLACES))


def princess_overlays():
    """The meshes of the princess's loose parts, by object name (model space)."""
    out = {}
    for s, side in ((1, "L"), (-1, "R")):
        out["eyeline_" + side] = MeshBuilder().rect(s * 0.07 - 0.04, 1.705, s * 0.07 + 0.04, 1.715, -0.03).doc()
        out["eyeshadow_" + side] = MeshBuilder().ellipse(s * 0.07, 1.76, 0.045, 0.018, -0.018).doc()
        out["blusher_" + side] = MeshBuilder().ellipse(s * 0.11, 1.645, 0.04, 0.025, -0.03).doc()
        out["bracelet_" + side] = MeshBuilder().rect(s * 0.27 - 0.055, 0.98, s * 0.27 + 0.055, 1.02, -0.03).doc()
    out["lipstick"] = MeshBuilder().ellipse(0, 1.615, 0.05, 0.018, -0.03).doc()
    ear = MeshBuilder()
    for s in (1, -1):
        ear.poly([(s * 0.2, 1.68), (s * 0.225, 1.64), (s * 0.2, 1.59), (s * 0.175, 1.64)], -0.03)
    out["eraringMesh"] = ear.doc()
    return out


PRINCESS_MATERIALS = {
    "princess_body": CHAR + "/Texture/princess_01_body_d", "princess_head": CHAR + "/Texture/princess_01_head_d",
    "princess_eyes": None, "princess_brow": None, "princess_eyelash": None, "princess_facepaint": CHAR + "/Texture/Clean",
    "princess_glove": CHAR + "/Texture/princess_01_body_d", "princess_shoes": None,
}
PRINCESS_COLOURS = {"princess_eyes": (60, 90, 160), "princess_brow": (120, 80, 50), "princess_eyelash": (40, 30, 30),
                    "princess_shoes": (230, 120, 160)}
OVERLAY = "Unlit/Transparent"


def children_named(node, name):
    return [c for c in node.get("children", []) if c.get("name") == name]


def component(node, type_name):
    for c in node.get("components", []):
        if c.get("type") == type_name:
            return c
    return None


def set_mesh_filter(node, mesh_path):
    comps = node.setdefault("components", [])
    mf = component(node, "MeshFilter")
    if mf is None:
        comps.insert(0, {"type": "MeshFilter"})
        mf = comps[0]
    mf["mesh"] = mesh_path


def place_bones(node, places, parent_at=(0, 0, 0)):
    """Gives every named bone and anchor its local position from the model-space places."""
    at = places.get(node.get("name"))
    if at is not None:
        local = [r4(a - b) for a, b in zip(at, parent_at)]
        if any(local):
            node["position"] = local
        else:
            node.pop("position", None)
    else:
        at = parent_at
    for c in node.get("children", []):
        place_bones(c, places, at)


def bone_paths(root, names):
    """{"ref": path} of every bone in `names`, found anywhere below the root."""
    found = {}

    def visit(node, path):
        if node.get("name") in names and node.get("name") not in found:
            found[node["name"]] = path
        for c in node.get("children", []):
            visit(c, path + "/" + c["name"])

    visit(root, root["name"])
    return [{"ref": found[n]} for n in names]


def skin(res, root, renderer_name, mesh_name, mesh, bones):
    """Writes the mesh and binds the named skinned renderers of the model to it and its bones."""
    write_json(os.path.join(res, MESH_DIR, mesh_name + ".json"), mesh)
    renderers = []
    for node in children_named(root, renderer_name):
        r = component(node, "SkinnedMeshRenderer")
        r["mesh"] = MESH_DIR + "/" + mesh_name
        r["bones"] = bone_paths(root, bones)
        renderers.append(r)
    return renderers


def make_princess(res):
    path = os.path.join(res, CHAR, "Prefab", "princess_01.json")
    doc = read_json(path)
    root = doc["object"]
    place_bones(root, PRINCESS_PLACES)
    for r in skin(res, root, "princess_01", "princess_body", princess_body(), PRINCESS_BONES):
        for mat in r["materials"]:
            name = mat.get("name")
            if name in PRINCESS_MATERIALS and PRINCESS_MATERIALS[name]:
                mat["textures"] = {"_MainTex": PRINCESS_MATERIALS[name]}
            if name in PRINCESS_COLOURS:
                mat["shader"] = "Unlit/Color"
                mat["color"] = to_float(PRINCESS_COLOURS[name])
            if name == "princess_facepaint":
                mat["shader"] = OVERLAY
    for name, mesh in princess_overlays().items():
        write_json(os.path.join(res, MESH_DIR, name + ".json"), mesh)
        for node in children_named(root, name):
            set_mesh_filter(node, MESH_DIR + "/" + name)
            r = component(node, "MeshRenderer")
            if r and not name.startswith(("bracelet", "eraring")):
                for mat in r.get("materials", []):
                    mat["shader"] = OVERLAY
                    mat["textures"] = {"_MainTex": CHAR + "/Texture/Clean"}
            if r and name in MAKEUP_PAINT_MESHES:
                make_paint_surface(node, r)
    write_png(os.path.join(res, MAKEUP_BASE + ".png"), Image.new("RGBA", (MAKEUP_SIZE, MAKEUP_SIZE), (255, 255, 255, 0)))
    # The paint surfaces' clearing source and their default soft round brush.
    write_png(os.path.join(res, "Textures", "none_texture.png"), Image.new("RGBA", (4, 4), (255, 255, 255, 255)))
    write_png(os.path.join(res, "Effect", "Texture", "Brush.png"), soft_brush(32))
    write_json(path, doc)


# The makeup meshes painted with strokes: each a paint surface over its own
# material, which combines the base picture, the target picture and the strokes.
MAKEUP_PAINT_MESHES = ("eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L", "blusher_R", "blusher_L", "lipstick")
MAKEUP_BASE = CHAR + "/Texture/makeup_clean"
MAKEUP_SIZE = 64


def soft_brush(size):
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2.0)
            image.putpixel((x, y), (255, 255, 255, int(round(255 * max(0.0, 1.0 - d * d)))))
    return image


def make_paint_surface(node, renderer):
    for mat in renderer.get("materials", []):
        mat["shader"] = "Custom/CanvasCleanEffect"
        mat["textures"] = {"_MainTex": MAKEUP_BASE, "_TargetTex": MAKEUP_BASE, "_DrawTex": MAKEUP_BASE}
    comps = node.setdefault("components", [])
    if not component(node, "MeshCollider"):
        comps.append({"type": "MeshCollider"})
    if not component(node, "RVCanvas"):
        comps.append({"type": "RVCanvas", "TextureWith": MAKEUP_SIZE, "TextureHeigth": MAKEUP_SIZE, "FillTileSpace": 8})


def skinned_item(name, mesh_path, bones, colour, shader="Unlit/Color"):
    """An item template that Skin2Skeleton moves onto the wearer's bones: a
    skinned renderer bound to stand-ins of the bones, named as the wearer's."""
    return {"object": {"name": name, "children": [
        {"name": name, "components": [{
            "type": "SkinnedMeshRenderer", "mesh": mesh_path,
            "bones": [{"ref": name + "/" + b} for b in bones],
            "materials": [{"shader": shader, "color": to_float(colour)}]}]}]
        + [{"name": b} for b in bones]}}


def shape_item(name, parts, extra_components=None):
    """An item template of flat shapes placed under an anchor: (child name, mesh path, colour)."""
    obj = {"name": name, "children": [
        {"name": child, "components": [{"type": "MeshFilter", "mesh": mesh},
                                       {"type": "MeshRenderer", "materials": [
                                           {"shader": "Unlit/Color", "color": to_float(colour)}]}]}
        for (child, mesh, colour) in parts]}
    if extra_components:
        obj["components"] = extra_components
    return {"object": obj}


def number(key):
    m = re.search(r"(\d+)$", key)
    return int(m.group(1)) if m else 0


def dress_mesh(n):
    """Gowns of three lengths and two cuts, so that dresses differ in shape as well as colour."""
    hem = (0.2, 0.45, 0.65)[n % 3]
    wide = (0.42, 0.32)[(n // 3) % 2]
    spine, pelvis = 0, 1
    m = MeshBuilder()
    bone = lambda u, v: spine if v > 1.1 else pelvis
    m.poly([(-0.2, 1.46), (0.2, 1.46), (0.16, 1.0), (wide, hem), (-wide, hem), (-0.16, 1.0)], -0.04, bone)
    for s in (1, -1):
        m.poly([(s * 0.19, 1.46), (s * 0.27, 1.42), (s * 0.28, 1.3), (s * 0.2, 1.3)], -0.041, spine)
    return m.doc(bind_points(["Bip001 Spine", "Bip001 Pelvis"], PRINCESS_PLACES))


def necklace_mesh(n):
    m = MeshBuilder()
    pts = [(0.11 * math.cos(a), 1.47 - 0.09 * math.sin(a)) for a in [math.pi * i / 8 for i in range(9)]]
    inner = [(x * 0.8, 1.47 - (1.47 - y) * 0.75) for (x, y) in reversed(pts)]
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        c, d = inner[len(pts) - 2 - i], inner[len(pts) - 1 - i]
        m.poly([a, b, c, d], -0.05, 0)
    if n % 2:
        m.poly([(0, 1.41), (0.035, 1.36), (0, 1.31), (-0.035, 1.36)], -0.051, 0)
    else:
        m.ellipse(0, 1.36, 0.035, 0.035, -0.051, 0)
    return m.doc(bind_points(["Bip001 Spine"], PRINCESS_PLACES))


def hair_meshes(n):
    """Head-space shapes: a cap over the head and hair behind it, long or short."""
    long_hair = n % 2 == 1
    cap = MeshBuilder().poly([(0.22 * math.cos(a), 0.09 + 0.17 * math.sin(a))
                              for a in [math.pi * i / 12 for i in range(13)]], -0.035)
    back = MeshBuilder().rect(-0.24, -0.6 if long_hair else -0.15, 0.24, 0.1, 0.02)
    if n % 3 == 0:
        back.ellipse(0, 0.26, 0.1, 0.08, 0.02)  # a bun
    return cap.doc(), back.doc()


def crown_mesh(n):
    points = 3 + n % 3
    top = []
    for i in range(points * 2 + 1):
        u = -0.11 + 0.22 * i / (points * 2)
        top.append((u, 0.1 if i % 2 == 0 else 0.04))
    m = MeshBuilder().poly([(-0.11, 0.0), (0.11, 0.0)] + list(reversed(top)), -0.05)
    return m.doc()
    

# The horse's bones stand where the race's collider layout expects them.
LEG_X, LEG_Z = 0.2, 0.6
HORSE_PLACES = {
    "Bip001": (0, 1.0, 0), "Bip001 Spine1": (0, 1.6, 0), "Horsebodyeffectpos": (0, 1.6, 0),
    "Bip001 Head": (0, 2.7, 1.2), "Horsehead": (0, 2.7, 1.2), "Horseheadeffectpos": (0, 2.9, 1.4),
    "Horsemaneeffectpos": (0, 2.5, 0.9), "Bip001 Tail": (0, 1.8, -1.2), "Horsetail": (0, 1.8, -1.2),
    "Horsetaileffectpos": (0, 1.5, -1.3),
    "Horseleg_L01": (-LEG_X, 0.4, LEG_Z), "Horseleg_R01": (LEG_X, 0.4, LEG_Z),
    "Horseleg_L02": (-LEG_X, 0.4, -LEG_Z), "Horseleg_R02": (LEG_X, 0.4, -LEG_Z),
}
HORSE_BONES = ["Bip001", "Bip001 Spine1", "Bip001 Head", "Bip001 Tail",
               "Horseleg_L01", "Horseleg_R01", "Horseleg_L02", "Horseleg_R02"]
HB = {n: i for i, n in enumerate(HORSE_BONES)}
LEGS = [("Horseleg_L01", -1, 1), ("Horseleg_R01", 1, 1), ("Horseleg_L02", -1, -1), ("Horseleg_R02", 1, -1)]


def horse_body():
    """Submeshes in the order of the horse's materials: shadow, body, eyes."""
    m = MeshBuilder(3)
    spine, head = HB["Bip001 Spine1"], HB["Bip001 Head"]
    m.box((0, 0.01, 0), (0.9, 0.01, 2.3), HB["Bip001"], 0)
    flank_box(m, (0, 1.6, 0), (0.7, 0.7, 1.8), spine, 1)
    m.box((0, 2.2, 0.85), (0.4, 0.9, 0.42), lambda x, y: head if y > 2.3 else spine, 1)
    m.box((0, 2.75, 1.35), (0.36, 0.4, 0.75), head, 1)
    for s in (1, -1):
        m.box((s * 0.1, 3.0, 1.12), (0.08, 0.16, 0.08), head, 1)
        m.box((s * 0.185, 2.82, 1.5), (0.02, 0.08, 0.08), head, 2)
    for (name, sx, sz) in LEGS:
        leg = HB[name]
        m.box((sx * LEG_X, 0.62, sz * LEG_Z), (0.18, 1.25, 0.18), lambda x, y, leg=leg: spine if y > 1.0 else leg, 1)
    return m.doc(bind_points(HORSE_BONES, HORSE_PLACES))


def tattoo_mesh(front):
    z = 0.5 if front else -0.5
    return MeshBuilder().box((0, 1.65, z), (0.72, 0.3, 0.35), HB["Bip001 Spine1"]).doc(
        bind_points(HORSE_BONES, HORSE_PLACES))


HORSE_MATERIALS = {"horse_shadow": ((90, 70, 80), None), "horse_body": ((255, 255, 255), CHAR + "/Texture/Horse_d_01"),
                   "horse_eyes": ((40, 30, 40), None)}


HORSE_FLAT_PARTS = {"Body", "Neck", "Head", "ManeShape", "TailShape", "LegFront", "LegBack"}


def make_horse(res):
    path = os.path.join(res, CHAR, "Prefab", "horse.json")
    doc = read_json(path)
    root = doc["object"]
    # The skinned body replaces the flat part shapes a model may still carry.
    root["children"] = [c for c in root.get("children", []) if c.get("name") not in HORSE_FLAT_PARTS]
    place_bones(root, HORSE_PLACES)
    for r in skin(res, root, "Horse", "horse_body", horse_body(), HORSE_BONES):
        for mat in r["materials"]:
            colour, texture = HORSE_MATERIALS.get(mat.get("name"), ((255, 255, 255), None))
            mat["color"] = to_float(colour)
            if texture:
                mat["textures"] = {"_MainTex": texture}
            else:
                mat["shader"] = "Unlit/Color"
    for name, front in (("horsetattoo_back", False), ("horsetattoo_front", True)):
        for r in skin(res, root, name, name, tattoo_mesh(front), HORSE_BONES):
            for mat in r["materials"]:
                mat["shader"] = OVERLAY
                mat["textures"] = {"_MainTex": CHAR + "/Texture/Clean"}
    write_json(path, doc)


def horse_item_mesh(kind, n):
    m = MeshBuilder()
    spine, head = HB["Bip001 Spine1"], HB["Bip001 Head"]
    if kind == "coat":
        m.box((0, 1.82, 0.05), (0.76, 0.36 + 0.04 * (n % 3), 0.8), spine)
        m.box((0, 2.02, 0.3), (0.2, 0.12, 0.12), spine)
    elif kind == "mane":
        m.box((0, 2.45, 0.72), (0.16, 0.75, 0.3 + 0.04 * (n % 3)), lambda x, y: head if y > 2.3 else spine)
        m.box((0, 2.98, 1.3), (0.2, 0.1, 0.2), head)
    elif kind == "leg":
        h = 0.25 + 0.05 * (n % 3)
        for (name, sx, sz) in LEGS:
            m.box((sx * LEG_X, 0.1 + h / 2, sz * LEG_Z), (0.22, h, 0.22), HB[name])
    return m.doc(bind_points(HORSE_BONES, HORSE_PLACES))


def horse_anchor_mesh(kind, n):
    """Shapes in the space of the Horsehead or Horsetail anchor."""
    m = MeshBuilder()
    if kind == "head":
        m.box((0, 0.05, 0.15), (0.4, 0.08, 0.12))
        m.box((0, 0.32 + 0.04 * (n % 3), 0.0), (0.1, 0.3, 0.1))
    else:
        m.box((0, -0.45 - 0.05 * (n % 3), -0.12), (0.16, 0.9 + 0.1 * (n % 3), 0.22))
    return m.doc()


# ---- The prince ---------------------------------------------------------------------

PRINCE_PLACES = {"Bip001": (0, 0, 0), "Bip001 Spine": (0, 1.25, 0), "Bip001 Head": (0, 1.82, 0)}
PRINCE_BONES = ["Bip001", "Bip001 Spine", "Bip001 Head"]


def prince_parts():
    """(object name, mesh, colour) of every part of the prince, in model space."""
    spine, head = 1, 2
    body = MeshBuilder()
    body.ellipse(0, 1.82, 0.19, 0.21, -0.01, head)
    for s in (1, -1):
        body.ellipse(s * 0.07, 1.84, 0.03, 0.03, -0.02, head)
        body.rect(s * 0.3 - 0.05, 0.9, s * 0.3 + 0.05, 1.0, -0.01, spine)  # hands
    shirt = MeshBuilder().rect(-0.2, 0.95, 0.2, 1.56, -0.005)
    neck = MeshBuilder().rect(-0.05, 1.52, 0.05, 1.64, 0)
    hair = MeshBuilder().poly([(0.21 * math.cos(a), 1.9 + 0.16 * math.sin(a))
                               for a in [math.pi * i / 12 for i in range(13)]], -0.03, head)
    coat = MeshBuilder()
    for s in (1, -1):  # an open jacket: the shirt shows between its halves
        coat.poly([(s * 0.07, 1.58), (s * 0.22, 1.58), (s * 0.25, 0.95), (s * 0.07, 0.95)], -0.02, spine)
        coat.poly([(s * 0.22, 1.58), (s * 0.32, 1.52), (s * 0.35, 1.0), (s * 0.25, 1.0)], -0.02, spine)
    pants = MeshBuilder()
    for s in (1, -1):
        pants.rect(s * 0.03, 0.12, s * 0.18, 0.98, -0.015, spine)
    shoes = MeshBuilder()
    for s in (1, -1):
        shoes.rect(s * 0.1 - 0.09, 0.02, s * 0.1 + 0.09, 0.13, -0.02, spine)
    poses = bind_points(PRINCE_BONES, PRINCE_PLACES)
    return [("prince", body.doc(poses), SKIN), ("shirt", shirt.doc(), (245, 245, 250)),
            ("neck", neck.doc(), SKIN), ("hair_01", hair.doc(poses), (110, 70, 40)),
            ("coat_01", coat.doc(poses), (60, 80, 160)), ("pants_01", pants.doc(poses), (240, 235, 220)),
            ("shoes_01", shoes.doc(poses), (80, 50, 40))]


def make_prince(res):
    path = os.path.join(res, CHAR, "Prefab", "princess_02.json")
    doc = read_json(path)
    root = doc["object"]
    place_bones(root, PRINCE_PLACES)
    for name, mesh, colour in prince_parts():
        mesh_name = "prince_" + name if not name.startswith("prince") else name
        nodes = children_named(root, name)
        if nodes and component(nodes[0], "SkinnedMeshRenderer"):
            renderers = skin(res, root, name, mesh_name, mesh, PRINCE_BONES)
        else:
            write_json(os.path.join(res, MESH_DIR, mesh_name + ".json"), mesh)
            renderers = []
            for node in children_named(root, name):
                set_mesh_filter(node, MESH_DIR + "/" + mesh_name)
                renderers.append(component(node, "MeshRenderer"))
        for r in renderers:
            for mat in r.get("materials", []):
                if name == "prince":  # the skin slot swaps this picture
                    mat["textures"] = {"_MainTex": CHAR + "/Texture/prince_01_d_01"}
                else:
                    mat["shader"] = "Unlit/Color"
                    mat["color"] = to_float(colour)
    write_json(path, doc)


# ---- Item assets from the tables --------------------------------------------------

def solid_png(path, rgb, alpha=255):
    write_png(path, Image.new("RGBA", (4, 4), tuple(rgb) + (alpha,)))


def material_doc(colour, shader="Unlit/Color"):
    return {"material": {"shader": shader, "color": to_float(colour)}}


def make_items(res, tables):
    """One material, picture or template for every name a dress-up row refers to."""
    made = set()
    rows = tables["dressup"] + [{"key": r["dressKey"] or r["resName"], "resName": r["resName"]}
                                for r in tables["defaults"]]
    for row in rows:
        key = row["key"]
        colour = item_colour(key)
        n = number(key)
        names = [p.strip() for p in row["resName"].split(",")]
        if row.get("type") == "Makeup":
            # A makeup preset names its parts by short names: the eyes a material, the rest pictures.
            names = [(CHAR + ("/Materials/" if i == 1 else "/Texture/") + n) if n else n for i, n in enumerate(names)]
        for i, name in enumerate(names):
            if not name or name in made:
                continue
            made.add(name)
            # A row of several names (two bracelets, eleven makeup parts) gives
            # each its own shade, so that every part shows.
            shade = colour if i == 0 else name_colour(name)
            base = os.path.basename(name)
            if re.match(CHAR + r"/Materials/(brow|eyelash)_", name):
                # Makeup paints these through their picture, so they draw one.
                picture = CHAR + "/Texture/" + base + "_d"
                solid_png(os.path.join(res, picture + ".png"), darker(shade, 0.45))
                made.add(picture)
                write_json(os.path.join(res, name + ".json"),
                           {"material": {"shader": "Unlit/Texture", "textures": {"_MainTex": picture}}})
            elif name.startswith(CHAR + "/Materials/glove_00"):
                write_json(os.path.join(res, name + ".json"), material_doc(SKIN))  # bare hands
            elif name.startswith(CHAR + "/Materials/"):
                write_json(os.path.join(res, name + ".json"), material_doc(shade))
            elif name.startswith(CHAR + "/Texture/"):
                if base.lower() == "clean":
                    solid_png(os.path.join(res, name + ".png"), (255, 255, 255), 0)
                elif base.startswith("princess_") or base.startswith("prince_"):
                    # Skin tones: a skin colour touched by the item's own.
                    tone = tuple(int(a * 0.85 + b * 0.15) for a, b in zip(SKIN, shade))
                    solid_png(os.path.join(res, name + ".png"), tone)
                elif base.startswith(("brow", "eyelash")):
                    solid_png(os.path.join(res, name + ".png"), darker(shade, 0.45))
                else:
                    solid_png(os.path.join(res, name + ".png"), shade)
            elif name.startswith("Entities/DressUp/Prefab/"):
                write_dressup_template(res, name, base, colour, n)
            elif re.match(r"^(dress|necklace)_\d+$", name):
                write_character_item(res, name, colour)
    # The eraser picture every painted slot goes back to.
    solid_png(os.path.join(res, CHAR, "Texture", "Clean.png"), (255, 255, 255), 0)
    # Pictures the roles name in code, in the colour of the item they stand for.
    for picture, key in CODE_PICTURES.items():
        solid_png(os.path.join(res, picture + ".png"), item_colour(key))


CODE_PICTURES = {CHAR + "/Texture/shoes_01_d": "Shoes_01"}


def write_character_item(res, name, colour):
    n = number(name)
    mesh_path = MESH_DIR + "/" + name
    if name.startswith("dress"):
        mesh, bones = dress_mesh(n), ["Bip001 Spine", "Bip001 Pelvis"]
    else:
        mesh, bones = necklace_mesh(n), ["Bip001 Spine"]
    write_json(os.path.join(res, mesh_path + ".json"), mesh)
    write_json(os.path.join(res, CHAR, "Prefab", name + ".json"), skinned_item(name, mesh_path, bones, colour))


def write_dressup_template(res, path, base, colour, n):
    file = os.path.join(res, path + ".json")
    low = base.lower()
    mesh_dir = "Entities/DressUp/Mesh/"
    if low.startswith("hair"):
        cap, back = hair_meshes(n)
        write_json(os.path.join(res, mesh_dir + base + "_cap.json"), cap)
        write_json(os.path.join(res, mesh_dir + base + "_back.json"), back)
        # The hair keeps the spring bones the role switches on after a change.
        doc = shape_item(base, [("cap", mesh_dir + base + "_cap", colour),
                                ("back", mesh_dir + base + "_back", darker(colour, 0.85))],
                         [{"type": "SpringSkeleton", "mSpringBones": [{"Radius": 0.1}]}])
    elif low.startswith("crown"):
        write_json(os.path.join(res, mesh_dir + base + ".json"), crown_mesh(n))
        doc = shape_item(base, [("crown", mesh_dir + base, colour)])
    elif low.startswith(("horsehead", "horsetail")):
        kind = "head" if low.startswith("horsehead") else "tail"
        write_json(os.path.join(res, mesh_dir + base + ".json"), horse_anchor_mesh(kind, n))
        doc = shape_item(base, [(base, mesh_dir + base, colour)])
    elif low.startswith(("horsecoat", "horsemane", "horseleg")):
        kind = {"horsecoat": "coat", "horsemane": "mane", "horseleg": "leg"}[re.sub(r"_\d+$", "", low)]
        write_json(os.path.join(res, mesh_dir + base + ".json"), horse_item_mesh(kind, n))
        doc = skinned_item(base, mesh_dir + base, HORSE_BONES, colour)
    else:
        print("gen_standins: no stand-in shape for " + path, file=sys.stderr)
        return
    write_json(file, doc)


# ---- Race objects ---------------------------------------------------------------------

RACE = "Entities/RaceScene/Prefab"
RACE_MESH = "Entities/RaceScene/Mesh/"
RACE_COLOURS = {"Coin": (250, 200, 40), "Power": (240, 80, 160), "MagnetProp": (200, 40, 40),
                "QuickProp": (80, 200, 240), "ShieldProp": (90, 120, 230), "DevilProp": (120, 40, 140),
                "HighObstacle": (170, 90, 50), "JumpObstacle": (200, 130, 60), "SurfaceObstacle": (90, 160, 90)}


def collider_box(node):
    c = component(node, "BoxCollider")
    if c is None:
        return (0, 0.5, 0), (1, 1, 1)
    return tuple(c.get("center", (0, 0, 0))), tuple(c.get("size", (1, 1, 1)))


def set_shape_child(root, name, mesh_path, colour):
    kids = [c for c in root.get("children", []) if c.get("name") != name]
    kids.insert(0, {"name": name, "components": [
        {"type": "MeshFilter", "mesh": mesh_path},
        {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": to_float(colour)}]}]})
    root["children"] = kids


def race_object_mesh(kind, centre, size, variant):
    cx, cy, cz = centre
    sx, sy, sz = size
    m = MeshBuilder()
    if kind == "Coin":
        m.box((cx, cy, cz), (sx * 0.7, sy * 0.7, 0.12))
    elif kind.endswith("Prop") or kind == "Power":
        m.box((cx, cy, cz), (sx * 0.7, sy * 0.7, sz * 0.7))
        m.box((cx, cy + sy * 0.45, cz), (sx * 0.3, sy * 0.2, sz * 0.3))
    elif kind == "HighObstacle":  # a gate to duck under: two posts and a bar
        m.box((cx - sx * 0.45, cy, cz), (0.25, sy, 0.25))
        m.box((cx + sx * 0.45, cy, cz), (0.25, sy, 0.25))
        m.box((cx, cy + sy * 0.3, cz), (sx, sy * 0.3, sz * 0.5))
    elif kind == "JumpObstacle":  # a fence to jump
        m.box((cx, cy, cz), (sx, sy * (0.8 + 0.1 * variant), sz * 0.4))
    else:  # a patch on the road
        m.box((cx, 0.03, cz), (sx, 0.05, sz))
    return m.doc()


def make_race(res):
    objects = os.path.join(res, RACE, "Objects")
    for folder, _, files in os.walk(objects):
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(folder, f)
            doc = read_json(path)
            root = doc["object"]
            kind = re.sub(r"_\d+$", "", root["name"])
            if kind not in RACE_COLOURS:
                print("gen_standins: no race colour for " + root["name"], file=sys.stderr)
                continue
            rel = os.path.relpath(path, objects)[:-5].replace(os.sep, "_")
            centre, size = collider_box(root)
            write_json(os.path.join(res, RACE_MESH + rel + ".json"),
                       race_object_mesh(kind, centre, size, number(root["name"])))
            set_shape_child(root, "Shape", RACE_MESH + rel, RACE_COLOURS[kind])
            write_json(path, doc)
    roads = os.path.join(res, RACE, "RoadSegment")
    for f in sorted(os.listdir(roads)):
        if not f.endswith(".json"):
            continue
        n = number(f[:-5])
        spline = os.path.join(res, RACE, "PathSegment", "PathSegment_%d.json" % n)
        length = 160.0
        if os.path.exists(spline):
            pts = component(read_json(spline)["object"], "SplinePath")["Points"]
            length = float(pts[-1][2] - pts[0][2]) or length
        m = MeshBuilder()
        m.box((0, -0.05, length / 2), (11.5, 0.1, length))
        write_json(os.path.join(res, RACE_MESH + "road_%d.json" % n), m.doc())
        lines = MeshBuilder()
        for x in (-1.85, 1.85):
            lines.box((x, 0.005, length / 2), (0.12, 0.02, length))
        write_json(os.path.join(res, RACE_MESH + "lanes_%d.json" % n), lines.doc())
        path = os.path.join(roads, f)
        doc = read_json(path)
        root = doc["object"]
        set_shape_child(root, "Lanes", RACE_MESH + "lanes_%d" % n, (250, 250, 240))
        set_shape_child(root, "Road", RACE_MESH + "road_%d" % n, (200, 170, 140) if n % 2 else (185, 155, 125))
        write_json(path, doc)


# ---- Feeding foods -------------------------------------------------------------------
# Each food is a template whose direct children are its pieces, eaten one by
# one; a piece is a flat shape facing the camera (-z), in the food's colours.
# The timing table gives the time each piece vanishes (the last entry ends
# the meal); the lemon's and the pop's tables drive their own sequences.

FOOD = "Entities/P004/Prefab"
FOOD_MESH = "Entities/P004/Mesh/"
FOODS = {
    "Apple": {"times": [0.4, 0.9, 1.4, 2.0], "colours": [(220, 40, 40)] * 3 + [(200, 30, 40)]},
    "Grass": {"times": [0.3, 0.6, 0.9, 1.2, 1.6], "colours": [(70, 170, 60), (90, 190, 70)] * 2 + [(60, 150, 50)]},
    "Grape": {"times": [0.3, 0.6, 0.9, 1.2, 1.5, 1.9], "colours": [(120, 50, 150), (140, 70, 170)] * 3},
    "Cake": {"times": [0.6, 1.4, 2.2, 3.0], "colours": [(230, 40, 70), (250, 235, 240), (245, 190, 210), (200, 150, 100)]},
    "Lemon": {"times": [0.5, 1.2], "colours": [(250, 220, 40)], "pieces": ["Lemon"]},
    "Pop": {"times": [0.5, 1.0, 1.0], "colours": [(120, 200, 240)], "pieces": ["Pop_piece_1"]},
}


def food_piece_mesh(kind, i, count):
    m = MeshBuilder()
    if kind == "Apple":  # quarters of a round apple, the stem on the last
        a0, a1 = math.pi / 2 + i * math.pi / 2, math.pi / 2 + (i + 1) * math.pi / 2
        pts = [(0.0, 0.25)] + [(0.24 * math.cos(a0 + (a1 - a0) * k / 6), 0.25 + 0.24 * math.sin(a0 + (a1 - a0) * k / 6))
                               for k in range(7)]
        m.poly(pts, 0.0)
        if i == count - 1:
            m.rect(-0.02, 0.47, 0.02, 0.56, -0.001)
    elif kind == "Grass":  # a tuft of blades
        x = -0.2 + 0.1 * i
        m.poly([(x - 0.04, 0.0), (x + 0.04, 0.0), (x + 0.015 * (i - 2), 0.35 + 0.05 * (i % 2))], 0.0)
    elif kind == "Grape":  # a bunch, the lowest grape last
        rows = [(-0.1, 0.42), (0.0, 0.44), (0.1, 0.42), (-0.05, 0.32), (0.05, 0.32), (0.0, 0.22)]
        cx, cy = rows[i]
        m.ellipse(cx, cy, 0.06, 0.06, 0.0)
    elif kind == "Cake":  # the cherry, then the layers from the top
        if i == 0:
            m.ellipse(0.0, 0.5, 0.05, 0.05, -0.002)
        else:
            y0 = 0.3 - (i - 1) * 0.13
            m.rect(-0.25 + 0.02 * (3 - i), y0, 0.25 - 0.02 * (3 - i), y0 + 0.13, -0.001 * (3 - i))
    elif kind == "Lemon":
        m.ellipse(0.0, 0.0, 0.18, 0.12, 0.0)
        m.ellipse(0.19, 0.0, 0.03, 0.02, -0.001)
    else:  # a pop: an ice on a stick
        m.rect(-0.02, 0.0, 0.02, 0.15, 0.0)
        m.rect(-0.08, 0.15, 0.08, 0.45, -0.001)
    return m.doc()


def make_foods(res):
    for kind, spec in FOODS.items():
        names = spec.get("pieces") or ["%s_piece_%d" % (kind, i + 1) for i in range(len(spec["times"]))]
        pieces = []
        for i, name in enumerate(names):
            mesh = FOOD_MESH + "%s_%d" % (kind.lower(), i + 1)
            write_json(os.path.join(res, mesh + ".json"), food_piece_mesh(kind, i, len(names)))
            colour = spec["colours"][i % len(spec["colours"])]
            pieces.append({"name": name, "components": [
                {"type": "MeshFilter", "mesh": mesh},
                {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": to_float(colour)}],
                 "sortingOrder": 3}]})
        write_json(os.path.join(res, FOOD, kind + ".json"), {"object": {
            "name": kind + "_01",
            "components": [{"type": "FoodControllor", "disappearOrMoveDuration": spec["times"]}],
            "children": pieces}})


# ---- The bath scene --------------------------------------------------------------------
#
# The bath horse wears the dust layer and later the wet look over its skin
# ("Custom/SkinWater"); its torso carries texture coordinates that put the near
# (left) flank on the left half of those pictures and the far flank on the
# right half, so that brushing one flank clears only that flank. The tools,
# trays and foam blobs are drawn here too.

BATH_TEX = CHAR + "/Texture"
BATH_DUST = (150, 118, 80)
BATH_WATER = (120, 190, 240)
BATH_SIZE = 128


def flank_box(m, centre, size, bone, sub):
    """A box with a face of its own on each side: the -x flank maps to u 0..0.5,
    the +x flank to u 0.5..1 (z along u, y along v); the other faces to the seam."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

    def face(corners, uvs):
        base = len(m.vertices)
        for (x, y, z), uv in zip(corners, uvs):
            m.vertices.append([r4(x), r4(y), r4(z)])
            m.uv.append([r4(uv[0]), r4(uv[1])])
            m.bones.append(bone)
        m.subs[sub] += [base, base + 1, base + 2, base, base + 2, base + 3]

    for sx in (-1, 1):
        x = cx + sx * hx
        u0, u1 = (0.02, 0.48) if sx < 0 else (0.52, 0.98)
        zs = (cz - hz, cz + hz) if sx < 0 else (cz + hz, cz - hz)
        corners = [(x, cy - hy, zs[0]), (x, cy - hy, zs[1]), (x, cy + hy, zs[1]), (x, cy + hy, zs[0])]
        if sx > 0:
            corners = [corners[0], corners[3], corners[2], corners[1]]
            uvs = [(u1, 0.02), (u1, 0.98), (u0, 0.98), (u0, 0.02)]
        else:
            uvs = [(u0, 0.02), (u1, 0.02), (u1, 0.98), (u0, 0.98)]
        face(corners, uvs)
    seam = [(0.5, 0.5)] * 4
    for sy in (-1, 1):
        y = cy + sy * hy
        c = [(cx - hx, y, cz - hz), (cx + hx, y, cz - hz), (cx + hx, y, cz + hz), (cx - hx, y, cz + hz)]
        face(c if sy > 0 else c[::-1], seam)
    for sz in (-1, 1):
        z = cz + sz * hz
        c = [(cx - hx, cy - hy, z), (cx - hx, cy + hy, z), (cx + hx, cy + hy, z), (cx + hx, cy - hy, z)]
        face(c if sz < 0 else c[::-1], seam)
    return m


def bath_noise(seed):
    """A repeatable field of values in [0, 1) on the bath pictures' grid."""
    state = seed & 0xffffffff
    out = []
    for _ in range(BATH_SIZE * BATH_SIZE):
        state = (state * 1664525 + 1013904223) & 0xffffffff
        out.append(state / 2 ** 32)
    return out


def bath_dust_picture():
    """Dust: brown, opaque, speckled; the brush takes its alpha away."""
    im = Image.new("RGBA", (BATH_SIZE, BATH_SIZE))
    px = im.load()
    noise = bath_noise(3)
    for y in range(BATH_SIZE):
        for x in range(BATH_SIZE):
            n = noise[y * BATH_SIZE + x]
            f = 0.8 + 0.35 * n
            px[x, y] = tuple(min(255, int(c * f)) for c in BATH_DUST) + (255,)
    d = ImageDraw.Draw(im)
    for k in range(40):
        cx, cy = int(noise[k * 7] * BATH_SIZE), int(noise[k * 11 + 3] * BATH_SIZE)
        r = 2 + int(noise[k * 13 + 5] * 5)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=darker(BATH_DUST, 0.7) + (255,))
    return im


def bath_water_picture():
    """The wet look: a blue sheen with light streaks and drops."""
    im = Image.new("RGBA", (BATH_SIZE, BATH_SIZE), BATH_WATER + (200,))
    d = ImageDraw.Draw(im)
    noise = bath_noise(7)
    for k in range(30):
        x = int(noise[k * 5] * BATH_SIZE)
        d.line([x, 0, x + 6, BATH_SIZE], fill=lighter(BATH_WATER, 0.5) + (220,), width=2)
    for k in range(50):
        cx, cy = int(noise[k * 9 + 1] * BATH_SIZE), int(noise[k * 17 + 2] * BATH_SIZE)
        d.ellipse([cx - 2, cy - 3, cx + 2, cy + 3], fill=(235, 248, 255, 255))
    return im


def bath_tips_picture():
    """The turning hint: a curved arrow."""
    im = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.arc([10, 10, 118, 118], 200, 340, fill=(255, 255, 255, 255), width=12)
    d.polygon([(106, 40), (124, 70), (92, 66)], fill=(255, 255, 255, 255))
    return im


def bath_sprite(name, w, h):
    """The bath tools, their tray, the hint finger and the perfume ring."""
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    s = min(w, h)
    if name == "P003_tray":
        rounded(d, [4, 4, w - 5, h - 5], fill=(255, 250, 240, 235), outline=(200, 160, 120, 255), width=6)
    elif name == "P003_finger":
        d.ellipse([w * .25, h * .05, w * .75, h * .45], fill=(250, 220, 200, 255), outline=(120, 80, 60, 255), width=3)
        d.rectangle([w * .3, h * .3, w * .7, h * .95], fill=(250, 220, 200, 255), outline=(120, 80, 60, 255), width=3)
    elif name == "P003_ring":
        d.ellipse([4, 4, w - 5, h - 5], outline=(250, 120, 180, 255), width=12)
    elif name in ("P003_treebrush", "P003_dustbrush"):
        head = (120, 200, 110) if name == "P003_treebrush" else (230, 150, 80)
        d.rectangle([s * .42, s * .35, s * .58, s * .95], fill=(160, 110, 60, 255), outline=(90, 60, 30, 255), width=3)
        rounded(d, [s * .2, s * .05, s * .8, s * .4], fill=head + (255,), outline=darker(head) + (255,), width=4)
        for k in range(6):
            x = s * (.25 + .1 * k)
            d.line([x, s * .05, x, s * .0], fill=darker(head) + (255,), width=3)
    elif name == "P003_foam":
        rounded(d, [s * .3, s * .4, s * .7, s * .95], fill=(250, 180, 210, 255), outline=(190, 90, 130, 255), width=4)
        for (cx, cy, r) in ((.5, .25, .18), (.3, .2, .12), (.7, .2, .12), (.5, .08, .09)):
            d.ellipse([s * (cx - r), s * (cy - r), s * (cx + r), s * (cy + r)], fill=WHITE, outline=(200, 210, 230, 255),
                      width=2)
    elif name == "P003_shower":
        d.rectangle([s * .45, s * .35, s * .58, s * .95], fill=(170, 180, 200, 255), outline=(90, 100, 120, 255), width=3)
        d.ellipse([s * .2, s * .05, s * .8, s * .4], fill=(200, 210, 230, 255), outline=(90, 100, 120, 255), width=4)
        for k in range(5):
            d.ellipse([s * (.28 + .1 * k), s * .18, s * (.32 + .1 * k), s * .24], fill=(80, 150, 230, 255))
    elif name == "P003_dryer":
        d.rectangle([s * .5, s * .45, s * .65, s * .95], fill=(240, 120, 150, 255), outline=(150, 60, 80, 255), width=3)
        rounded(d, [s * .1, s * .15, s * .8, s * .5], fill=(250, 150, 180, 255), outline=(150, 60, 80, 255), width=4)
        d.ellipse([s * .05, s * .2, s * .25, s * .45], fill=(120, 120, 140, 255))
    elif name == "P003_perfume":
        rounded(d, [s * .25, s * .35, s * .75, s * .95], fill=(200, 150, 240, 220), outline=(120, 70, 170, 255), width=4)
        d.rectangle([s * .42, s * .18, s * .58, s * .35], fill=(230, 210, 120, 255), outline=(150, 120, 40, 255), width=3)
        d.rectangle([s * .35, s * .08, s * .62, s * .2], fill=(120, 70, 170, 255))
    else:
        return None
    return im


def bath_blob_mesh(n):
    """A foam blob: a few white boxes heaped together, seen from every side."""
    m = MeshBuilder()
    parts = {1: [((0, 0, 0), (0.065, 0.055, 0.065))],
             2: [((0, 0, 0), (0.055, 0.055, 0.055)), ((0.022, 0.018, 0), (0.036, 0.036, 0.036))],
             3: [((0, 0, 0), (0.06, 0.045, 0.06)), ((-0.018, 0.022, 0.01), (0.032, 0.032, 0.032))]}[n]
    for (c, s) in parts:
        m.box(c, s)
    return m.doc()


def bath_shape(name, mesh_path, colour, components=()):
    return {"object": {"name": name, "components": [
        {"type": "MeshFilter", "mesh": mesh_path},
        {"type": "MeshRenderer", "material": {"name": name + "_mat", "shader": "Unlit/Color"},
         "color": to_float(colour), "sortingOrder": 3}] + list(components)}}


def make_bath(res):
    write_png(os.path.join(res, BATH_TEX, "Horse_d_dirty.png"), bath_dust_picture())
    write_png(os.path.join(res, BATH_TEX, "Horse_d_water.png"), bath_water_picture())
    write_png(os.path.join(res, "Entities/P003/Texture/tips.png"), bath_tips_picture())
    write_json(os.path.join(res, CHAR, "Materials", "Horse_Dirty.json"), {"material": {
        "name": "Horse_Dirty", "shader": "Custom/SkinWater", "color": to_float((255, 255, 255)),
        "textures": {"_MainTex": CHAR + "/Texture/Horse_d_01"}, "floats": {"_Lerp": 1.0}}})
    items = "Entities/Items"
    for n in (1, 2, 3):
        mesh = items + "/Mesh/cream_0%d" % n
        write_json(os.path.join(res, mesh + ".json"), bath_blob_mesh(n))
        write_json(os.path.join(res, items, "Prefab", "cream_0%d.json" % n),
                   bath_shape("cream_0%d" % n, mesh, (252, 252, 255),
                              [{"type": "SphereCollider", "radius": 0.035}]))


# ---- Pipe arcade game -------------------------------------------------------------
#
# The pipe game's blocks, obstacles, cutter, props and burst are boxes whose
# texture coordinates run across the whole shape (so the gradient shaders show
# their colours from bottom to top); its screens get flat, legible pictures.

PIPE = os.path.join("Pipe")
PIPE_WIDTHS = {"Small": 3.0, "Medium": 5.0, "Big": 7.0}
PIPE_SKINS = {"pipe_0_random": None, "pipe_1": (250, 200, 60), "pipe_2": (90, 200, 250),
              "pipe_3": (240, 110, 170), "pipe_4": (120, 230, 120)}


def spread_uv(mesh):
    """Texture coordinates from each vertex's place in the mesh's bounds."""
    xs = [v[0] for v in mesh.vertices]
    ys = [v[1] for v in mesh.vertices]
    w = (max(xs) - min(xs)) or 1
    h = (max(ys) - min(ys)) or 1
    mesh.uv = [[r4((v[0] - min(xs)) / w), r4((v[1] - min(ys)) / h)] for v in mesh.vertices]
    return mesh


def pipe_meshes(res):
    out = os.path.join(res, PIPE, "Mesh")
    for name, w in PIPE_WIDTHS.items():
        walls = MeshBuilder()
        for x in (-(w / 2 + 0.3), w / 2 + 0.3):
            walls.box((x, 5.0, 0.0), (0.6, 9.9, 1.2))
        write_json(os.path.join(out, "Walls_%s.json" % name), spread_uv(walls).doc())
        back = MeshBuilder()
        back.box((0.0, 5.0, 0.9), (w, 9.9, 0.2))
        write_json(os.path.join(out, "Back_%s.json" % name), spread_uv(back).doc())
        bar = MeshBuilder()
        bar.box((0.0, 0.0, 0.0), (w, 0.45, 0.8))
        write_json(os.path.join(out, "Bar_%s.json" % name), spread_uv(bar).doc())
        pane = MeshBuilder()
        for i in range(int(w / 0.5)):
            pane.box((-w / 2 + 0.25 + i * 0.5, 0.0, 0.0), (0.3, 0.3, 0.6))
        write_json(os.path.join(out, "Dashes_%s.json" % name), spread_uv(pane).doc())
    finish = MeshBuilder()
    for i in range(8):
        for j in range(2):
            if (i + j) % 2 == 0:
                finish.box((-3.5 + 0.4375 + i * 0.875, 0.3 + j * 0.6, 0.0), (0.875, 0.6, 0.8))
    write_json(os.path.join(out, "FinishFlag.json"), spread_uv(finish).doc())
    prop = MeshBuilder()
    prop.box((0, 0, 0), (0.34, 0.34, 0.34))
    write_json(os.path.join(out, "Prop.json"), spread_uv(prop).doc())
    cutter = MeshBuilder()
    cutter.poly([(0.6 * math.cos(2 * math.pi * i / 16) * (1.0 if i % 2 == 0 else 0.7),
                  0.6 * math.sin(2 * math.pi * i / 16) * (1.0 if i % 2 == 0 else 0.7)) for i in range(16)], -0.6)
    cutter.box((0, 0, 0), (0.5, 0.5, 1.0))
    write_json(os.path.join(out, "Cutter.json"), spread_uv(cutter).doc())
    piece = MeshBuilder()
    piece.box((0, 0, 0), (0.3, 0.3, 0.3))
    write_json(os.path.join(out, "Piece.json"), spread_uv(piece).doc())


def pipe_pictures(res):
    ui = os.path.join(res, PIPE, "UI")

    def flat(name, w, h, fill, radius=None, outline=None, width=0):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius if radius is not None else min(w, h) // 4,
                            fill=fill, outline=outline, width=width)
        write_png(os.path.join(ui, name + ".png"), im)
        return im, d

    flat("button", 128, 64, (255, 255, 255, 255))
    flat("panel", 128, 128, (255, 255, 255, 255), radius=24)
    flat("bar", 64, 16, (255, 255, 255, 255), radius=6)
    flat("selector", 128, 128, (0, 0, 0, 0), radius=22, outline=(255, 255, 255, 255), width=10)
    im, d = flat("locker", 128, 128, (20, 20, 30, 170), radius=22)
    d.rounded_rectangle((40, 58, 88, 100), radius=6, fill=(235, 235, 240, 255))
    d.arc((46, 30, 82, 74), 180, 360, fill=(235, 235, 240, 255), width=8)
    write_png(os.path.join(ui, "locker.png"), im)
    im = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    coin(ImageDraw.Draw(im), (4, 4, 60, 60))
    write_png(os.path.join(ui, "coin.png"), im)
    for setting, mark in (("sound", "♪"), ("vibration", "≋")):
        for state, colour in (("on", (90, 190, 110, 255)), ("off", (150, 150, 160, 255))):
            im, d = flat("%s_%s" % (setting, state), 96, 96, colour, radius=48)
            text_centre(d, (8, 8, 88, 88), mark, 56, (255, 255, 255, 255))
            if state == "off":
                d.line((20, 76, 76, 20), fill=(200, 40, 40, 255), width=8)
            write_png(os.path.join(ui, "%s_%s.png" % (setting, state)), im)
    icons = os.path.join(res, PIPE, "Icons")
    for skin, colour in PIPE_SKINS.items():
        im = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        cols = [colour] * 9 if colour else [hsv(i * 40, 0.65, 0.95) for i in range(9)]
        for i in range(9):
            x, y = 8 + (i % 3) * 28, 8 + (i // 3) * 28
            d.rectangle((x, y, x + 23, y + 23), fill=cols[i] + (255,), outline=darker(cols[i]) + (255,), width=2)
        if not colour:
            text_centre(d, (0, 30, 96, 66), "?", 40, (255, 255, 255, 255), outline=(40, 40, 40, 255))
        write_png(os.path.join(icons, skin + ".png"), im)


def make_pipe(res):
    pipe_meshes(res)
    pipe_pictures(res)


# ---- Hub building signs -----------------------------------------------------------
# Each building of the map hub wears a sign naming the game behind it, in English
# and in Chinese (the hub picks the folder by the system language).

HUB_LABELS = "Entities/MainScene/Texture"
HUB_LABEL_NAMES = {
    1: ("Dress Up", "公主换装"), 2: ("Horse Style", "马儿装扮"), 3: ("Bath", "洗澡"),
    4: ("Feeding", "喂食"), 5: ("Play", "游戏"), 6: ("Training", "训练"), 7: ("Race", "赛马"),
}
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def hub_label_picture(text, font_path):
    w, h = 256, 64
    # Opaque to the edge: the sign's material draws without blending.
    im = Image.new("RGBA", (w, h), (40, 100, 60, 255))
    d = ImageDraw.Draw(im)
    d.rectangle([4, 4, w - 5, h - 5], fill=(70, 150, 90, 255))
    size = 44
    while size > 8:
        f = ImageFont.truetype(font_path, size)
        l, t, r, b = d.textbbox((0, 0), text, font=f)
        if r - l <= w * 0.88 and b - t <= h * 0.8:
            break
        size -= 2
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    d.text(((w - (r - l)) / 2 - l, (h - (b - t)) / 2 - t), text, font=f, fill=WHITE,
           stroke_width=2, stroke_fill=(30, 70, 40, 255))
    return im


def hub_finger_picture():
    """The first-run tutorial's hand: a fist with the index finger pointing up."""
    w, h = 140, 240
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    skin, line = (250, 215, 185, 255), (120, 70, 50, 255)
    rounded(d, [48, 6, 92, 150], fill=skin, outline=line, width=5)          # the index finger
    rounded(d, [14, 110, 128, 226], fill=skin, outline=line, width=5)       # the fist
    for x in (44, 72, 100):                                                  # the folded fingers
        d.line([x, 130, x, 170], fill=line, width=4)
    d.ellipse([56, 14, 84, 40], fill=(255, 235, 225, 255))                   # the nail
    return im


def make_hub_labels(res):
    write_png(os.path.join(res, HUB_LABELS, "finger.png"), hub_finger_picture())
    for n, (english, chinese) in HUB_LABEL_NAMES.items():
        name = "SceneLabelName_d_0%d.png" % n
        write_png(os.path.join(res, HUB_LABELS, "English", name), hub_label_picture(english, FONT_BOLD))
        write_png(os.path.join(res, HUB_LABELS, "Chinese", name), hub_label_picture(chinese, FONT_CJK))


# ---- Tab names ------------------------------------------------------------------------

TAB_NAME_COLOUR = [0.35, 0.08, 0.25, 1]


def name_tabs(res):
    """Every tab of the item lists shows its list's name over its pictures."""
    folder = os.path.join(res, "UI", "ItemList")
    for f in sorted(os.listdir(folder)):
        path = os.path.join(folder, f)
        if not f.endswith(".json"):
            continue
        doc = read_json(path)
        found = []

        def visit(node):
            if node.get("name", "").startswith("Tab_") and isinstance(node.get("children"), list):
                found.append(node)

        walk(doc, visit)
        for tab in found:
            key = tab["name"][len("Tab_"):]
            for c in tab.get("components", []):
                key = c.get("ScrollItemKey", key)
            kids = [c for c in tab["children"] if c.get("name") != "Name"]
            kids.append({"name": "Name", "layer": "UI", "position": [0, -8, 0], "components": [
                {"type": "UILabel", "text": key, "fontSize": 22, "width": 104, "height": 30, "depth": 4,
                 "color": TAB_NAME_COLOUR}]})
            tab["children"] = kids
        if found:
            write_json(path, doc)


# ---- Bath pieces ------------------------------------------------------------------------

ITEMS_MESH = "Entities/Items/Mesh/"
# Twigs stuck on the horse's flank: a stick along z with forks and a leaf,
# bark in submesh 0 and leaves in submesh 1 (the templates' two materials).
TWIGS = {
    "twig_01": {"forks": [(0.06, 1)], "leaves": [(0.06, 0.17, 0.1)]},
    "twig_02": {"forks": [(-0.08, 1), (0.09, -1)], "leaves": [(-0.08, 0.16, -0.12), (0.14, -0.1, 0.16)]},
}


def twig_mesh(spec):
    m = MeshBuilder(submeshes=2)
    m.box((0, 0, 0), (0.05, 0.05, 0.42))
    for (z, side) in spec["forks"]:
        m.box((0, side * 0.07, z + 0.04), (0.04, 0.14, 0.04))
    for (z, y, dz) in spec["leaves"]:
        m.box((0, y, z + dz * 0.4), (0.02, 0.07, 0.12), sub=1)
    return m.doc()


def draw_bath(name, w, h):
    """The see-through soap bubble of the gift bubbles; None for other names."""
    if name != "gift_bubble":
        return None
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    rim = max(3, w // 28)
    d.ellipse([2, 2, w - 3, h - 3], fill=(190, 225, 255, 55), outline=(235, 248, 255, 210), width=rim)
    d.ellipse([w * .12, h * .12, w * .88, h * .88], outline=(200, 170, 255, 90), width=max(2, rim // 2))
    d.arc([w * .16, h * .16, w * .84, h * .84], 200, 250, fill=(255, 255, 255, 230), width=rim)
    d.ellipse([w * .24, h * .22, w * .34, h * .32], fill=(255, 255, 255, 235))
    return im


def make_bath_pieces(res):
    for name, spec in TWIGS.items():
        write_json(os.path.join(res, ITEMS_MESH + name + ".json"), twig_mesh(spec))


# ---- Main ------------------------------------------------------------------------------

def read_tables(game):
    out = subprocess.run([game, "--dump-tables"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def main():
    ap = argparse.ArgumentParser(description="Writes the stand-in art into the data folder.")
    ap.add_argument("--game", default="build/game")
    ap.add_argument("--data", default="data")
    args = ap.parse_args()
    tables = read_tables(args.game)
    res = os.path.join(args.data, "resources")
    give_sprites_an_atlas(args.data)
    ensure_common_atlas(args.data)
    make_items(res, tables)
    make_princess(res)
    make_prince(res)
    make_horse(res)
    make_race(res)
    make_foods(res)
    make_bath_pieces(res)
    make_bath(res)
    make_pipe(res)
    make_hub_labels(res)
    name_tabs(res)
    make_atlases(args.data, tables)


if __name__ == "__main__":
    main()
