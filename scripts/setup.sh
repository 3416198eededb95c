#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzz targets need,
# when any is missing, and makes the locales that tests run under: one with a
# decimal comma for the tests of locale-free numbers, and one whose system
# texts are longer than FFmpeg's buffer for them.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ musl-tools ccache pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev
  libpugixml-dev libjpeg-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-noto-color-emoji xvfb xauth imagemagick
  locales strace fusefat dosfstools
  weston qt6-wayland
  clang libclang-rt-dev
)
LOCALES=(de_DE.UTF-8 ja_JP.UTF-8)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# One query for all of them: a package dpkg does not know, or has not installed, is missing.
declare -A installed=()
while read -r status package; do
  [ "$status" = "ii" ] && installed[$package]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for wanted in "${LOCALES[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${wanted/UTF-8/utf8}"; then
    $SUDO localedef -i "${wanted%%.*}" -f UTF-8 "$wanted"
  fi
done
