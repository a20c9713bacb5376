#!/usr/bin/env bash
# Fills the simulated device's system font folder with the font files of the installed Debian
# font packages. Runs as the calling user (the folder is under the device root, not the system),
# copies only what is missing or changed, and prints nothing when all is there.
# The folder: ORVEL_SYSTEM_FONTS_PATH, else System/Library/Fonts/Cache under the device root
# (ORVEL_DEVICE_ROOT, else $HOME/.orvel-device), as the engine finds it.
set -euo pipefail

device_root="${ORVEL_DEVICE_ROOT:-${HOME:-/tmp}/.orvel-device}"
target="${ORVEL_SYSTEM_FONTS_PATH:-$device_root/System/Library/Fonts/Cache}"

sources=()
for pkg in fonts-dejavu-core fonts-liberation2; do
  while IFS= read -r file; do
    case "$file" in
      *.ttf|*.otf|*.ttc) [ -f "$file" ] && sources+=("$file") ;;
    esac
  done < <(dpkg-query -L "$pkg" 2>/dev/null || true)
done
[ ${#sources[@]} -eq 0 ] && exit 0

mkdir -p "$target"
for file in "${sources[@]}"; do
  dest="$target/$(basename "$file")"
  cmp -s "$file" "$dest" 2>/dev/null || cp -f "$file" "$dest"
done
