#!/usr/bin/env bash
# Seeds of the frame reader, made with FFmpeg into the folder given: tiny movies
# of numbered pictures with B-frames in open and closed groups of pictures, with
# sound and without, one with a refused P-frame's and a B-frame's chunk, and the
# movie damaged at random that the reader's tests read.
set -euo pipefail
out=$1
pictures=(-f lavfi -i "testsrc2=s=64x48:r=25:d=1.2")
movie=(-frames:v 30 -c:v mpeg4 -vtag DIVX -bf 2 -sc_threshold 1000000000 -q:v 2)
ffmpeg -loglevel error -y "${pictures[@]}" "${movie[@]}" -g 6 "$out/open-groups.avi"
ffmpeg -loglevel error -y "${pictures[@]}" "${movie[@]}" -g 10 -flags +cgop "$out/closed-groups.avi"
ffmpeg -loglevel error -y "${pictures[@]}" -f lavfi -i sine=r=22050:d=1.2 "${movie[@]}" -g 12 -c:a libmp3lame \
  "$out/sound.avi"
# The open groups' P-frame chunk after the first key frame and a B-frame's chunk later made junk, their sizes kept.
cp "$out/open-groups.avi" "$out/refused.avi"
for chunk in 1 8; do
  at=$(LC_ALL=C grep -obUa '00dc' "$out/refused.avi" | sed -n "$((chunk + 2))p" | cut -d: -f1)
  printf '\x55\x55\x55\x55\x55\x55\x55\x55' | dd of="$out/refused.avi" bs=1 seek=$((at + 8)) conv=notrunc status=none
done
cp tests/platform/fixtures/damaged-jumps.avi "$out/"
