#!/usr/bin/env bash
# Times parse + summary of a match timeline against Node's JSON.parse alone of the same text, on
# this machine in this run, and prints the ratio (target: at most 2).
# Usage: bench/timeline.sh [FILE] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
file=${1:-tests/fixtures/riot/timeline-EUN1_3970498402.json}
rounds=${2:-3}
scripts/build.sh release >/dev/null

node_bench() {
  node -e '
    const text = require("fs").readFileSync(process.argv[1], "utf8");
    const times = [];
    let sink = 0;
    for (let i = 0; i < 210; i++) {
      const start = process.hrtime.bigint();
      const value = JSON.parse(text);
      const stop = process.hrtime.bigint();
      sink += value.info.frames.length;
      if (i >= 10) times.push(Number(stop - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    if (sink === 0) process.exit(1);
    console.log(times[times.length >> 1].toFixed(4));
  ' "$1"
}

# Rounds alternate the two sides so that a slow spell of the machine hits both; the best median
# of each side is compared.
best_native=
best_node=
for ((round = 1; round <= rounds; round++)); do
  native=$(build/release/bench/timeline_bench "$file" 200)
  js=$(node_bench "$file")
  echo "round $round: parse+summarise ${native} ms, JSON.parse ${js} ms"
  best_native=$(awk -v a="$native" -v b="${best_native:-$native}" 'BEGIN { print (a < b ? a : b) }')
  best_node=$(awk -v a="$js" -v b="${best_node:-$js}" 'BEGIN { print (a < b ? a : b) }')
done
awk -v n="$best_native" -v j="$best_node" -v f="$file" 'BEGIN {
  printf "%s: parse+summarise %.3f ms, JSON.parse %.3f ms, ratio %.2f (target <= 2)\n", f, n, j, n / j
}'
