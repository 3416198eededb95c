#!/usr/bin/env bash
# Seeds of the muxer's AVI walk, made with FFmpeg into the folder given: a video
# with an audio track, the same cut short (a truncated first title), with a
# RIFF size past the end of the file and with the first entry of its index
# pointing at the start of the movie list.
set -euo pipefail
out=$1
ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=16x16:r=5:d=0.4 -f lavfi -i sine=f=440:d=0.4:r=8000 \
  -c:v mpeg4 -vtag DIVX -g 2 -c:a pcm_u8 -ac 1 "$out/video-audio.avi"
size=$(stat -c %s "$out/video-audio.avi")
head -c $((size / 2)) "$out/video-audio.avi" >"$out/cut-short.avi"
cp "$out/video-audio.avi" "$out/riff-past-the-end.avi"
printf '\xf0\xff\xff\x7f' | dd of="$out/riff-past-the-end.avi" bs=1 seek=4 conv=notrunc status=none
index=$(grep -obUa idx1 "$out/video-audio.avi" | tail -n 1 | cut -d: -f1)
cp "$out/video-audio.avi" "$out/index-offset-zero.avi"
printf '\x00\x00\x00\x00' | dd of="$out/index-offset-zero.avi" bs=1 seek=$((index + 16)) conv=notrunc status=none
