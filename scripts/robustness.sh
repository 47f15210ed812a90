#!/usr/bin/env bash
# The robustness checks that follow the normal build and tests:
#   scripts/robustness.sh test          every test again under AddressSanitizer and
#                                       UndefinedBehaviorSanitizer (build-asan), the
#                                       tests that run threads under ThreadSanitizer
#                                       (build-tsan), then each fuzz target for a short
#                                       while (build-fuzz)
#   scripts/robustness.sh fuzz SECONDS  each fuzz target for SECONDS (or ten million
#                                       executions)
# A fuzz target's findings are kept in build-fuzz/artifacts/, its grown corpus
# in build-fuzz/corpus/; the seeds in fuzz/corpus/ are never changed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitizer_tests() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAYREL_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

# The engines on threads of their own, libsayrel's handles on eight threads, and the
# player with its synthesis and sound threads. Only these programs are built; ctest is
# told to pass over the others
# (the tests discovered nowhere are listed as *_NOT_BUILT, the dialog's by name).
thread_sanitizer_tests() {
  local targets=(engines_on_threads_test sayrel_test tarvox speak) source
  for source in player/tests/*_test.cc; do targets+=("$(basename "$source" .cc)"); done
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAYREL_SANITIZE_THREAD=ON
  cmake --build build-tsan -j "$jobs" --target "${targets[@]}"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -E '_NOT_BUILT$|^sayrel_dialog_test$'
}

build_fuzzers() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAYREL_FUZZ=ON
  cmake --build build-fuzz -j "$jobs" --target fuzzers
}

# Runs one fuzz target until $2 seconds or ten million executions have passed; a
# crash, a leak, undefined behaviour, a run over 10 s or over 2 GB fails it, and the
# input is kept as an artifact. The engine's diagnostics on malformed input would fill
# gigabytes over a long run, so the target's own output is closed; libFuzzer's lines
# and the sanitizers' reports still reach the log.
run_fuzzer() {
  local fuzzer=$1 seconds=$2 name
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "build-fuzz/corpus/$name"
  "$fuzzer" -max_total_time="$seconds" -runs=10000000 -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -artifact_prefix="build-fuzz/artifacts/$name-" \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"build-fuzz/artifacts/$name.log" 2>&1
}

# Runs every fuzz target for $1 seconds, as many at once as there are cores.
run_fuzzers() {
  local seconds=$1 passed=0 failed=0 fuzzer name log
  mkdir -p build-fuzz/artifacts
  for fuzzer in build-fuzz/fuzz/*_fuzzer; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    name=$(basename "$fuzzer" _fuzzer)
    (
      status=0
      run_fuzzer "$fuzzer" "$seconds" || status=$?
      echo "$status" >"build-fuzz/artifacts/$name.status"
    ) &
  done
  wait
  for fuzzer in build-fuzz/fuzz/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    log=build-fuzz/artifacts/$name.log
    if [ "$(cat "build-fuzz/artifacts/$name.status")" -eq 0 ]; then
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
    thread_sanitizer_tests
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
