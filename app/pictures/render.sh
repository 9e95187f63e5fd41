#!/usr/bin/env bash
# Re-renders every PNG in this directory from its SVG source.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert).
set -euo pipefail
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# logo: 300 x 100, opaque true colour (24-bit RGB)
rsvg-convert -w 300 -h 100 logo.svg -o "$tmp/logo_rgba.png"
convert "$tmp/logo_rgba.png" -background '#fffaf0' -alpha remove -alpha off \
        -type TrueColor -strip PNG24:logo.png

# exit: 200 x 109, palette image with at most 256 colours
rsvg-convert -w 200 -h 109 exit.svg -o "$tmp/exit_rgb.png"
convert "$tmp/exit_rgb.png" -dither FloydSteinberg -colors 256 -strip PNG8:exit.png

# toolbar glyphs: transparent RGBA, normal + disabled halves side by side
rsvg-convert -w 32 -h 16 glyph_zeit.svg   -o glyph_zeit.png
rsvg-convert -w 32 -h 16 glyph_uhr.svg    -o glyph_uhr.png
rsvg-convert -w 32 -h 16 glyph_wecker.svg -o glyph_wecker.png

# question marks: transparent RGBA
rsvg-convert -w 16 -h 16 glyph_info.svg  -o glyph_info.png
rsvg-convert -w 20 -h 20 glyph_hilfe.svg -o glyph_hilfe.png

# program icon: 16 colours with transparency (palette + tRNS)
rsvg-convert -w 32 -h 32 stempelix.svg -o "$tmp/stempelix_rgba.png"
convert "$tmp/stempelix_rgba.png" -colors 16 -strip PNG8:stempelix.png
# the 16 x 16 variant is the element "icon16" of the same SVG
rsvg-convert -i icon16 -w 16 -h 16 stempelix.svg -o "$tmp/stempelix_16_rgba.png"
convert "$tmp/stempelix_16_rgba.png" -colors 16 -strip PNG8:stempelix_16.png
