#!/usr/bin/env bash
# Re-renders every PNG in this directory from its SVG source.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (convert).
set -euo pipefail
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each window picture at its designed size ("") and at two and three times that ("@2x", "@3x")
# for screens that scale; the program picks the one that fits the screen's device pixel ratio.
for scale in 1 2 3; do
  at=""; [ "$scale" -eq 1 ] || at="@${scale}x"

  # logo: 300 x 100, opaque true colour (24-bit RGB)
  rsvg-convert -w $((300 * scale)) -h $((100 * scale)) logo.svg -o "$tmp/logo_rgba.png"
  convert "$tmp/logo_rgba.png" -background '#fffaf0' -alpha remove -alpha off \
          -type TrueColor -strip "PNG24:logo$at.png"

  # exit: 200 x 109, palette image with at most 256 colours
  rsvg-convert -w $((200 * scale)) -h $((109 * scale)) exit.svg -o "$tmp/exit_rgb.png"
  convert "$tmp/exit_rgb.png" -dither FloydSteinberg -colors 256 -strip "PNG8:exit$at.png"

  # toolbar glyphs: transparent RGBA, normal + disabled halves side by side
  for g in zeit uhr wecker; do
    rsvg-convert -w $((32 * scale)) -h $((16 * scale)) "glyph_$g.svg" -o "glyph_$g$at.png"
  done

  # question marks: transparent RGBA
  rsvg-convert -w $((16 * scale)) -h $((16 * scale)) glyph_info.svg  -o "glyph_info$at.png"
  rsvg-convert -w $((20 * scale)) -h $((20 * scale)) glyph_hilfe.svg -o "glyph_hilfe$at.png"

done

# program icon: 16 colours with transparency (palette + tRNS)
rsvg-convert -w 32 -h 32 stempelix.svg -o "$tmp/stempelix_rgba.png"
convert "$tmp/stempelix_rgba.png" -colors 16 -strip PNG8:stempelix.png
# the 16 x 16 variant is the element "icon16" of the same SVG
rsvg-convert -i icon16 -w 16 -h 16 stempelix.svg -o "$tmp/stempelix_16_rgba.png"
convert "$tmp/stempelix_16_rgba.png" -colors 16 -strip PNG8:stempelix_16.png

# The icon theme's sizes: 16 px is the hand-set 16 x 16 grid of stempelix.svg, every larger size
# comes from the smooth drawing, which is also installed as the scalable icon.
mkdir -p hicolor
rsvg-convert -i icon16 -w 16 -h 16 stempelix.svg -o "$tmp/hicolor_16.png"
convert "$tmp/hicolor_16.png" -strip PNG32:hicolor/16x16.png
for size in 24 32 48 64 128 256; do
  rsvg-convert -w $size -h $size stempelix_scalable.svg -o "$tmp/hicolor_$size.png"
  convert "$tmp/hicolor_$size.png" -strip "PNG32:hicolor/${size}x${size}.png"
done

# The Windows program's icon (its resource, the installer's and the shortcuts'): the theme's sizes
# that Explorer asks for, in one .ico.
convert hicolor/16x16.png hicolor/24x24.png hicolor/32x32.png hicolor/48x48.png hicolor/256x256.png stempelix.ico
