#!/usr/bin/env bash
# Configures and builds one build type into build/<name>: release (default) or asan.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release) type=RelWithDebInfo ;;
  asan) type=Asan ;;
  *) echo "usage: scripts/build.sh [release|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DPELORIN_WERROR=ON >/dev/null
cmake --build "build/$kind"
