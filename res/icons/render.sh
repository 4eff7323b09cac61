#!/usr/bin/env bash
# Renders the SVG sources into the PNG files the program loads (16 and 32 pixels for buttons and
# the tray, up to 256 for the program icon), so that no image plugin is needed at run time.
# Run after changing an SVG; the PNG files are committed.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for f in *.svg; do
  n=${f%.svg}
  case $n in
    tickora) sizes="16 32 48 64 128 256" ;;
    *) sizes="16 32" ;;
  esac
  for s in $sizes; do
    convert -background none -density 384 "$f" -resize ${s}x${s} -depth 8 "png/$n-$s.png"
  done
done
