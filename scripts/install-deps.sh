#!/usr/bin/env bash
# Installs every Debian package the project needs. The lists live in scripts/packages/,
# one file per area; lines are package names, '#' starts a comment.
# Idempotent: apt-get update runs only when something is missing; silent when all is there.
# Then Debian's box2d source package is fetched for the build (fetch-box2d-source.sh) and the
# device's system font folder is filled as the calling user (install-device-fonts.sh).
# The content generator's public data packages are installed with npm (fetch-content-packages.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t wanted < <(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$here/fetch-box2d-source.sh"
"$here/fetch-content-packages.sh"
"$here/install-device-fonts.sh"
