#!/usr/bin/env bash
# Sets up a Debian 12 machine for AI Pantrova and builds it, then runs the app or the tests.
#
#   tools/dev.sh run     install what is missing, build, start the app
#   tools/dev.sh test    install what is missing, build, run every test (CTest)
#   tools/dev.sh setup   install what is missing only
#   tools/dev.sh build   install what is missing and build
#
# Idempotent: on a machine that has everything it only builds (incrementally).
# Environment: BUILD_DIR (default: build), JOBS (default: number of cores).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
action=${1:-run}
shift || true

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_debian_packages() {
  local wanted missing=()
  mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tools/debian-packages.txt)
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  # Node.js (fonts, and the regular-expression cross-check in the tests) may come from
  # elsewhere already; only install Debian's when there is none.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    say "Installing ${#missing[@]} Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

fetch_fonts() {
  # The fonts are pinned in package-lock.json and compiled into the app.
  local stamp=node_modules/.pantrova-lock
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    say "Fetching the pinned font packages"
    npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
    cp package-lock.json "$stamp"
  fi
}

build() {
  if [ ! -f "$build_dir/build.ninja" ]; then
    say "Configuring $build_dir"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  say "Building"
  cmake --build "$build_dir" -j "$jobs"
}

setup() {
  install_debian_packages
  fetch_fonts
}

case "$action" in
  setup) setup ;;
  build) setup; build ;;
  run)
    setup; build
    say "Starting AI Pantrova"
    exec "$build_dir/bin/ai-pantrova" "$@"
    ;;
  test)
    setup; build
    say "Running the tests"
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE bench "$@"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|setup|build" >&2
    exit 2
    ;;
esac
