#!/usr/bin/env bash
# Installs a built sayrel package, uses the installed programs as a user would, and
# removes it again, checking that none of its files is left behind. As root.
#   scripts/check-package.sh sayrel_VERSION_ARCH.deb
set -euo pipefail
package=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"
dpkg-query -L sayrel | while read -r path; do [ -d "$path" ] || echo "$path"; done >"$work/files"

/usr/bin/tarvox --version
printf 'Hello.\n' | /usr/bin/tarvox --wav "$work/hello.wav"
[ "$(head -c 4 "$work/hello.wav")" = RIFF ] || { echo "check-package: no WAV file written" >&2; exit 1; }
/usr/bin/sayrel --version
/usr/bin/sayrel --help >/dev/null
printf 'INIT\nQUIT\n' | /usr/lib/speech-dispatcher-modules/sd_sayrel | grep -q '^299 OK' ||
  { echo "check-package: the speech-dispatcher module does not start" >&2; exit 1; }
man -w tarvox
man -w sayrel
desktop-file-validate /usr/share/applications/sayrel.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.sayrel.Sayrel.metainfo.xml

DEBIAN_FRONTEND=noninteractive apt-get purge -y sayrel
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <"$work/files" || true)
[ -z "$left" ] || { echo "check-package: left behind after removal:" >&2; echo "$left" >&2; exit 1; }
echo "check-package: installed, used and removed cleanly"
