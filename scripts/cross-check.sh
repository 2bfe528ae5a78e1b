#!/usr/bin/env bash
# Compiles for aarch64 with -fsyntax-only, once as the default build and once with DIZOV_SCALAR, the
# sources of the programs (not the tests, benchmarks or fuzz targets) that hold code for one kind of
# processor: intrinsics, target attributes, processor checks, the x86-64 and DIZOV_SCALAR branches,
# or an include of a header that holds them. Every other source compiles the same for any
# processor. Each compile command of such a file is checked (a file built into two programs twice),
# with the flags and the Qt headers of a configured host build: cross-check.sh BUILD [JOBS]
# Needs the cross compiler aarch64-linux-gnu-g++ (the set-up installs it): exits 3 where it is
# missing, 1 when any check fails (its errors are printed), 0 when all pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(cd "$1" && pwd -P)
jobs=${2:-2}
cxx=aarch64-linux-gnu-g++
command -v "$cxx" >/dev/null 2>&1 || { echo "cross: $cxx is missing" >&2; exit 3; }
db=$build/compile_commands.json
[ -f "$db" ] || { echo "cross: $db is missing (configure $build first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# What only one kind of processor compiles, outside comments.
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([a-z0-9]*intrin|arm_neon|arm_acle|cpuid)\.h>|^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|define).*(DIZOV_SCALAR|__x86_64__|__i386__|__aarch64__|__arm__|__ARM_NEON|__SSE|__AVX|__POPCNT__)|target\("|target_clones|__builtin_cpu_|__builtin_ia32_|_mm(256|512)?_[a-z]|DZ_TARGET_|DZ_X86_VARIANTS'
sources=$(cd "$root" && find . \( -path './build*' -o -path ./.git -o -path ./tests -o -path ./bench -o -path '*/tests' \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
marked=$(cd "$root" && for f in $sources; do sed 's|//.*||' "$f" | grep -qE "$pattern" && echo "$f"; done || true)
headers=$(printf '%s\n' $marked | grep '\.h$' || true)
{
  printf '%s\n' $marked | grep '\.cpp$' || true
  for h in $headers; do
    # shellcheck disable=SC2086
    (cd "$root" && grep -lF "#include \"$h\"" $sources | grep '\.cpp$') || true
  done
} | sort -u | sed "s|^|$root/|" >"$work/files"
[ -s "$work/files" ] || { echo "cross: no source holds code for one kind of processor" >&2; exit 1; }

# One response file a compile command of those sources: the host's flags without its compiler,
# output and sanitizers.
cat >"$work/args.cmake" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
file(READ "${DB}" db)
file(STRINGS "${FILES}" files)
string(JSON n LENGTH "${db}")
math(EXPR last "${n} - 1")
set(count 0)
foreach(i RANGE ${last})
  string(JSON src GET "${db}" ${i} file)
  if(NOT src IN_LIST files)
    continue()
  endif()
  string(JSON cmd GET "${db}" ${i} command)
  file(RELATIVE_PATH rel "${ROOT}" "${src}")
  if(rel MATCHES "^\\.\\./|^build|^bench/|^tests/|/tests/")
    continue()
  endif()
  separate_arguments(args UNIX_COMMAND "${cmd}")
  set(keep "")
  set(skip FALSE)
  set(seen_compiler FALSE)
  foreach(a IN LISTS args)
    if(skip)
      set(skip FALSE)
    elseif(NOT seen_compiler)
      if(NOT a MATCHES "ccache$")
        set(seen_compiler TRUE)
      endif()
    elseif(a STREQUAL "-o")
      set(skip TRUE)
    elseif(a STREQUAL "-c" OR a STREQUAL "${src}" OR a MATCHES "^-fsanitize" OR a MATCHES "^-march=|^-mtune=")
    else()
      string(REPLACE "\\" "\\\\" a "${a}")
      string(REPLACE "\"" "\\\"" a "${a}")
      string(APPEND keep "\"${a}\"\n")
    endif()
  endforeach()
  file(WRITE "${OUT}/${i}.rsp" "${keep}")
  file(WRITE "${OUT}/${i}.src" "${src}")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no compile command of those sources in ${DB}")
endif()
CMAKE
cmake -DDB="$db" -DROOT="$root" -DFILES="$work/files" -DOUT="$work" -P "$work/args.cmake"
# One check: the compile command, the variant ("default" or "scalar"); its errors land in a log of its own.
check() {
  local rsp=$1 variant=$2 src extra=()
  src=$(cat "${rsp%.rsp}.src")
  [ "$variant" = scalar ] && extra=(-DDIZOV_SCALAR)
  # The cross compiler's own headers first; the host's /usr/include only for what it lacks
  # (GL, the print system): Qt's headers come from the host's paths in the flags.
  if ! "$cxx" @"$rsp" "${extra[@]}" -idirafter /usr/include -fsyntax-only "$src" >"${rsp%.rsp}.$variant.log" 2>&1; then
    echo "${src#"$root"/} ($variant, command $(basename "${rsp%.rsp}"))" >>"$work/failed"
  fi
}
export -f check
export cxx root work
ls "$work"/*.rsp | sed 's/$/ default/; p; s/ default$/ scalar/' | xargs -P "$jobs" -n 2 bash -c 'check "$0" "$1"'
total=$(($(ls "$work"/*.rsp | wc -l) * 2))
files=$(wc -l <"$work/files")
if [ -s "$work/failed" ]; then
  for log in "$work"/*.log; do
    [ -s "$log" ] && head -n 20 "$log"
  done
  echo "cross: $(wc -l <"$work/failed") of $total checks failed for aarch64:"
  sed 's/^/  /' "$work/failed"
  exit 1
fi
echo "cross: all $total checks of $files sources passed for aarch64 (default and DIZOV_SCALAR)"
sed "s|^$root/|  |" "$work/files"
