#!/usr/bin/env bash
# Seeds of the picture reader, made into the folder given: a PNG and a GIF from
# FFmpeg, baseline, grey and progressive JPEGs from ImageMagick, and a JPEG cut short.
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
