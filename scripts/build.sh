#!/usr/bin/env bash
# Configures and builds one build type into build/<name>: release (default), asan, or clang (the
# release type compiled with Debian's Clang 14, which the sources must also build with).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
compiler=()
case "$kind" in
  release) type=RelWithDebInfo ;;
  asan) type=Asan ;;
  clang) type=RelWithDebInfo; compiler=(-DCMAKE_CXX_COMPILER=clang++-14) ;;
  *) echo "usage: scripts/build.sh [release|asan|clang]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DPELORIN_WERROR=ON "${compiler[@]}" >/dev/null
cmake --build "build/$kind"
