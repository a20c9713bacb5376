#!/usr/bin/env bash
# Installs the public data packages the content generator reads (Tools/ContentGenerator/packages:
# pinned versions and a lock file with their checksums) with npm, without running any package
# scripts. The folder: ORVEL_CONTENT_PACKAGES_DIR, else .cache/content-packages in the repository
# (ignored by git). Prints nothing when the locked packages are already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root/Tools/ContentGenerator/packages"
target="${ORVEL_CONTENT_PACKAGES_DIR:-$root/.cache/content-packages}"
stamp="$target/node_modules/.orvel-lock"

if [ -f "$stamp" ] && cmp -s "$stamp" "$source_dir/package-lock.json"; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  # Debian's Node.js ships npm as a package of its own.
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: npm"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

mkdir -p "$target"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target/"
echo "Installing the content packages into $target"
(cd "$target" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
cp "$source_dir/package-lock.json" "$stamp"
