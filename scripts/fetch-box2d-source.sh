#!/usr/bin/env bash
# Fetches Debian's box2d source package (the version the 2D physics is built from) with apt-get
# source, from the same archive as the binary packages; apt checks it against the archive's signed
# source index. The build applies the project's patch (Runtime/Physics2D/box2d/) to a copy of it.
# The folder: ORVEL_BOX2D_SOURCE_DIR, else .cache/box2d in the repository (ignored by git).
# Prints nothing when the source is already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="2.4.1-3"
target="${ORVEL_BOX2D_SOURCE_DIR:-$root/.cache/box2d}"
[ -f "$target/box2d-2.4.1/include/box2d/box2d.h" ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
list=/etc/apt/sources.list.d/orvel-deb-src.sources
if ! apt-get source --print-uris "box2d=$version" >/dev/null 2>&1; then
  if [ ! -f "$list" ]; then
    echo "Adding the Debian source index ($list)"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | "${sudo_cmd[@]}" tee "$list" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
fi

mkdir -p "$target"
staging="$(mktemp -d "$target/fetch.XXXXXX")"
chmod 755 "$staging"
trap 'rm -rf "$staging"' EXIT
# As root, apt would try to drop to its sandbox user, which cannot write the staging folder.
apt_options=()
[ "$(id -u)" -eq 0 ] && apt_options=(-o APT::Sandbox::User=root)
(cd "$staging" && apt-get source -qq "${apt_options[@]}" "box2d=$version" >/dev/null)
rm -rf "$target/box2d-2.4.1"
mv "$staging/box2d-2.4.1" "$target/box2d-2.4.1"
