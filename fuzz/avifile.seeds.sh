#!/usr/bin/env bash
# Seeds of the AVI reader, made with FFmpeg into the folder given: a video and a
# video with an audio track, a few frames each.
set -euo pipefail
out=$1
video=(-f lavfi -i color=c=red:s=16x16:r=5:d=0.4)
ffmpeg -loglevel error -y "${video[@]}" -c:v mpeg4 -vtag DIVX -g 2 -metadata:s:v:0 title="Video - en" \
  "$out/video.avi"
ffmpeg -loglevel error -y "${video[@]}" -f lavfi -i sine=f=440:d=0.4:r=8000 -c:v mpeg4 -vtag DIVX -g 2 \
  -c:a pcm_u8 -ac 1 -metadata:s:a:0 title="Audio - de" "$out/video-audio.avi"
# The same cut short, as a truncated first title is, and with a RIFF size past the end of the file.
size=$(stat -c %s "$out/video-audio.avi")
head -c $((size / 2)) "$out/video-audio.avi" >"$out/cut-short.avi"
cp "$out/video-audio.avi" "$out/riff-past-the-end.avi"
printf '\xf0\xff\xff\x7f' | dd of="$out/riff-past-the-end.avi" bs=1 seek=4 conv=notrunc status=none
