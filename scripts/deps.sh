#!/usr/bin/env bash
# Installs what the build and the tests need, and fetches the pinned Debian
# source packages compiled into the core. Safe to run again: every step looks
# first and does nothing when its work is already done.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
deps="$build/deps"

# Debian packages the build and the tests use.
debian_packages=(
  cmake g++ make dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  emscripten node-acorn
  libboost1.81-dev nlohmann-json3-dev libstb-dev
  chromium
  g++-mingw-w64-x86-64-posix wine64
  xvfb xauth procps time fonts-liberation2 python3-fonttools
  python3-openpyxl  # tests/fixtures/sablon/sablon_kontrol.py judges template outputs at test time
  libreoffice-calc-nogui libreoffice-writer-nogui  # produced files must open without repair
  poppler-utils  # Word outputs are checked page by page once LibreOffice has printed them
  python3-docx  # tests/fixtures/*/make*.py draw Word fixtures with it
  clang libclang-rt-14-dev  # make fuzz (libFuzzer)
  ca-certificates
)

# Source packages compiled into the core: name, Debian version, and the
# SHA-256 of every file apt-get downloads for it.
source_packages=(pugixml zlib)
declare -A source_version=(
  [pugixml]=1.13-0.2
  [zlib]=1:1.2.13.dfsg-1
)
declare -A pinned_sha256=(
  [pugixml_1.13-0.2.dsc]=f0ef481b50b6d01b04269fe109a2cace8d9dad6f6eb089f1c9aac5a0913aa7c2
  [pugixml_1.13.orig.tar.gz]=5c5ad5d7caeb791420408042a7d88c2c6180781bf218feca259fd9d840a888e1
  [pugixml_1.13-0.2.debian.tar.xz]=15ad5e40790d0155f6d4d55b7dd382974264d04e328de800a65e9fa5d5e8fb5d
  [zlib_1.2.13.dfsg-1.dsc]=3fa1e6b2fc525062aa88207dda52fed8e045373c809d362fe8a2bfbf7cf515a8
  [zlib_1.2.13.dfsg.orig.tar.bz2]=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
  [zlib_1.2.13.dfsg-1.debian.tar.xz]=f66cf3d4f2d7defcd4d1fd1fb0a11ee39f1e01b42ec7d059c9dc5c1695133c44
)

log() { printf 'deps: %s\n' "$*"; }
fail() { printf 'deps: %s\n' "$*" >&2; exit 1; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_debian_packages() {
  local wanted=("${debian_packages[@]}") missing=() p
  # The machine may bring its own Node.js with npm; Debian's serves otherwise.
  command -v node >/dev/null && command -v npm >/dev/null || wanted+=(nodejs npm)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing Debian packages: ${missing[*]}"
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get with a configuration of its own under build/: a deb-src copy of the
# machine's Debian source list and private list and cache folders, so the
# machine's apt setup is never touched.
private_apt() {
  local dir="$deps/apt"
  mkdir -p "$dir/etc" "$dir/lists/partial" "$dir/cache/archives/partial"
  : > "$dir/status"
  local found=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qE '^URIs:.*debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$dir/etc/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]].*debian' /etc/apt/sources.list | sed -E 's/^deb[[:space:]]/deb-src /' > "$dir/etc/sources.list" || true
    [ -s "$dir/etc/sources.list" ] && found=1
  fi
  [ $found = 1 ] || fail "no Debian source list found under /etc/apt"
  local sandbox=()
  [ "$(id -u)" = 0 ] && sandbox=(-o APT::Sandbox::User=root)
  apt-get -q \
    -o Dir::Etc::SourceList="$dir/etc/sources.list" \
    -o Dir::Etc::SourceParts="$dir/etc" \
    -o Dir::State::Lists="$dir/lists" \
    -o Dir::Cache="$dir/cache" \
    -o Dir::State::status="$dir/status" \
    "${sandbox[@]}" "$@"
}

check_sha256() {
  local file=$1 name want got
  name=$(basename "$file")
  want=${pinned_sha256[$name]:-}
  [ -n "$want" ] || fail "$name: no pinned SHA-256 for this file"
  got=$(sha256sum "$file" | cut -d' ' -f1)
  [ "$got" = "$want" ] || fail "$name: SHA-256 $got does not match the pinned $want"
}

fetch_source_packages() {
  local stamp="$deps/src/.done-$(printf '%s ' "${source_version[@]}" | sha256sum | cut -c1-16)"
  [ -f "$stamp" ] && return 0
  log "fetching pinned source packages: ${source_packages[*]}"
  local dl="$deps/download"
  rm -rf "$dl" "$deps/src"
  mkdir -p "$dl" "$deps/src"
  private_apt update >/dev/null
  local p specs=()
  for p in "${source_packages[@]}"; do specs+=("$p=${source_version[$p]}"); done
  (cd "$dl" && private_apt source --download-only "${specs[@]}" >/dev/null)
  local f
  for f in "$dl"/*; do check_sha256 "$f"; done
  for p in "${source_packages[@]}"; do
    local dsc
    dsc=$(ls "$dl/${p}_"*.dsc)
    # The pinned hashes above are the check; the .dsc signature is not needed.
    dpkg-source --no-check -x "$dsc" "$deps/src/$p" >/dev/null
  done
  touch "$stamp"
}

install_npm_packages() {
  local lock="$root/package-lock.json" stamp="$root/node_modules/.lock-sha256"
  local want
  want=$(sha256sum "$lock" | cut -d' ' -f1)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return 0
  log "installing npm packages"
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$want" > "$stamp"
}

install_debian_packages
fetch_source_packages
install_npm_packages
