#!/usr/bin/env bash
# Sets up a Debian 12 machine for AI Pantrova and builds it, then runs the app or the tests.
#
#   tools/dev.sh run       install what building and running need, build the app, start it
#   tools/dev.sh test      install that and the test tools, build everything, run every test
#   tools/dev.sh package   install what building needs, build the app, make the .deb
#   tools/dev.sh setup     install what building and running need only
#   tools/dev.sh build     install what building needs and build everything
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

# ccache (when installed) shares compiles between checkouts in different folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_debian_packages LIST...: installs the packages of the given lists that are missing.
install_debian_packages() {
  local wanted=() missing=() list
  for list in "$@"; do
    mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
  done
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

configure() {
  if [ ! -f "$build_dir/build.ninja" ]; then
    say "Configuring $build_dir"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
}

# build [TARGET...]: everything, or only the given targets.
build() {
  configure
  say "Building${1:+ $*}"
  if [ $# -gt 0 ]; then
    cmake --build "$build_dir" -j "$jobs" --target "$@"
  else
    cmake --build "$build_dir" -j "$jobs"
  fi
}

setup() {
  install_debian_packages tools/debian-packages.txt "$@"
  fetch_fonts
}

case "$action" in
  setup) setup ;;
  build) setup; build ;;
  run)
    setup
    build ai-pantrova pantrova-cli
    say "Starting AI Pantrova"
    exec "$build_dir/bin/ai-pantrova" "$@"
    ;;
  package)
    setup
    build ai-pantrova pantrova-cli pantrova_packaging_docs
    say "Making the Debian package"
    (cd "$build_dir" && cpack -G DEB -B package)
    deb=$(ls "$build_dir"/package/ai-pantrova_*.deb)
    say "Built $deb; install it with: sudo apt install ./$deb"
    ;;
  test)
    setup tools/debian-packages-test.txt
    build
    say "Running the tests"
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE bench "$@"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|package|setup|build" >&2
    exit 2
    ;;
esac
