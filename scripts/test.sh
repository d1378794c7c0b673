#!/usr/bin/env bash
# Sets the machine up, builds the three builds and runs every test lane. Ends with one line that
# totals every lane; exits non-zero when a build or a test failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
results=$root/build/test-results
rm -rf "$results" && mkdir -p "$results"
status=0
jobs=$(nproc)

step() { # name, command...
  local name=$1 started=$SECONDS; shift
  echo "=== $name"
  if ! "$@"; then
    echo "=== $name: FAILED after $((SECONDS - started)) s"
    status=1
    return 1
  fi
  echo "=== $name: done in $((SECONDS - started)) s"
}

step setup scripts/setup.sh || exit 1

# Every program the builds and lanes start. One missing here would otherwise surface as a lane
# failing halfway with ENOENT; stop before building and name it.
missing=()
for program in cmake ninja ctest clang++-14 node npm npx Xvfb /usr/bin/WebKitWebDriver /usr/bin/chromium import xdotool; do
  command -v "$program" >/dev/null 2>&1 || missing+=("$program")
done
# The window lane closes a window as a window manager would, through Debian's Python X library.
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || missing+=("/usr/bin/python3 with Xlib (python3-xlib)")
if [ "${#missing[@]}" -gt 0 ]; then
  echo "=== missing programs: ${missing[*]} (scripts/setup.sh must install them)" >&2
  exit 1
fi
step "build release" scripts/build.sh release
step "build asan" scripts/build.sh asan
step "build clang" scripts/build.sh clang

for kind in release asan; do
  if [ -x "build/$kind/tests/pelorin_tests" ]; then
    step "native tests ($kind)" ctest --test-dir "build/$kind" -j "$jobs" --output-on-failure \
      --output-junit "$results/native-$kind.xml"
  fi
done

for lane in scripts/lanes/*.sh; do
  [ -e "$lane" ] || continue
  step "lane $(basename "$lane" .sh)" env RESULTS_DIR="$results" bash "$lane"
done

node scripts/junit-totals.mjs "$results"/*.xml || status=1
exit $status
