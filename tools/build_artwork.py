#!/usr/bin/env python3
"""Draws the pictures of the built-in categories, meals and ingredients at build time.

The food drawings are Microsoft's Fluent Emoji (flat style, MIT licence), fetched as the npm
package @iconify-json/fluent-emoji-flat; they are never committed. Each picture is an SVG
composed here (a dish on a plate over a tinted cloth for a meal, a row of foods for a
category, one food for an ingredient) and rendered to PNG with rsvg-convert.

    build_artwork.py OUT_DIR ICONS_JSON [--list]

--list prints the PNG names it would write (CMake's list of outputs) and exits.
The addresses the app uses are qrc:/artwork/<name>.png (src/features/meals/data/models/
dummy_data.cpp); both lists must agree, which tst_meal_screens checks by loading each one.
"""

import json
import os
import re
import subprocess
import sys

# Category id -> foods, left to right; the middle one is the largest.
CATEGORIES = {
    "c1": ["spaghetti", "pizza", "cheese-wedge"],
    "c2": ["hot-dog", "sandwich", "stopwatch"],
    "c3": ["french-fries", "hamburger", "cup-with-straw"],
    "c4": ["bread", "pretzel", "hot-dog"],
    "c5": ["avocado", "green-salad", "leafy-green"],
    "c6": ["lollipop", "shortcake", "doughnut"],
    "c7": ["cooking", "pancakes", "hot-beverage"],
    "c8": ["sushi", "steaming-bowl", "rice-ball"],
    "c9": ["cheese-wedge", "croissant", "baguette-bread"],
    "c10": ["watermelon", "tropical-drink", "soft-ice-cream"],
}

# Meal id -> (dish, two foods beside the plate, cloth colour light -> dark).
MEALS = {
    "m1": ("spaghetti", ["tomato", "cheese-wedge"], "#FFE9D6", "#FFC9A3"),
    "m2": ("sandwich", ["pineapple", "cheese-wedge"], "#FFF6CC", "#FFE27A"),
    "m3": ("hamburger", ["tomato", "onion"], "#FFE8CC", "#FFC680"),
    "m4": ("cut-of-meat", ["lemon", "egg"], "#FFF3D1", "#F5D38A"),
    "m5": ("green-salad", ["fish", "lemon"], "#E3F7EC", "#A9E4C4"),
    "m6": ("custard", ["tangerine", "glass-of-milk"], "#FFEBD9", "#FFC08A"),
    "m7": ("pancakes", ["butter", "egg"], "#E5F4FD", "#A8D8F5"),
    "m8": ("curry-rice", ["poultry-leg", "coconut"], "#EEF6E1", "#C3DF9A"),
    "m9": ("cupcake", ["chocolate-bar", "egg"], "#E3ECFB", "#A9C2EE"),
    "m10": ("leafy-green", ["tomato", "chestnut"], "#DFF3F1", "#9AD7CF"),
}

# Every food an ingredient of a built-in meal is drawn as (dummy_data.cpp maps the names).
INGREDIENTS = sorted({
    "sheaf-of-rice", "peanuts", "leafy-green", "seedling", "jar", "bottle-with-popping-cork",
    "bread", "bagel", "butter", "hot-pepper", "cheese-wedge", "tomato", "poultry-leg", "coconut",
    "glass-of-milk", "chocolate-bar", "egg", "cooking", "herb", "garlic", "ginger-root",
    "cut-of-meat", "bacon", "canned-food", "olive", "sunflower", "onion", "beverage-box",
    "tangerine", "cucumber", "chestnut", "pineapple", "salt", "lemon", "fish", "spaghetti",
    "candy", "bowl-with-spoon",
})


# Drawings shown in place of an emoji character: the greeting's waving hand would otherwise
# load the system's colour emoji font (megabytes) on the way to the first frame.
GLYPHS = {"waving-hand": 96}


def pictures():
    names = ["glyph-" + key + ".png" for key in GLYPHS]
    names += ["category-" + key + ".png" for key in CATEGORIES]
    names += ["meal-" + key + ".png" for key in MEALS]
    names += ["ingredient-" + key + ".png" for key in INGREDIENTS]
    return names


class Emoji:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        self.icons = data["icons"]
        self.aliases = data.get("aliases", {})
        self.size = data.get("width", 32)
        self.uses = 0

    def body(self, name):
        while name not in self.icons and name in self.aliases:
            name = self.aliases[name]["parent"]
        body = self.icons[name]["body"]
        # Gradients inside one drawing keep their own ids when several sit in one picture.
        self.uses += 1
        prefix = "e%d-" % self.uses
        body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)
        return re.sub(r'url\(#([^)]+)\)', lambda m: "url(#%s%s)" % (prefix, m.group(1)), body)

    def place(self, name, x, y, size, extra=""):
        return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="0 0 %d %d"%s>%s</svg>'
                % (x, y, size, size, self.size, self.size, extra, self.body(name)))


def svg(width, height, content):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
            % (width, height, width, height, content))


def category_picture(emoji, foods):
    # Wide and transparent: the tile's gradient shows around the foods.
    left, middle, right = foods
    return svg(460, 200,
               emoji.place(left, 20, 60, 120) + emoji.place(right, 320, 60, 120) +
               emoji.place(middle, 140, 10, 180))


def meal_picture(emoji, dish, beside, light, dark):
    # 3:1, so that a card (about 2.5:1 to 3.5:1) and the detail header (wider still) keep
    # the plate whole when the picture covers them.
    dots = "".join('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF" opacity="0.35"/>'
                   % (x, y, r) for x, y, r in [(70, 60, 10), (180, 330, 14), (330, 80, 8), (420, 360, 10),
                                               (800, 50, 12), (900, 340, 9), (1080, 90, 14), (1140, 300, 8),
                                               (40, 250, 7), (1010, 200, 6), (260, 190, 5), (700, 370, 6)])
    content = (
        '<defs><linearGradient id="cloth" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
        '<radialGradient id="shade"><stop offset="0.75" stop-color="#000000" stop-opacity="0.18"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient></defs>'
        '<rect width="1200" height="400" fill="url(#cloth)"/>%s'
        '<ellipse cx="606" cy="214" rx="190" ry="184" fill="url(#shade)"/>'
        '<circle cx="600" cy="200" r="170" fill="#FFFFFF"/>'
        '<circle cx="600" cy="200" r="138" fill="#F3F1EE"/>' % (light, dark, dots))
    content += emoji.place(dish, 480, 80, 240)
    content += emoji.place(beside[0], 250, 150, 150)
    content += emoji.place(beside[1], 800, 150, 150)
    return svg(1200, 400, content)


def ingredient_picture(emoji, food):
    return svg(240, 240, emoji.place(food, 10, 10, 220))


def main():
    if len(sys.argv) >= 2 and sys.argv[-1] == "--list":
        print(";".join(pictures()))
        return 0
    out, icons = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    emoji = Emoji(icons)
    jobs = {}
    for key, foods in CATEGORIES.items():
        jobs["category-" + key] = category_picture(emoji, foods)
    for key, (dish, beside, light, dark) in MEALS.items():
        jobs["meal-" + key] = meal_picture(emoji, dish, beside, light, dark)
    for food in INGREDIENTS:
        jobs["ingredient-" + food] = ingredient_picture(emoji, food)
    for name, size in GLYPHS.items():
        jobs["glyph-" + name] = svg(size, size, emoji.place(name, 0, 0, size))
    for name, drawing in jobs.items():
        source = os.path.join(out, name + ".svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(drawing)
        subprocess.run(["rsvg-convert", source, "-o", os.path.join(out, name + ".png")], check=True)
        os.remove(source)
    return 0


if __name__ == "__main__":
    sys.exit(main())
