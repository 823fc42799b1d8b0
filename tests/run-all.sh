#!/usr/bin/env bash
# Builds the engine and runs every test. Used as is by continuous integration.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

echo "== Release build (warnings are errors) and the test suite"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
