#!/usr/bin/env bash
# Builds the command-line fuzz target with clang (build-fuzz) and runs it for a bounded time:
#   bash fuzz/run.sh [seconds]        (default 120)
# New inputs go to build-fuzz/corpus, on top of the seed corpus fuzz/corpus; an input that
# crashes, leaks or hangs is written to build-fuzz/crash-*, leak-* or timeout-* and the script
# fails. Replay one with: ./build-fuzz/tovek-fuzz build-fuzz/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON -DTOVEK_FUZZ=ON \
    -DTOVEK_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs" --target tovek-fuzz

mkdir -p build-fuzz/corpus
log=build-fuzz/fuzz.log
# One input runs at most eight searches of depth 3: half a minute means it hangs.
if ! ./build-fuzz/tovek-fuzz -max_total_time="$seconds" -timeout=30 -dict=fuzz/uci.dict \
    -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus \
    </dev/null >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "The fuzzer found a failing input (above); full log in $log"
    exit 1
fi
grep -E '^INFO: Seed|^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$log"
