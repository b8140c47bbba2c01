#!/usr/bin/env bash
# Records what a build of the widget shows a person, so that a change meant to
# move code without changing behaviour can be held to that: the renders of
# every family in both appearances, the inspected view trees, and the output
# and exit status of a fixed set of command invocations.
#
#   scripts/capture-outputs.sh BUNDLE_DIR OUT_DIR
#   diff -r OUT_BEFORE OUT_AFTER    # and compare the PNGs' pixels, see below
#
# The sample's habit ids are random on every run: they are replaced by
# placeholders. Paths of the bundle and the scratch container are replaced too.
set -uo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 2 || $1 == --help ]]; then
  echo "usage: scripts/capture-outputs.sh BUNDLE_DIR OUT_DIR" >&2
  exit 2
fi
bundle=$(realpath "$1")
out=$2
bin=$bundle/bin/tavrin-widget
[[ -x $bin ]] || { echo "capture: $bin is not a program" >&2; exit 2; }
mkdir -p "$out/renders" "$out/inspect" "$out/commands"
out=$(realpath "$out")

# A fixed scratch place, so that paths in messages are the same on every run.
scratch=/tmp/tavrin-capture
rm -rf "$scratch"
mkdir -p "$scratch/example" "$scratch/nine" "$scratch/empty" "$scratch/press"
chmod 700 "$scratch"/*
cp data/example-snapshot.json "$scratch/example/widget-snapshot.json"
/usr/bin/python3 - "$scratch/nine/widget-snapshot.json" <<'PY'
import json, sys
snapshot = json.load(open("data/example-snapshot.json"))
habits = snapshot["habits"]
for n in range(9 - len(habits)):
    extra = dict(habits[n % len(habits)])
    extra["id"] = "00000000-0000-4000-8000-%012d" % n
    extra["name"] = "Extra habit %d" % (n + 1)
    habits.append(extra)
json.dump(snapshot, open(sys.argv[1], "w"), indent=2)
PY
printf '{"day": 1,' >"$scratch/broken.json"
cp "$scratch/example/widget-snapshot.json" "$scratch/press/widget-snapshot.json"

placeholders() {
  sed -E -e "s|$bundle|<bundle>|g" -e "s|$scratch|<scratch>|g" \
    -e 's/[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}/<uuid>/g'
}

now=2025-03-02T12:00:00Z
for snapshot in example nine sample; do
  if [[ $snapshot == sample ]]; then
    source=(--request placeholder --container "$scratch/empty")
  else
    source=(--container "$scratch/$snapshot")
  fi
  for family in small medium large; do
    for appearance in light dark; do
      name=$snapshot-$family-$appearance
      "$bin" render --family "$family" --appearance "$appearance" --scale 2 --now "$now" \
        "${source[@]}" --out "$out/renders/$name.png" 2>"$out/renders/$name.stderr"
      echo "exit $?" >>"$out/renders/$name.stderr"
      "$bin" inspect --family "$family" --appearance "$appearance" --scale 2 --now "$now" \
        "${source[@]}" 2>&1 | placeholders >"$out/inspect/$name.json"
    done
  done
done
"$bin" render --family medium --format svg --now "$now" --container "$scratch/example" \
  --out "$out/renders/example-medium.svg"

# Each invocation: its words, then stdout, stderr and the exit status.
invocation=0
run() {
  invocation=$((invocation + 1))
  local file
  file=$(printf '%s/%03d.txt' "$out/commands" "$invocation")
  {
    echo "\$ tavrin-widget $*"
    "$bin" "$@" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
    local status=$?
    echo "--- stdout"
    cat "$scratch/stdout"
    echo "--- stderr"
    cat "$scratch/stderr"
    echo "--- exit $status"
  } | placeholders >"$file"
}

run
run --help
run --version
run nonsense
for command in check timeline press reload publish pending render inspect gallery host; do
  run "$command" --help
  run "$command" --bogus-option
done
run check data/example-snapshot.json
run check "$scratch/nine/widget-snapshot.json"
run check "$scratch/broken.json"
run check "$scratch/missing.json"
run check --container "$scratch/example"
run check --container "$scratch/empty"
run check --container "$scratch/nowhere"
run timeline --container "$scratch/example" --now "$now"
run timeline --container "$scratch/example" --now 2101-01-01T00:00:00Z
run timeline --container "$scratch/empty" --now "$now"
run timeline --container "$scratch/example" --now yesterday
run render --family huge --out "$scratch/x.png"
run render --family small --scale 100 --out "$scratch/x.png"
run render --family small
run inspect --appearance grey --family small
run press --container "$scratch/press" --habit 3F2A9C1E-6B4D-4E8A-9F71-2C5D8E0B1A43
run press --container "$scratch/press" --habit not-a-uuid --day 20150
run publish --container "$scratch/press" --no-reload "$scratch/broken.json"
run publish --container "$scratch/press" --no-reload data/example-snapshot.json
run pending --container "$scratch/press"
run pending --container "$scratch/press" --json
run pending --container "$scratch/press" --remove
run pending --container "$scratch/press" --remove 3F2A9C1E-6B4D-4E8A-9F71-2C5D8E0B1A43
rm -rf "$scratch"
echo "capture: $(find "$out" -type f | wc -l) files in $out"
