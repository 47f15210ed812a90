#!/bin/sh
# Each shared library exports its interface alone: every symbol it defines for others
# matches the pattern given with it.
#   exports_test.sh LIBRARY PATTERN [LIBRARY PATTERN]...
set -eu
status=0
while [ $# -ge 2 ]; do
  extra=$(nm -D --defined-only "$1" | awk '{print $3}' | grep -Ev "$2" || true)
  if [ -n "$extra" ]; then
    echo "exports_test: $1 exports more than $2:" $extra >&2
    status=1
  fi
  shift 2
done
exit $status
