#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the benchmarks and
# the fuzz targets (clang, with libFuzzer) need. Safe to run again: it asks
# apt only for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  liblmdb-dev bison flex
  clang
  libxml2-dev  # tests only: checks the program's entity table
)
optional=(ccache)

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
required_missing=()
for p in "${missing[@]}"; do
  [[ " ${optional[*]} " == *" $p "* ]] || required_missing+=("$p")
done
if [ ${#required_missing[@]} -gt 0 ]; then
  $sudo apt-get install -y -qq --no-install-recommends "${required_missing[@]}"
fi
for p in "${optional[@]}"; do
  $sudo apt-get install -y -qq --no-install-recommends "$p" ||
    echo "install-deps: optional package $p not installed" >&2
done
