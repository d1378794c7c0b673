#!/usr/bin/env bash
# Front-end lanes: type check, build, unit tests in jsdom, then the built bundle in Chromium.
# Writes JUnit reports to $RESULTS_DIR/ui-unit.xml and $RESULTS_DIR/ui-browser.xml.
set -uo pipefail
: "${RESULTS_DIR:?RESULTS_DIR must name the folder for the JUnit reports}"
mkdir -p "$RESULTS_DIR"
cd "$(dirname "$0")/../../ui"

if [ ! -d node_modules ]; then
  npm ci --no-audit --no-fund || exit 1
fi

status=0
run() { # name, command...
  local name=$1; shift
  echo "--- ui: $name"
  "$@" || { echo "--- ui: $name FAILED"; status=1; return 1; }
}

run typecheck npm run --silent typecheck
run build npx vite build --logLevel warn
run unit npx vitest run --reporter=default --reporter=junit \
  --outputFile.junit="$RESULTS_DIR/ui-unit.xml"
if [ -f dist/index.html ]; then
  run browser npx vitest run --config vitest.browser.config.ts --reporter=default --reporter=junit \
    --outputFile.junit="$RESULTS_DIR/ui-browser.xml"
else
  echo "--- ui: browser lane skipped, no build"
  status=1
fi
exit $status
