#!/bin/sh
# The include rules of docs/architecture.md, checked on every source file outside tests/:
# a folder's code includes its own headers and those of the folders its rule names, and the
# libraries Qt, Flite, ALSA and ICU only where they belong. Prints each forbidden include and
# fails. Usage: check-includes.sh [source directory]
cd "${1:-.}" || exit 2

# folder: what it may include from the project besides itself (a folder/ or one header)
rules='
regex:
phonetizer: regex/
platform:
textinput: phonetizer/ dictionary/ platform/
player: platform/
facades: phonetizer/ player/mbrplay.h platform/
dictionary: phonetizer/ platform/
tools: facades/ textinput/ platform/ phonetizer/conversion_settings.h phonetizer/lexicon.h
samples/qt/simple: facades/ textinput/ platform/ phonetizer/conversion_settings.h phonetizer/lexicon.h
speechd: facades/ textinput/ platform/ phonetizer/conversion_settings.h phonetizer/lexicon.h
include/sayrel:
libsayrel: include/sayrel/ facades/ textinput/ platform/ player/mbrplay.h phonetizer/lexicon.h
'
# library header prefix: the one folder whose code may include it
libraries='
Q samples/qt/simple/
flite/ player/
alsa/ player/
unicode/ textinput/
'

failures=$(mktemp) || exit 2
trap 'rm -f "$failures"' EXIT

echo "$rules" | while IFS=: read -r folder allowed; do
  [ -n "$folder" ] || continue
  for source in "$folder"/*.cc "$folder"/*.h; do
    [ -e "$source" ] || continue
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$source" | while read -r header; do
      case "$header" in "$folder"/*) continue ;; esac
      permitted=no
      for rule in $allowed; do
        case "$rule" in
          */) case "$header" in "$rule"*) permitted=yes ;; esac ;;
          *) [ "$header" = "$rule" ] && permitted=yes ;;
        esac
      done
      [ $permitted = yes ] || echo "$source: may not include \"$header\"" >>"$failures"
    done
    echo "$libraries" | while read -r prefix owner; do
      [ -n "$prefix" ] && [ "$folder/" != "$owner" ] || continue
      grep -q "^#include <$prefix" "$source" &&
        echo "$source: only $owner includes <$prefix...>" >>"$failures"
    done
  done
done

[ -s "$failures" ] || exit 0
cat "$failures"
exit 1
