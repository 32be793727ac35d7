#!/bin/sh
# Renders the icon's PNG sizes for the hicolor theme from the SVG beside this script.
# Needs rsvg-convert (package librsvg2-bin). The PNGs are kept in the tree, so building
# the program does not need it.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$here/hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" -o "$here/hicolor/${size}x${size}/jp.tarnix.Manager.png" \
    "$here/jp.tarnix.Manager.svg"
done
