#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (the "fuzz" preset) and runs
# each for a bounded time, as many at once as there are cores, seeded from
# fuzz/seeds, the example snapshot and the JSON test suite in tests/data;
# prints what each target ran and found.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# TAVRIN_FUZZ_BUILD_DIR names the build directory (default build-fuzz). A
# crashing input is left in <build>/artifacts/<target>/; keep it as
# fuzz/regressions/<target>/<name> once fixed, and the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(snapshot_decoder pending_action_decoder date_reader info_plist_reader hostile_translation)
fi
build=${TAVRIN_FUZZ_BUILD_DIR:-build-fuzz}
suite=tests/data/jsontestsuite/test_parsing

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/%/_fuzzer}"

# One target a core at a time: each fuzzer runs in one process.
run_target() {
  local target=$1 corpus=$build/corpus/$1 seeds=$build/seeds/$1 artifacts=$build/artifacts/$1/
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$seeds" "$artifacts"
  cp fuzz/seeds/"$target"/* "$seeds"/
  local sources=("$corpus" "$seeds")
  case $target in
    snapshot_decoder | pending_action_decoder)
      cp data/example-snapshot.json "$seeds"/
      sources+=("$suite")
      ;;
  esac
  local status=0
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "${sources[@]}" >"$build/$target.log" 2>&1 ||
    status=$?
  echo "$status" >"$build/$target.status"
}
cores=$(nproc)
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= cores)); do wait -n || true; done
  run_target "$target" &
done
wait

failed=0
printf '%-24s %12s %10s %8s %8s\n' target executions exec/s corpus crashes
for target in "${targets[@]}"; do
  log=$build/$target.log
  status=$(cat "$build/$target.status")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  size=$(find "$build/corpus/$target" -type f | wc -l)
  crashes=$(find "$build/artifacts/$target/" -type f | wc -l)
  printf '%-24s %12s %10s %8s %8s\n' "$target" "${executions:-?}" "${rate:-?}" "$size" "$crashes"
  if ((status != 0)); then
    failed=1
    echo "fuzz: $target stopped with status $status; the end of $log:"
    tail -40 "$log"
  fi
done
exit $failed
