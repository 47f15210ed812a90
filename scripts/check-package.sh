#!/usr/bin/env bash
# Installs a built sayrel package with the packages built beside it (its dictionary,
# libsayrel, its development files and the Python module), uses the installed programs and
# library as a user would, and removes them again, checking that none of their files is
# left behind. As root.
#   scripts/check-package.sh sayrel_VERSION_ARCH.deb
set -euo pipefail
package=$(realpath "$1")
version=$(basename "$package" | cut -d_ -f2)
packages=("$package")
for name in sayrel-data libsayrel1 libsayrel-dev python3-sayrel; do
  packages+=("$(realpath "$(dirname "$package")"/"${name}_${version}"_*.deb)")
done
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The installed module under a server of its own, configured with a private copy of the
# system's own configuration as installed: Debian's speechd.conf names no module, so the
# server finds every installed one by itself, sayrel beside espeak-ng. Only the sound is
# sent elsewhere, to ALSA's null device.
speaks_through_speech_dispatcher() {
  local conf=$work/speechd
  cp -r /etc/speech-dispatcher "$conf"
  mkdir -p "$conf/log"
  ! grep -q '^ *AddModule' "$conf/speechd.conf" ||
    { echo "check-package: the system's speechd.conf names its modules" >&2; exit 1; }
  printf 'AudioOutputMethod "alsa"\n' >>"$conf/speechd.conf"
  export ALSA_CONFIG_PATH=$here/player/tests/alsa-null.conf
  export SPEECHD_ADDRESS=unix_socket:$conf/socket HOME=$conf XDG_RUNTIME_DIR=$conf
  setsid speech-dispatcher -s -t 0 -c unix_socket -S "$conf/socket" -C "$conf" -L "$conf/log" \
    -P "$conf/pid" </dev/null >"$conf/server.out" 2>&1 &
  local server=$!
  for _ in $(seq 100); do [ -S "$conf/socket" ] && break; sleep 0.1; done
  local listed spoken=0
  listed=$(timeout 30 spd-say -O 2>&1 || true)
  timeout 60 spd-say -o sayrel -w "Hello world" || spoken=$?
  kill -TERM -- -"$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  local module
  for module in sayrel espeak-ng; do
    [ "$module" = sayrel ] || [ -x "/usr/lib/speech-dispatcher-modules/sd_$module" ] || continue
    grep -qx " *$module" <<<"$listed" ||
      { echo "check-package: spd-say -O does not list $module: $listed" >&2; exit 1; }
  done
  [ "$spoken" -eq 0 ] || { echo "check-package: spd-say -o sayrel failed ($spoken)" >&2; exit 1; }
  echo "check-package: with the system's speechd.conf, spd-say -O lists" $listed
  echo "check-package: spd-say -o sayrel -w speaks"
}

# The library as a C program and a Python script use it: its flags from pkg-config, the
# example built with them, the module imported; and it exports its interface alone.
uses_libsayrel() {
  cc "$here/samples/c/speak.c" $(pkg-config --cflags --libs sayrel) -o "$work/speak"
  "$work/speak" "Hello world." "$work/c.wav"
  # With its byte code written, as root's first import does, which removal must take too.
  (cd "$work" && env -u PYTHONDONTWRITEBYTECODE /usr/bin/python3 -c \
    'import sayrel; sayrel.Synthesizer().to_wav("Hello world.", "h.wav")')
  cmp "$work/c.wav" "$work/h.wav"
  (cd "$work" && SAYREL_TARVOX=/usr/bin/tarvox /usr/bin/python3 "$here/python/tests/test_sayrel.py")
  local library player
  library=$(realpath /usr/lib/*/libsayrel.so.1)
  ! nm -D --defined-only "$library" | grep -v ' sayrel_' ||
    { echo "check-package: libsayrel exports more than sayrel_*" >&2; exit 1; }
  player=$(dpkg-query -L sayrel | grep '/libsayrel-player\.so$')
  ! nm -D --defined-only "$player" | grep -v ' MBR_' ||
    { echo "check-package: the player module exports more than MBR_*" >&2; exit 1; }
  echo "check-package: libsayrel builds with pkg-config, speaks from C and Python, exports sayrel_* alone;" \
    "the player module MBR_* alone"
}

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
for name in sayrel sayrel-data libsayrel1 libsayrel-dev python3-sayrel; do
  dpkg-query -L "$name" | while read -r path; do [ -d "$path" ] || echo "$path"; done
done >"$work/files"

/usr/bin/tarvox --version
printf 'Hello.\n' | /usr/bin/tarvox --wav "$work/hello.wav"
[ "$(head -c 4 "$work/hello.wav")" = RIFF ] || { echo "check-package: no WAV file written" >&2; exit 1; }
# Text that is not ASCII goes through the text-input library, loaded only then.
printf 'Caf\xc3\xa9 au lait.\n' >"$work/cafe.txt"
/usr/bin/tarvox --plain "$work/cafe.txt" >"$work/cafe.plain" && [ -s "$work/cafe.plain" ] ||
  { echo "check-package: tarvox cannot read UTF-8 text" >&2; exit 1; }
/usr/bin/sayrel --version
/usr/bin/sayrel --help >/dev/null
printf 'INIT\nQUIT\n' | /usr/lib/speech-dispatcher-modules/sd_sayrel | grep -q '^299 OK' ||
  { echo "check-package: the speech-dispatcher module does not start" >&2; exit 1; }
speaks_through_speech_dispatcher
uses_libsayrel
man -w tarvox
man -w sayrel
# How the module is reached, for those who look in the package's documentation.
grep -q 'DefaultModule sayrel' /usr/share/doc/sayrel/README.Debian ||
  { echo "check-package: README.Debian does not say how to make sayrel the default" >&2; exit 1; }
desktop-file-validate /usr/share/applications/sayrel.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.sayrel.Sayrel.metainfo.xml

DEBIAN_FRONTEND=noninteractive apt-get purge -y sayrel sayrel-data libsayrel1 libsayrel-dev python3-sayrel
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/files" || true)
[ -z "$left" ] || { echo "check-package: left behind after removal:" >&2; echo "$left" >&2; exit 1; }
[ ! -e /usr/lib/python3/dist-packages/sayrel ] ||
  { echo "check-package: the Python module's folder is left after removal" >&2; exit 1; }
echo "check-package: installed, used and removed cleanly"
