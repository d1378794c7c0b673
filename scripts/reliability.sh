#!/usr/bin/env bash
# The reliability suite (not part of scripts/test.sh): three runs of the released build in the real
# window, each printing its figures, then a summary.
#   1. faults: the fake Riot, back-end and League client failing as ordered under every command the
#      page calls and under whole crawls (tests/reliability/faults.mjs);
#   2. durability: the program killed with SIGKILL while it saves the key, in a loop of saves and in
#      the real window (tests/reliability/durability.mjs; RELIABILITY_KILLS, default 400, and
#      RELIABILITY_WINDOW_KILLS, default 30);
#   3. secrets: the window tour at debug level, no key or password in the log or the page's console
#      (tests/window/tour.test.mjs).
# Exits non-zero when any of them fails. Builds build/release first (scripts/build.sh release).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release || exit 1
export PELORIN_BINARY=$PWD/build/release/pelorin
export RESULTS_DIR=$PWD/build/test-results/reliability
mkdir -p "$RESULTS_DIR"

status=()
run() {
  local name=$1
  shift
  echo "=== $name"
  "$@" 2>&1 | tee "$RESULTS_DIR/$name.log"
  local rc=${PIPESTATUS[0]}
  status+=("$name:$rc")
}

run faults node tests/reliability/faults.mjs
run durability node tests/reliability/durability.mjs "${RELIABILITY_KILLS:-400}" "${RELIABILITY_WINDOW_KILLS:-30}"
run secrets node --test --test-reporter=tap tests/window/tour.test.mjs

echo
echo "=== reliability summary"
grep -E '^(faults:|  (lcu|riot|backend|crawl) |  crashes|  secrets)' "$RESULTS_DIR/faults.log"
grep -E '^(durability:|  (kills|settings))' "$RESULTS_DIR/durability.log"
sed -n 's/^ *# tour: \(.*\)/secrets: the tour at debug level: \1/p' "$RESULTS_DIR/secrets.log"
failed=0
for entry in "${status[@]}"; do
  name=${entry%%:*}
  rc=${entry##*:}
  if [ "$rc" = 0 ]; then
    echo "$name: passed"
  else
    echo "$name: FAILED (exit $rc; see $RESULTS_DIR/$name.log)"
    failed=$((failed + 1))
  fi
done
echo "reliability: $((${#status[@]} - failed)) passed, $failed failed"
[ "$failed" = 0 ]
