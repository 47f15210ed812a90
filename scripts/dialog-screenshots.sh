#!/usr/bin/env bash
# Photographs the dialog as a user sees it: on a virtual X screen with a window manager,
# with a line of text typed in, at scale 1 and at scale 2, into docs/. Run after a build;
# installs the X tools it needs when they are missing.
#   scripts/dialog-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh xvfb openbox xdotool imagemagick
program=$PWD/build/bin/sayrel
work=$(mktemp -d)
pids=()
trap 'cleanup_shot; rm -rf "$work"' EXIT

# shoot SCALE FILE
shoot() {
  local scale=$1 file=$2
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  pids+=($!)
  exec 3>&-
  while [ ! -s "$work/display" ]; do sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
  : >"$work/display"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  (cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$program") 2>/dev/null &
  pids+=($!)
  local window
  window=$(xdotool search --sync --name '^Sayrel$' | tail -n 1)
  xdotool windowactivate --sync "$window"
  sleep 1
  xdotool type --delay 30 'Hello! Sayrel reads English text aloud.'
  sleep 0.5
  import -frame -window "$window" "$file"
  echo "dialog-screenshots: $file at scale $scale"
  cleanup_shot
}

cleanup_shot() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

shoot 1 docs/sayrel-dialog.png
shoot 2 docs/sayrel-dialog-scale2.png
