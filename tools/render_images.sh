#!/usr/bin/env bash
# Renders the app's own pictures (assets/images/*.svg) to the files the screens load:
# the search page's invitation (search_meals.png) and the scan page's picture
# (food_scan.jpg). Run it after changing a drawing and commit the results: building then
# needs no SVG renderer for them. Needs rsvg-convert (Debian: librsvg2-bin) and Python's
# imaging library (python3-pil) for the JPEG.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../assets/images"
rsvg-convert search_meals.svg -o search_meals.png
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
rsvg-convert food_scan.svg -o "$tmp"
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], quality=88)' "$tmp" food_scan.jpg
