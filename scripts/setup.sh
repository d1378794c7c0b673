#!/usr/bin/env bash
# Installs everything Pelorin needs on a Debian 12 machine: Debian packages, then the front end's
# npm packages from its lock file. Safe to run again: it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential clang-14 libclang-rt-14-dev cmake ninja-build pkg-config git ca-certificates openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev libssl-dev
  libbrotli-dev brotli libcpp-httplib-dev zlib1g-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth dbus-x11 fonts-dejavu-core fonts-noto-color-emoji chromium locales imagemagick-6.q16 python3-xlib xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js 20 or newer is needed for the front end; Debian's own nodejs is the fallback.
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# A freshly booted machine may be running its own apt (the daily update) when setup starts; apt-get
# fails at once on a held lock, so wait for it rather than fail.
apt_get() {
  local log attempt status
  log=$(mktemp)
  for attempt in $(seq 60); do
    status=0
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log" || status=$?
    cat "$log" >&2
    [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$log" || break
    echo "setup: apt is busy (attempt $attempt); trying again in 10 s" >&2
    sleep 10
  done
  rm -f "$log"
  return "$status"
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

# The fr_FR locale lets the tests show the writers ignore the C locale.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

if [ -f ui/package-lock.json ] && { [ ! -d ui/node_modules ] || [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; }; then
  (cd ui && npm ci --no-audit --no-fund)
fi
