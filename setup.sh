#!/usr/bin/env bash
# One-step set-up on a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build optimised, start the program
#   ./setup.sh test   install what is missing, build optimised, run every test, then
#                     the sanitizer build's tests and a short fuzzing run
#   ./setup.sh fuzz [SECONDS]   run every fuzz target for SECONDS (default 300)
set -euo pipefail
cd "$(dirname "$0")"

install_missing_packages() {
  local wanted missing=()
  wanted=$(grep -v '^#' scripts/debian-packages.txt | grep -v '^$')
  for package in $wanted; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing_packages
    build
    exec build/bin/sayrel
    ;;
  test)
    install_missing_packages
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    scripts/robustness.sh test
    ;;
  fuzz)
    install_missing_packages
    scripts/robustness.sh fuzz "${2:-300}"
    ;;
  *)
    echo "usage: $0 run|test|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
