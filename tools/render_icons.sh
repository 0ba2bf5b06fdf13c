#!/usr/bin/env bash
# Renders the application icon (assets/icons/ai-pantrova.svg) to the PNG sizes desktops look
# for. Run it after changing the drawing and commit the PNGs: building and installing then
# need no SVG renderer. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" assets/icons/ai-pantrova.svg -o "assets/icons/ai-pantrova-$size.png"
done
