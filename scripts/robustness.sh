#!/usr/bin/env bash
# The robustness checks that follow the normal build and tests:
#   scripts/robustness.sh test          every test again under AddressSanitizer and
#                                       UndefinedBehaviorSanitizer (build-asan), then
#                                       each fuzz target for a short while (build-fuzz)
#   scripts/robustness.sh fuzz SECONDS  each fuzz target for SECONDS
# A fuzz target's findings are kept in build-fuzz/artifacts/, its grown corpus
# in build-fuzz/corpus/; the seeds in fuzz/corpus/ are never changed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-festival.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitizer_tests() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAYREL_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

build_fuzzers() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAYREL_FUZZ=ON
  cmake --build build-fuzz -j "$jobs" --target fuzzers
}

# Runs every fuzz target for $1 seconds; a crash, a leak, undefined behaviour,
# a run over 10 s or over 2 GB fails it, and the input is kept as an artifact.
run_fuzzers() {
  local seconds=$1 passed=0 failed=0
  mkdir -p build-fuzz/artifacts
  for fuzzer in build-fuzz/fuzz/*_fuzzer; do
    local name seeds work log
    name=$(basename "$fuzzer" _fuzzer)
    seeds=fuzz/corpus/$name
    work=build-fuzz/corpus/$name
    log=build-fuzz/artifacts/$name.log
    mkdir -p "$work"
    # The engine's diagnostics on malformed input fill gigabytes over a long run;
    # the log keeps its end, where the verdict and any report stand.
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/artifacts/$name-" "$work" "$seeds" 2>&1 |
        tail -c 8000000 >"$log"
      [ "${PIPESTATUS[0]}" -eq 0 ]; then
      echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log"), nothing found"
      passed=$((passed + 1))
    else
      echo "fuzz $name: FAILED, see $log and build-fuzz/artifacts/$name-*" >&2
      tail -n 40 "$log" >&2
      failed=$((failed + 1))
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  test)
    sanitizer_tests
    build_fuzzers
    run_fuzzers 20
    ;;
  fuzz)
    build_fuzzers
    run_fuzzers "${2:-300}"
    ;;
  *)
    echo "usage: $0 test | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
