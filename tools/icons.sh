#!/usr/bin/env bash
# Draws the PNG sizes of the programs' icons from their SVGs (data/icons); the PNGs are kept in
# the sources so that the build needs no SVG renderer. Run after changing an SVG.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
for name in vidoraw zorode; do
  for size in 16 32 48 64 128 256; do
    out="$top/data/icons/$size/$name.png"
    mkdir -p "$(dirname "$out")"
    rsvg-convert -w "$size" -h "$size" "$top/data/icons/$name.svg" -o "$out"
    pngquant --force --skip-if-larger --output "$out" -- "$out" || true
  done
done
