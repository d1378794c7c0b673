#!/usr/bin/env bash
# Sets the machine up, builds Pelorin and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/pelorin "$@"
