#!/bin/sh
# Runs the C and the Python example and compares their WAV files with tarvox's, and checks
# that a file that cannot be written is an error that leaves nothing.
#   speak_test.sh TARVOX SPEAK [SPEAK.PY]
set -eu
tarvox=$1 speak=$2 speak_py=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="Hello world. Speak to me."
printf '%s' "$text" >"$work/text.txt"
"$tarvox" --wav "$work/tarvox.wav" "$work/text.txt"
set -- "$speak"
[ -z "$speak_py" ] || set -- "$@" "python3 $speak_py"
for program in "$@"; do
  $program "$text" "$work/example.wav"
  cmp "$work/tarvox.wav" "$work/example.wav"
  rm "$work/example.wav"
  if $program "Hello." "$work/missing/x.wav" 2>"$work/err"; then
    echo "speak_test: $program wrote into a missing folder" >&2
    exit 1
  fi
  [ -s "$work/err" ] || { echo "speak_test: $program failed without a word" >&2; exit 1; }
done
[ ! -e "$work/missing" ]
echo "speak_test: $# examples write tarvox's WAV file"
