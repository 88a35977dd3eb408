#!/usr/bin/env bash
# Sets up the machine and builds the given preset (dev by default).
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-dev}"
./install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
