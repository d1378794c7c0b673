#!/usr/bin/env bash
# Lane 4: the real window. The released build of pelorin under an Xvfb display of the lane's own,
# driven through WebKitWebDriver with temporary XDG folders. Writes $RESULTS_DIR/window.xml and the
# screenshots beside it.
set -euo pipefail
cd "$(dirname "$0")/../.."
results=${RESULTS_DIR:-$PWD/build/test-results}
mkdir -p "$results"
export RESULTS_DIR=$results
export PELORIN_BINARY=${PELORIN_BINARY:-$PWD/build/release/pelorin}
if [ ! -x "$PELORIN_BINARY" ]; then
  echo "window lane: $PELORIN_BINARY is not built" >&2
  exit 1
fi
exec node --test --test-concurrency=1 \
  --test-reporter=tap --test-reporter-destination=stdout \
  --test-reporter=junit --test-reporter-destination="$results/window.xml" \
  tests/window/
