#!/usr/bin/env bash
# Seeds of the picture reader, made into the folder given: a PNG and a GIF from
# FFmpeg, baseline, grey and progressive JPEGs from ImageMagick, a JPEG cut short,
# and a progressive one whose header declares 20000 x 20000 pixels.
set -euo pipefail
out=$1
picture=(-loglevel error -y -f lavfi -i testsrc=s=24x16:d=1 -frames:v 1)
ffmpeg "${picture[@]}" "$out/picture.png"
ffmpeg "${picture[@]}" "$out/picture.gif"
convert "$out/picture.png" -quality 80 "$out/baseline.jpg"
convert "$out/picture.png" -colorspace Gray "$out/grey.jpg"
convert "$out/picture.png" -interlace JPEG "$out/progressive.jpg"
size=$(stat -c %s "$out/baseline.jpg")
head -c $((size * 2 / 3)) "$out/baseline.jpg" >"$out/cut-short.jpg"
cp "$out/progressive.jpg" "$out/declared-large.jpg"
frame=$(LC_ALL=C grep -obUaP '\xFF\xC2' "$out/declared-large.jpg" | head -n 1 | cut -d: -f1)
# Its height and width after the marker, the length and the precision: 20000 each.
printf '\x4E\x20\x4E\x20' | dd of="$out/declared-large.jpg" bs=1 seek=$((frame + 5)) conv=notrunc status=none
