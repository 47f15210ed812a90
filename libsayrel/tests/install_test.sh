#!/bin/sh
# cmake --install into an empty staging folder, then what a user of libsayrel does there:
# pkg-config finds it, the C example builds with its flags and writes a WAV file.
#   install_test.sh BUILD_DIR SPEAK.C LIBDIR (LIBDIR as installed: /usr/local/lib)
set -eu
build=$1 example=$2 libdir=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" >/dev/null
# pkg-config puts the staging folder in front of the paths it gives, as for a sysroot.
export PKG_CONFIG_SYSROOT_DIR=$stage PKG_CONFIG_PATH=$stage$libdir/pkgconfig
cc "$example" $(pkg-config --cflags --libs sayrel) -o "$stage/speak"
LD_LIBRARY_PATH=$stage$libdir "$stage/speak" "Hello world." "$stage/hello.wav"
[ "$(head -c 4 "$stage/hello.wav")" = RIFF ] || { echo "install_test: no WAV file" >&2; exit 1; }
echo "install_test: installed, found by pkg-config, built against and run"
