#!/usr/bin/env bash
# Seeds of the frame reader, made with FFmpeg into the folder given: tiny movies
# of numbered pictures with B-frames in open and closed groups of pictures, with
# sound and without, one with a refused P-frame's and a B-frame's chunk, and the
# movie damaged at random that the reader's tests read; and damage to the
# target's own numbered movies (FramesFuzz.cpp: a byte that picks the movie,
# then four bytes a damage: its kind, the video chunk, two values), each movie
# intact and a few damages of different kinds.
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
# The target's numbered movies, intact and damaged.
seed() { printf "$2" >"$out/$1"; }
for movie in 0 1 2 3 4 5 6 7 8; do seed "intact-$movie" "\\x0$movie"; done
seed two-b-frames-refused '\x01\x00\x0e\xff\x55\x00\x0f\xff\x55'
seed header-id-closed '\x03\x03\x0d\x01\x02'
seed entry-offset '\x01\x04\x06\xff\xff'
seed header-size-b3 '\x02\x02\x24\x02\x00'
seed file-cut-closed '\x03\x09\x09\xa7\x75'
seed key-inverted '\x00\x01\x00\x00\xff'
seed entry-id-closed '\x03\x07\x0c\xa7\xa7'
seed b-frame-refused '\x01\x00\x0e\xff\x00'
seed file-cut-in-b-frame '\x01\x13\x4b\x07\x06'
seed gaps-every-entry-key '\x05\xba\xee\xff\x06'
seed packed-not-coded-entry-offset '\x04\x04\x06\xff\xff'
seed header-inverted-b3 '\x02\x01\x01\x01\x01'
seed gaps-cut-in-p-frame '\xcb\x13\xcb\x07\x06'
seed gaps-cut-after-empty-chunk '\x83\x09\x09\xd5\x75'
seed cut-in-b-frame-after-key '\x7e\x27\x02\x02\x02'
seed packed-key-picture-headers-junk '\x04\xaa\xaa\xaa\xaa'
seed packed-every-entry-key-first-chunk-inverted '\x0d\xba\xee\xff\x01\x00\x08\x00\x06'
seed packed-headers-zeroed-every-entry-key '\x0d\x00\x00\x00\x00\x00\x00\x00\x00\x00\xba\xee\xff\xbb\x3d'
seed packed-two-chunks-junk '\x04\xaa\x56\x55\xaa\x64\x73\x74\x5f\x68\x5f\x63'
seed packed-chunk-junk-key-flag-turned '\x04\xaa\x4e\x8b\x4b\x56\x4d\x4a\xaa'
seed packed-file-cut-chunk-junk '\x04\x09\x26\xff\x01\x00\x13\x00\x06'
seed packed-first-key-chunk-junk '\x04\x00\x00\x3b\x00'
seed last-entry-size-longer-sound '\x73\x69\x7a\x40\x00'
seed index-cut-at-chunk-of-another-id '\xfe\x17\xe4\xe4\xe4\xe4\xe4\xe4\xe4'
seed index-cut-after-an-entry-astray-closed '\xdb\x30\x60\x00\x00\x0e\xff\x00\x85'
seed no-index-first-header-size '\x00\x7a\x00\x00\x00\x59\xea\x00\xea'
seed no-index-two-chunks-junk-gaps '\x05\x6d\x45\x74\x61\x64\x61\x74\x61\x00\x00\x23\x00'
seed empty-entry-beside-its-chunk '\x01\x25\xff\xff\xff\xff\xff\x00\x00'
seed packed-no-index-first-key-chunk-junk '\x04\x6d\x65\x74\x61\x00\x00\x44\x00'
seed key-chunk-stream-headers-junk '\x01\x00\xaa\x29\x04'
seed gaps-p-frame-after-a-dropped-frame-junk '\x95\x00\x18\x4e\x4e'
seed gaps-last-chunk-cut-to-5-bytes '\x20\x09\xc7\x01\x00'
seed gaps-empty-chunk-header-1-byte '\x20\x20\x15\x00\x00'
seed gaps-empty-chunk-header-past-the-end '\x29\x2a\x09\xa7\xe4'
seed packed-lone-b-frame-zeros-make-a-start-code '\x04\x00\x05\xd1\x00'
seed key-frame-unmarked-after-a-loss '\x00\xe6\x00\x00\x03\x2e\xdf\x44\xba\xbe\xb3\x00\x0c'
seed packed-index-cut-before-second-key-first-headers-zeros '\x0d\x30\x30\x30\x30\x00\x00\x40\x00'
seed packed-every-entry-key-first-headers-junk '\x0d\x9c\xff\xff\xff\x00\xe4\x26\x00\x00\x00\xff\xff'
seed gaps-no-index-dropped-frame-header-size '\xc2\x70\x32\x32\x32\xe4\x00\x00\xde'
seed gaps-dropped-frame-id-file-cut '\xc2\x17\x32\x32\x32\x6d\xff\xff\xff'
seed file-cut-in-last-b-frame '\x01\x27\x27\x01\xe4'
seed packed-not-coded-header-1-byte-short '\x0d\xf2\x40\xff\xff'
seed gaps-index-cut-dropped-frame-header-past-the-end '\x0e\xa2\x15\xff\xff\xda\x13\x00\xda'
seed packed-index-cut-last-header-size-astray '\x0d\x70\x76\x76\x76\x76\x76\x76\x76'
seed no-stream-headers-file-cut-before-first-b-frame '\x13\x13\x02\x00\x15\x00\x00\x13\x22'
seed gaps-b-frame-entry-empty-dropped-frame-entry-id '\x05\xd9\xf9\xff\x00\xff\x80\x00\xba'
seed sound-b-frame-junk-its-entry-empty '\x61\x6e\x6d\x21\xba\x69\x1b\x00\x00'
seed gaps-no-index-two-chunks-after-first-key-junk '\x0e\x00\x52\x63\x5f\xdb\x5d\x7e\x70\x00\x01\x6f\x73'
seed packed-every-entry-key-first-entry-empty-chunks-junk '\x0d\xba\xee\xff\xff\xff\x00\x00\x00\x00\x01\x00\x00\x00\x55\xff\x06\x00\x08\x00\x2f\xfa\xf9\xba\x06'
seed file-cut-5-bytes-into-the-chunk-after-the-first '\x40\x09\x01\x01\x01'
seed gaps-index-cut-after-a-dropped-frame-header-id '\x05\x76\x32\x4a\x4a\xb7\x31\xb7\xb7'
seed packed-last-p-chunk-junk-makes-a-header-start-code '\x0d\x00\xc5\xc5\x01\x00\xc5\x00\x00'
seed gaps-index-cut-a-chunk-past-it-named-as-sound '\x7a\xb7\xb7\xb7\xb7\xb7\xb7\x4a\x4a\x62\x62\x62\x62'
seed p-frame-after-a-key-frame-two-bytes-inverted '\x00\x01\x35\x49\x49'
seed gaps-p-frame-header-time-b-frame-passed-over '\x32\x01\x25\x01\x00'
seed first-key-spoilt-inside-a-key-chunk-gives-nothing '\x25\x01\x00\x05\x27'
seed packed-first-key-user-data-spoilt-an-entry-id '\x23\x01\x00\x0c\x09\x75\xb7\x4a\xad'
