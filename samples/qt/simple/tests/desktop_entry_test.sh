#!/bin/sh
# Installs the desktop entry alone into a scratch prefix and validates it there, as
# desktop environments read it. desktop-file-validate exits 0 on some errors ("will be
# fatal in the future"), so any error it reports fails the test.
#   desktop_entry_test.sh BUILD_DIR SCRATCH_PREFIX DATADIR
set -eu
build=$1 prefix=$2 datadir=$3
rm -rf "$prefix"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component desktop_entry --prefix "$prefix" >/dev/null
report=$(desktop-file-validate "$prefix/$datadir/applications/sayrel.desktop") || { echo "$report"; exit 1; }
echo "$report"
! printf '%s\n' "$report" | grep -q ': error:'
