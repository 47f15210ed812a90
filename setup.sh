#!/usr/bin/env bash
# One-step set-up on a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build optimised, start the program
#   ./setup.sh test   install what is missing, build optimised, run every test, then
#                     the sanitizer build's tests and a short fuzzing run
#   ./setup.sh package  install what is missing, build the Debian package sayrel_*.deb here
#                       and check it with lintian
#   ./setup.sh fuzz [SECONDS]   run every fuzz target for SECONDS (default 300) or ten
#                               million executions, as many at once as there are cores
set -euo pipefail
cd "$(dirname "$0")"

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  run)
    scripts/install-packages.sh
    build
    exec build/bin/sayrel
    ;;
  test)
    scripts/install-packages.sh
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    scripts/robustness.sh test
    ;;
  package)
    scripts/install-packages.sh
    scripts/package.sh
    ;;
  fuzz)
    scripts/install-packages.sh
    scripts/robustness.sh fuzz "${2:-300}"
    ;;
  *)
    echo "usage: $0 run|test|package|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
