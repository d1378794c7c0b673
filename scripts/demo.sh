#!/usr/bin/env bash
# Shows Pelorin with data on every page, without a Riot key or the back-end: it starts stand-ins on
# loopback (the test fakes: a Riot API and a back-end whose invented players are made from sample
# matches, and a League client in champion select) and the program pointed at them, with a stand-in
# Riot key and temporary data, config and cache folders. Closing the window (or Ctrl-C) stops all
# of it and removes those folders. Arguments are passed to the program.
# PELORIN_DEMO_BUILT=1 skips the set-up and the build and uses build/release as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${PELORIN_DEMO_BUILT:-}" ]; then
  scripts/setup.sh
  scripts/build.sh release
fi
bin=build/release
if [ ! -x "$bin/pelorin" ] || [ ! -x "$bin/tests/fake_riot_server" ]; then
  echo "demo: $bin is not built (scripts/build.sh release builds it)" >&2
  exit 1
fi

umask 077
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pelorin-demo-XXXXXX")
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # The web view's helper processes may still be writing their caches a moment after pelorin ends.
  for _ in $(seq 50); do
    rm -rf "$tmp" 2>/dev/null && break
    sleep 0.1
  done
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts a fake from the test build and sets `line` to the first line it prints (where it listens).
start_fake() {
  local name=$1 out="$tmp/$1.out"
  shift
  "$bin/tests/$name" "$@" >"$out" &
  pids+=($!)
  for _ in $(seq 300); do
    if read -r line <"$out"; then return; fi
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  echo "demo: $name did not start" >&2
  exit 1
}

riot_key=RGAPI-00000000-pelorin-demo-key
app_key=$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')
now_ms=$(($(date +%s) * 1000))
# Games of the last days, so that a crawl of the current season finds them; a live game begun ten
# minutes ago. Both stand-ins make their players and games from the same options, so the back-end
# holds the statistics of the very games the Riot API serves.
newest_ms=$((now_ms - 3600000))
start_fake fake_riot_server --port 0 --key "$riot_key" \
  --newest-ms "$newest_ms" --live-start-ms $((now_ms - 600000))
riot_base=${line#listening on }
start_fake fake_backend_server 0 "$app_key" --newest-ms "$newest_ms"
backend_url=http://127.0.0.1:${line#listening }
# The lobby's local player is the fake Riot's first player, Ab Cd#EUW. Its lockfile folder lies
# under our own temporary folder.
TMPDIR=$tmp start_fake fake_league_client_server \
  --local-puuid Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-
read -r _ lcu_port local_app_data <<<"$line"

mkdir -p "$tmp/data/com.pelorin" "$tmp/config/com.pelorin" "$tmp/cache"
printf '%s\n' "$app_key" >"$tmp/config/com.pelorin/backend-app-key"
printf '{"riot_api_key":"%s"}' "$riot_key" >"$tmp/data/com.pelorin/settings.json"

# Without the bridge's debug lines, which would bury the hint below.
PELORIN_LOG=${PELORIN_LOG:-info} \
  PELORIN_RIOT_API_BASE=$riot_base SOLVANE_API_URL=$backend_url LOCALAPPDATA=$local_app_data \
  XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache \
  "$bin/pelorin" "$@" &
pids+=($!)

cat <<EOF
Pelorin demo: stand-in services on loopback (a Riot API, the back-end and a League client in
champion select), invented players made from sample matches, a stand-in Riot key. The real Riot API
and back-end are never called; champion and item images still come from their public sites.
  - Home lists the players the stand-in back-end knows under RECENT TARGETS: click one.
  - Or crawl Ab Cd#EUW: type  Ab Cd  under RIOT ID,  EUW  after the #, press CRAWL. Its page opens;
    its tabs are CHAMPIONS, HISTORIQUE, CO-JOUEURS and LIVE (the League client's lobby). Click a
    game under MATCH HISTORY for the match, then its TIMELINE tab.
Close the window or press Ctrl-C here to stop everything; the temporary folders are removed.
  fake Riot API       $riot_base (pid ${pids[0]})
  fake back-end       $backend_url (pid ${pids[1]})
  fake League client  port $lcu_port (pid ${pids[2]})
  pelorin             pid ${pids[3]}
EOF
wait "${pids[3]}"
