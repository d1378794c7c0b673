#!/usr/bin/env bash
# A crawl of N new matches against the fake Riot's real rate windows, as a ratio to its floor.
# Targets: ratio <= 1.15 at N=60 (about 4 s), <= 1.03 at N=150 (over 2 minutes), no 429.
# CONNECT_DELAY_MS holds back every new connection to the fake Riot, as a TCP + TLS handshake
# over a real network does.
# Usage: bench/crawl.sh [N] [LATENCY_MS] [CONNECT_DELAY_MS]     (defaults: 60, 20, 0)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release >/dev/null
build/release/bench/crawl_bench "${1:-60}" "${2:-20}" "${3:-0}"
