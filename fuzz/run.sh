#!/usr/bin/env bash
# Builds the fuzz preset and runs the fuzz targets (every one, or those
# named) within one total time budget, several at once.
#
#   fuzz/run.sh [seconds] [target ...]
#
# `seconds` (240 by default) is the fuzzing time of the whole run, however
# many targets there are: FUZZ_JOBS targets run at once, so the targets
# take rounds = ceil(targets / FUZZ_JOBS) turns, and each runs seconds /
# rounds (at least 1 second). The build before it is not counted.
#
# Each target <name>_fuzz starts from its seed corpus fuzz/corpus/<name>/
# and, when present, the dictionary fuzz/<name>.dict and the extra libFuzzer
# flags in fuzz/<name>.options (one line, e.g. -max_len=65536; the default
# is -max_len=4096). New inputs go to the working corpus <work>/<name>/corpus,
# never to the seed folder. Exits non-zero when any target finds a crash, a leak,
# undefined behaviour, a timeout or an out-of-memory; it then prints the
# input that did it as hex and the target's report.
#
# Environment: FUZZ_JOBS targets at once (default: the number of cores),
# FUZZ_RSS_MB memory limit per target in MB (default 2048), FUZZ_WORK the
# folder for the working corpora and reports (default build/fuzz/work).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-240}"
shift || true
case "$seconds" in
  '' | *[!0-9]*) echo "run.sh: seconds must be a whole number" >&2; exit 2 ;;
esac

jobs="${FUZZ_JOBS:-$(nproc)}"
case "$jobs" in
  '' | *[!0-9]* | 0) echo "run.sh: FUZZ_JOBS must be a whole number above 0" >&2; exit 2 ;;
esac
rss_mb="${FUZZ_RSS_MB:-2048}"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantrel-ccache}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target vantrel_fuzz

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in fuzz/*_fuzz.cpp; do
    base="$(basename "$src" .cpp)"
    names+=("${base%_fuzz}")
  done
fi

# The budget split over the rounds of targets.
rounds=$(( (${#names[@]} + jobs - 1) / jobs ))
per_target=$(( seconds / rounds ))
[ "$per_target" -ge 1 ] || per_target=1
echo "run.sh: ${#names[@]} targets, $jobs at once, ${per_target} s each (${seconds} s in all)"

work="${FUZZ_WORK:-$root/build/fuzz/work}"
mkdir -p "$work"
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm

# Runs one target; its report goes to $work/<name>/log.
run_one() {
  local name="$1"
  local dir="$work/$name"
  rm -rf "$dir/artifacts" "$dir/rc"
  mkdir -p "$dir/corpus" "$dir/artifacts" "fuzz/corpus/$name"
  local scratch
  scratch="$(mktemp -d "$scratch_base/vantrel-fuzz-$name-XXXXXX")"
  local flags=(-max_len=4096)
  if [ -f "fuzz/$name.options" ]; then
    read -r -a flags < "fuzz/$name.options"
  fi
  [ -f "fuzz/$name.dict" ] && flags+=("-dict=fuzz/$name.dict")
  local rc=0
  # -timeout: one input; the outer timeout guards a hang of the whole run.
  VANTREL_FUZZ_SCRATCH="$scratch" timeout $((per_target + 120)) \
    "build/fuzz/fuzz/${name}_fuzz" "${flags[@]}" \
    -max_total_time="$per_target" -timeout=10 -rss_limit_mb="$rss_mb" \
    -malloc_limit_mb="$rss_mb" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1 || rc=$?
  rm -rf "$scratch"
  echo "$rc" >"$dir/rc"
}

running=0
for name in "${names[@]}"; do
  if [ ! -x "build/fuzz/fuzz/${name}_fuzz" ]; then
    echo "run.sh: no fuzz target $name" >&2
    exit 2
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait

failed=0
for name in "${names[@]}"; do
  dir="$work/$name"
  rc="$(cat "$dir/rc" 2>/dev/null || echo 1)"
  stats="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/log" | tail -n 1 || true)"
  execs="$(grep -E '^stat::number_of_executed_units' "$dir/log" | awk '{print $2}' || true)"
  if [ "$rc" = 0 ]; then
    printf '%-16s ok    %s\n' "$name" "${stats:-}"
    continue
  fi
  failed=1
  printf '%-16s FAILED (exit %s) after %s runs\n' "$name" "$rc" "${execs:-?}"
  for input in "$dir"/artifacts/*; do
    [ -f "$input" ] || continue
    echo "--- $(basename "$input") ($(stat -c %s "$input") bytes), as hex:"
    od -A x -t x1z -v "$input"
  done
  echo "--- report of $name:"
  # From the first line that names the fault, without the progress lines.
  sed -n '/ERROR\|runtime error\|check failed\|ALARM\|out-of-memory\|leak/,$p' "$dir/log" |
    grep -v -E '^#[0-9]+[[:space:]]|NEW_FUNC' | head -n 80
done
exit "$failed"
