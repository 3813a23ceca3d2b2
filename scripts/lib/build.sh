# Quiet builds for the scripts: configure, build and run the tests of one build tree with a
# progress line instead of every compiler line, the whole output kept in a log whose path is
# printed when something fails. Sourced, not run:
#
#   root=$(cd "$(dirname "$0")/.." && pwd)
#   source "$root/scripts/lib/build.sh"
#   build_configure build-arm64 -DCMAKE_BUILD_TYPE=Release   # cmake -S $root -B build-arm64 -G Ninja ...
#   build_targets build-arm64 player                          # cmake --build (every target if none given)
#   build_ctest build-arm64 "arm64"                           # ctest, one summary line kept
#   build_seed_costs build-arm64                              # the longest tests first (build_ctest does it)
#   build_summary                                             # the summary lines, at the end
#
# Each function returns non-zero on failure after printing what failed (the last lines of the
# log, or the failing tests' output) and the log's path, so `set -e` scripts stop there.
# Logs go to <tree>/logs/{configure,build,test}.log. A relative tree is taken from $root.
# BUILD_JOBS sets the parallel jobs (default: every core). On a terminal the progress is one line
# rewritten in place; otherwise (CI, a pipe) a few lines: the quarters of the build.

: "${root:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
BUILD_JOBS=${BUILD_JOBS:-$(nproc)}
BUILD_SUMMARY=()

_build_dir() {  # tree -> absolute path
  if [[ $1 == /* ]]; then printf '%s' "$1"; else printf '%s' "$root/$1"; fi
}

_build_rel() {  # absolute path -> path relative to $root when inside it
  local p=$1
  printf '%s' "${p#"$root"/}"
}

# The last lines of a failed step's log, and where the whole of it is.
_build_failed() {  # what, log, [first line to show: a grep pattern]
  local what=$1 log=$2 from=${3:-}
  echo "!! $what failed; the full log: $(_build_rel "$log")" >&2
  BUILD_SUMMARY+=("$what: FAILED; log: $(_build_rel "$log")")
  if [[ -n $from ]] && grep -qE "$from" "$log"; then
    # From the first line that names the failure on, at most 40 lines.
    sed -n "/$from/,\$p" "$log" | head -n 40 >&2
  else
    tail -n 25 "$log" >&2
  fi
}

# Progress from ninja's "[done/total]" lines on stdin.
_build_progress() {  # label
  local label=$1 line done total quarter shown=0 tty=0 last_total=
  [[ -t 1 ]] && tty=1
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    # ninja counts again from the start after it re-runs cmake
    if [[ $total != "$last_total" ]]; then shown=0 last_total=$total; fi
    if ((tty)); then
      printf '\r\033[K%s [%d/%d]' "$label" "$done" "$total"
      continue
    fi
    # Off a terminal, one line a quarter: CI sees the build move without its every line.
    quarter=$((done * 4 / total))
    if ((quarter > shown)); then
      shown=$quarter
      printf '%s [%d/%d]\n' "$label" "$done" "$total"
    fi
  done
  ((tty)) && printf '\r\033[K'
  return 0
}

# cmake -S $root -B TREE -G Ninja OPTIONS...; quiet unless it fails.
build_configure() {  # tree, cmake options...
  local dir
  dir=$(_build_dir "$1")
  shift
  mkdir -p "$dir/logs"
  local log="$dir/logs/configure.log"
  if ! cmake -S "$root" -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
    _build_failed "configuring $(_build_rel "$dir")" "$log" 'CMake Error'
    return 1
  fi
}

# cmake --build TREE [--target TARGETS...] with one progress line; quiet when it succeeds.
build_targets() {  # tree, targets...
  local dir
  dir=$(_build_dir "$1")
  shift
  mkdir -p "$dir/logs"
  local log="$dir/logs/build.log" targets=()
  (($#)) && targets=(--target "$@")
  # The build's own status, through a file: a pipeline's status is its last command's unless the
  # caller set pipefail, and under set -e a failing pipeline would stop before the failure shows.
  local status=0 code="$dir/logs/build.status"
  { NINJA_STATUS='[%f/%t] ' cmake --build "$dir" -j "$BUILD_JOBS" "${targets[@]}" 2>&1; echo $? >"$code"; } |
    tee "$log" | _build_progress "building $(_build_rel "$dir")" || true
  status=$(cat "$code" 2>/dev/null || echo 1)
  if ((status != 0)); then
    _build_failed "building $(_build_rel "$dir")" "$log" '^FAILED: '
    return "$status"
  fi
}

# Gives a tree that has not run its tests yet the committed costs of the slowest ones
# (tests/costs.txt), so that ctest starts the longest first; a tree that has run keeps its own.
build_seed_costs() {  # tree
  local dir costs
  dir=$(_build_dir "$1")
  costs="$dir/Testing/Temporary/CTestCostData.txt"
  [[ -f $costs || ! -f "$root/tests/costs.txt" ]] && return 0
  mkdir -p "$(dirname "$costs")"
  { grep -v '^#' "$root/tests/costs.txt"; echo "---"; } >"$costs"
}

# ctest in TREE, the longest tests first; keeps one summary line under LABEL and, when tests fail, prints each failing
# test's own output (at most 60 lines a test) before the list of failures.
build_ctest() {  # tree, label, extra ctest options...
  local dir label=$2
  dir=$(_build_dir "$1")
  shift 2
  mkdir -p "$dir/logs"
  local log="$dir/logs/test.log" status=0 started=$SECONDS
  build_seed_costs "$dir"
  [[ -t 1 ]] && printf 'testing %s ...' "$(_build_rel "$dir")"
  ctest --test-dir "$dir" -j "$BUILD_JOBS" --output-on-failure --timeout 600 "$@" >"$log" 2>&1 || status=$?
  [[ -t 1 ]] && printf '\r\033[K'
  local counts labels
  counts=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
  # "engine = 6.48 sec*proc (213 tests)" -> "engine 213"
  labels=$(sed -nE 's/^([a-z0-9_-]+) += .*\(([0-9]+) tests?\)$/\1 \2/p' "$log" | paste -sd, - | sed 's/,/, /g')
  local line="$label: ${counts:-no test summary (ctest exit $status)}"
  [[ -n $labels ]] && line+=" [$labels]"
  line+=" in $((SECONDS - started)) s; log: $(_build_rel "$log")"
  BUILD_SUMMARY+=("$line")
  if ((status != 0)); then
    echo "!! $label: tests failed; the full log: $(_build_rel "$log")" >&2
    awk '
      /^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { show = ($0 ~ /\*\*\*/); n = 0; if (show) { gsub(/ \.\.\.+/, " ..."); print }; next }
      /^ *Start +[0-9]+:/ || /^[0-9]+% tests passed/ { show = 0; next }
      show && n < 60 { print; n++ }
      show && n == 60 { print "   ... (the rest is in the log)"; n++ }
    ' "$log" >&2
    sed -n '/The following tests FAILED:/,$p' "$log" >&2
    return "$status"
  fi
}

# Adds a line to the summary that build_summary prints.
build_note() { BUILD_SUMMARY+=("$*"); }

build_summary() {
  ((${#BUILD_SUMMARY[@]})) || return 0
  echo "== summary =="
  printf '  %s\n' "${BUILD_SUMMARY[@]}"
}
