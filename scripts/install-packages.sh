#!/usr/bin/env bash
# Installs, from Debian's packages, those of scripts/debian-packages.txt and of
# the names given that are missing; as root or through sudo.
#   scripts/install-packages.sh [PACKAGE...]
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for package in $(grep -v '^#' scripts/debian-packages.txt | grep -v '^$') "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
