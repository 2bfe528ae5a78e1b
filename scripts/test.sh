#!/usr/bin/env bash
# Sets up, builds and runs every test, phase by phase: the normal build and its tests (every
# instruction-set variant the processor runs, the plain code included), the aarch64 syntax check
# (beside the later phases), every test again with AddressSanitizer, UndefinedBehaviorSanitizer and
# the assertions, and the fuzz targets briefly. Window tests run on the offscreen platform. A
# failing phase does not stop the later ones: each is summed up at the end, and the command ends
# non-zero when any failed. Interrupted, it ends the check beside it too.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/main-options.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
summary=()
failed=0

# phase NAME COMMAND...: runs one phase and notes its result and time. Exit status 3 means
# "skipped" (what the phase needs is missing; the command says what).
phase() {
  local name=$1 start rc=0
  shift
  echo "test: == $name"
  start=$(date +%s)
  "$@" || rc=$?
  note "$name" "$rc" $(($(date +%s) - start))
}
note() {
  local result=ok
  case $2 in
    0) ;;
    3) result="skipped" ;;
    *) result="FAILED (exit $2)"; failed=1 ;;
  esac
  summary+=("$(printf '%-10s %-18s %5d s' "$1" "$result" "$3")")
}

phase setup "$root/scripts/setup.sh"
# The normal build carries the benchmarks (build/bench) and is configured as scripts/run.sh
# configures it, so that neither rebuilds after the other. Any compiler warning in the project's
# own code fails a build.
phase build "$root/scripts/build.sh" "$root/build" "${main_options[@]}"
phase tests ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# The aarch64 syntax check needs only the normal build's compile commands: it runs on two cores
# beside the phases below, in a session of its own that an interruption ends, and its output is
# shown at the end.
cross_log=$(mktemp)
cross_start=$(date +%s)
setsid "$root/scripts/cross-check.sh" "$root/build" 2 >"$cross_log" 2>&1 &
cross_pid=$!
stop() {
  kill -TERM -- -"$cross_pid" 2>/dev/null
  wait "$cross_pid" 2>/dev/null
  rm -f "$cross_log"
  echo "test: interrupted" >&2
  exit 130
}
trap stop INT TERM

# One clang build with AddressSanitizer, UndefinedBehaviorSanitizer and the assertions
# (DIZOV_ASSERT follows DIZOV_SANITIZE) runs every test again and carries the fuzz targets, built
# over the core libraries. Where clang's fuzzer runtime cannot be had, a GCC build runs the tests
# and the fuzz phase is skipped. Optimised as the sanitizers advise (-O1), with line tables only:
# their reports name every frame's file and line.
san=$root/build-san
san_flags=(-DDIZOV_SANITIZE=ON -DDIZOV_ASSERT=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
asan() {
  local rc=0
  "$root/scripts/fuzz-build.sh" "$san" all "${san_flags[@]}" || rc=$?
  if [ "$rc" = 3 ]; then
    san=$root/build-asan
    "$root/scripts/build.sh" "$san" "${san_flags[@]}" -DDIZOV_BENCH=OFF -DDIZOV_WERROR=ON || return
  elif [ "$rc" != 0 ]; then
    return "$rc"
  fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$san" -LE fuzz --output-on-failure -j"$jobs"
}
phase sanitizers asan

# The fuzz targets, each run briefly from a fixed seed.
fuzz() {
  [ -d "$san/fuzz" ] || { echo "fuzz: no fuzz targets were built (clang's fuzzer runtime is missing)" >&2; return 3; }
  ctest --test-dir "$san" -L fuzz --output-on-failure -j"$jobs"
}
phase fuzz fuzz

rc=0
wait "$cross_pid" || rc=$?
echo "test: == cross (aarch64)"
cat "$cross_log"
rm -f "$cross_log"
note cross "$rc" $(($(date +%s) - cross_start))

echo "test: summary"
for line in "${summary[@]}"; do echo "test:   $line"; done
if [ "$failed" != 0 ]; then
  echo "test: FAILED" >&2
  exit 1
fi
echo "test: all phases passed"
