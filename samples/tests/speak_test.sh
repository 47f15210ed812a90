#!/bin/sh
# Runs the C and the Python example and compares their WAV files with tarvox's, and checks
# that a file that cannot be written is an error that leaves nothing.
#   speak_test.sh SPEAK SPEAK.PY TARVOX
set -eu
speak=$1 speak_py=$2 tarvox=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Hello world. Speak to me.' >"$work/text.txt"
"$tarvox" --wav "$work/tarvox.wav" "$work/text.txt"
"$speak" "Hello world. Speak to me." "$work/c.wav"
python3 "$speak_py" "Hello world. Speak to me." "$work/python.wav"
cmp "$work/tarvox.wav" "$work/c.wav"
cmp "$work/tarvox.wav" "$work/python.wav"
for program in "$speak" "python3 $speak_py"; do
  if $program "Hello." "$work/missing/x.wav" 2>"$work/err"; then
    echo "speak_test: $program wrote into a missing folder" >&2
    exit 1
  fi
  [ -s "$work/err" ] || { echo "speak_test: $program failed without a word" >&2; exit 1; }
done
[ ! -e "$work/missing" ]
echo "speak_test: both examples write tarvox's WAV file"
