#!/usr/bin/env bash
# Seeds of the picture reader, made into the folder given: a PNG and a GIF from
# FFmpeg, baseline, grey and progressive JPEGs from ImageMagick, a JPEG cut short,
# a progressive one whose header declares 20000 x 20000 pixels, and a grey one of
# zero-padded restart intervals.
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

# JPEGs of zero-padded restart intervals, as hex: a segment of its code and data;
# the coded data of a scan of blocks, each block's data followed by eight zero
# bytes, which its decoder passes over or takes into its bits, with a restart
# marker between; tables of two codes each (00 and 01: a DC difference of no
# bits and of five; a coefficient of one bit and the end of the block), every
# quantiser 1, with a restart interval of one block.
segment() { printf 'FF%s%04X%s' "$1" $((${#2} / 2 + 2)) "$2"; }
padded_blocks() {
  local n
  for ((n = 0; n < $1; ++n)); do
    printf '%s0000000000000000' "$2"
    if ((n < $1 - 1)); then printf 'FFD%d' $((n % 8)); fi
  done
}
tables=$(segment DB "00$(printf '01%.0s' {1..64})")
tables+=$(segment C4 00000200000000000000000000000000000005)$(segment C4 10000200000000000000000000000000000100)
tables+=$(segment DD 0001)
write_hex() { printf "$(sed 's/../\\x&/g' <<<"$1")" >"$2"; }
# Each block 0x7E and a coded 0xFF (0xFF 0) before its zeros; one shade.
ends_in_ff=7EFF00
# Each block 24 zero bytes (a DC difference of 0, each coefficient -1): its
# decoder takes the zeros after them as more, as in a file filled out with zeros.
zeros=$(printf '00%.0s' {1..24})
# A grey picture of 128 x 64 pixels, its blocks ending in a coded 0xFF.
write_hex "FFD8${tables}$(segment C0 080040008001011100)$(segment DA 010100003F00)$(padded_blocks 128 $ends_in_ff)FFD9" \
  "$out/padded-restarts.jpg"
# A picture of 256 x 256 pixels in two components, each in a scan of its own:
# the first's blocks ending in a coded 0xFF, the second's of zeros. Its decoder
# takes a few of the zeros at the end of the first scan into its bits, which
# the reader finds change nothing, and so goes on to read the second, whose
# thousand zero runs it then copies the file without: a copy that costs more
# than its bytes a run costs more than a reading may.
write_hex "FFD8${tables}$(segment C0 080100010002011100021100)$(segment DA 010100003F00)$(padded_blocks 1024 $ends_in_ff)$(segment DA 010200003F00)$(padded_blocks 1024 "$zeros")FFD9" \
  "$out/zero-padded-restarts.jpg"
