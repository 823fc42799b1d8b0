#!/usr/bin/env bash
# Builds the engine and runs every test. Used as is by continuous integration.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

echo "== Release build (warnings are errors) and the test suite"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON -DTOVEK_TESTS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

# The review benchmark's counts, and its searches with the engine just built. Needs node and
# `npm ci` (chess.js).
echo "== The review benchmark (Node)"
if command -v node >/dev/null && [[ -f node_modules/chess.js/package.json ]]; then
    node --test tests/tools/review_judge_test.mjs
else
    echo "node or the npm packages are missing (Debian: nodejs; npm ci): stage skipped"
fi

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer: any read or write
# outside an array, use after free, leak, signed overflow or bad shift fails the test that caused
# it. The engine and tool the protocol tests start are sanitized builds too.
echo "== Sanitizer build and the test suite"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
    -DTOVEK_SANITIZE=ON -DTOVEK_TESTS=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

# The whole suite again from a second compiler, whose warnings and reading of the code differ.
echo "== Release build with clang++ (warnings are errors) and the test suite"
if command -v clang++ >/dev/null; then
    cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
        -DTOVEK_TESTS=ON -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-clang -j "$jobs"
    ctest --test-dir build-clang --output-on-failure --no-tests=error -j "$jobs"
else
    echo "clang++ is not installed (Debian: clang): stage skipped"
fi

# Arbitrary bytes as command lines, with coverage guidance, for about two minutes. Needs clang
# with its fuzzer runtime (Debian: clang, libclang-rt-14-dev).
echo "== Fuzzing the command loop (libFuzzer)"
fuzz_probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    >"$fuzz_probe/probe.cpp"
fuzzer_found=no
if command -v clang++ >/dev/null &&
    clang++ -fsanitize=fuzzer,address,undefined "$fuzz_probe/probe.cpp" -o "$fuzz_probe/probe" \
        >/dev/null 2>&1; then
    fuzzer_found=yes
fi
rm -rf "$fuzz_probe"
if [[ $fuzzer_found == yes ]]; then
    bash fuzz/run.sh "${TOVEK_FUZZ_SECONDS:-120}"
else
    echo "clang++ with libFuzzer is not installed (Debian: clang, libclang-rt-14-dev): stage skipped"
fi

# The Windows input code sits behind the platform switch; it must at least compile.
echo "== Windows cross-build (MinGW-w64)"
if command -v x86_64-w64-mingw32-g++ >/dev/null; then
    cmake -S . -B build-mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
        -DTOVEK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
    cmake --build build-mingw -j "$jobs"
else
    echo "x86_64-w64-mingw32-g++ is not installed (Debian: g++-mingw-w64-x86-64): stage skipped"
fi

# The Windows build run for real: Wine starts tovek.exe with pipes from this Linux process, as a
# Linux GUI runs a Windows engine. The protocol tests drive it (the command table byte for byte,
# searches, "stop", "isready", "quit" and end of input during a search, a clocked search with the
# input held open and silent, the recorded transcripts), then two games against stockfish with
# real clocks. Needs Debian's wine64, whose loader sits in Wine's library folder.
echo "== Windows build under Wine: protocol tests and games"
wine_loader=
for candidate in $(dpkg -L wine64 2>/dev/null | grep '/wine64$' || true); do
    if [[ -f $candidate && -x $candidate ]]; then
        wine_loader=$candidate
        break
    fi
done
if [[ -x build-mingw/tovek.exe && -n $wine_loader ]]; then
    wine_started=$(date +%s)
    wine=(env WINEDEBUG=-all WINEPREFIX="$PWD/build-mingw/wine-prefix" WINEDLLOVERRIDES="mscoree,mshtml="
          TOVEK_ENGINE_COMMAND="$wine_loader $PWD/build-mingw/tovek.exe")
    mkdir -p build-mingw/wine-prefix
    # Wine makes its prefix on the first start, which is slow: once, before the tests. Its server
    # stays up between engine starts, and none of its processes holds this script's output.
    wine_failed=0
    "${wine[@]}" "$(dirname "$wine_loader")/wineserver" -p </dev/null >/dev/null 2>&1 || true
    "${wine[@]}" "$wine_loader" wineboot -i </dev/null >/dev/null 2>&1 ||
        { echo "Wine could not make its prefix"; wine_failed=1; }
    "${wine[@]}" build/tovek_tests --gtest_filter='Protocol.*:SearchProtocol.*:Running_search.*:DeepProtocol.*:Running_deep_search.*:Transcript.EverySessionWritesItsRecordedLines:BothSearches/Chess960_search.*:-Protocol.NoMemoryForTheTable' ||
        wine_failed=1
    "${wine[@]}" TOVEK_MATCH_GAMES=2 TOVEK_MATCH_CLOCK=5+0.05 TOVEK_MATCH_MAX_PLIES=120 \
        TOVEK_MATCH_OPPONENTS=stockfish TOVEK_MATCH_NO_FORFEITS=1 \
        build/tovek_tests --gtest_filter=Match.OnDemand || wine_failed=1
    "${wine[@]}" "$(dirname "$wine_loader")/wineserver" -k </dev/null >/dev/null 2>&1 || true
    echo "Windows build under Wine: $(($(date +%s) - wine_started)) s"
    [[ $wine_failed == 0 ]] || exit 1
else
    echo "tovek.exe or Debian's wine64 is missing (Debian: g++-mingw-w64-x86-64, wine64): stage skipped"
fi

# The tests that take the engine and the tool from TOVEK_ENGINE_COMMAND and TOVEK_TOOL_COMMAND,
# for the builds run under an emulator or a host: all but the two about the table's memory (an
# address limit set with ulimit, a gigabyte table built within moments), which depend on the
# emulator's or the host's own memory.
engine_under_test_filter='--gtest_filter=Protocol.*:SearchProtocol.*:Running_search.*:DeepProtocol.*:Running_deep_search.*:Transcript.*:PerftTool.*:EvalCommand.*:BothSearches/Chess960_search.*:-Protocol.NoMemoryForTheTable:Protocol.LargestTableAnswersAtOnce'

# The 64-bit ARM build run for real: cross-compiled, then started under qemu-user as the engine
# under test. The portable code paths (no popcnt or pext) must give the same node counts, lines
# and behaviours as the x86-64 build: the protocol tests, the running-search behaviours, the
# recorded transcripts, the bench signature and the tool's counts. Needs Debian's
# g++-aarch64-linux-gnu (which brings the ARM libraries) and qemu-user.
echo "== 64-bit ARM cross-build under qemu: protocol tests, transcripts, perft and bench"
if command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null; then
    arm_started=$(date +%s)
    cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
        -DTOVEK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
    cmake --build build-arm64 -j "$jobs"
    qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
    arm_failed=0
    arm_perft=$("${qemu[@]}" build-arm64/tovek-tool perft startpos 5 | tail -n 1) || arm_failed=1
    if [[ $arm_perft == 4865609 ]]; then
        echo "perft startpos 5 under qemu: $arm_perft"
    else
        echo "perft startpos 5 under qemu gave '$arm_perft', not 4865609"
        arm_failed=1
    fi
    TOVEK_ENGINE_COMMAND="${qemu[*]} $PWD/build-arm64/tovek" \
        TOVEK_TOOL_COMMAND="${qemu[*]} $PWD/build-arm64/tovek-tool" \
        build/tovek_tests "$engine_under_test_filter" ||
        arm_failed=1
    echo "64-bit ARM build under qemu: $(($(date +%s) - arm_started)) s"
    [[ $arm_failed == 0 ]] || exit 1
else
    echo "aarch64-linux-gnu-g++ or qemu-aarch64 is missing (Debian: g++-aarch64-linux-gnu," \
        "qemu-user): stage skipped"
fi

# The engine as WebAssembly (bash web/build.sh, Emscripten): under Node as the engine under test
# through the protocol tests, the running-search behaviours, the recorded transcripts and, with
# the WebAssembly tovek-tool, the bench signature and the tool's counts; two games against
# stockfish with real clocks and no forfeit; the npm package installed into a project of its
# own, its README's examples and its API under Node (the native engine's lines at depth 8) and in
# Chromium; web/serve.sh on a busy port; and the worker in Chromium (tests/web/worker_test.mjs).
# Needs Debian's emscripten, node-acorn, nodejs and npm, and for Chromium chromium and `npm ci`.
echo "== WebAssembly: the engine under Node and in Chromium"
if command -v emcc >/dev/null && command -v node >/dev/null && command -v npm >/dev/null; then
    web_started=$(date +%s)
    TOVEK_WERROR=ON bash web/build.sh
    web_failed=0
    node_engine=(env TOVEK_ENGINE_COMMAND="node $PWD/build-web/tovek.js"
                 TOVEK_TOOL_COMMAND="node $PWD/build-web/tovek-tool.js")
    "${node_engine[@]}" build/tovek_tests "$engine_under_test_filter" ||
        web_failed=1
    "${node_engine[@]}" TOVEK_MATCH_GAMES=2 TOVEK_MATCH_CLOCK=5+0.05 TOVEK_MATCH_MAX_PLIES=120 \
        TOVEK_MATCH_OPPONENTS=stockfish TOVEK_MATCH_NO_FORFEITS=1 \
        build/tovek_tests --gtest_filter=Match.OnDemand || web_failed=1
    node --test tests/web/engine_node_test.mjs tests/web/npm_node_test.mjs tests/web/serve_test.mjs ||
        web_failed=1
    if [[ -x /usr/bin/chromium && -d node_modules/puppeteer-core ]]; then
        node --test --test-concurrency=1 tests/web/worker_test.mjs tests/web/npm_browser_test.mjs ||
            web_failed=1
    else
        echo "chromium or the npm packages are missing (Debian: chromium; npm ci): worker tests skipped"
    fi
    echo "WebAssembly: $(($(date +%s) - web_started)) s"
    [[ $web_failed == 0 ]] || exit 1
else
    echo "emcc, node or npm is missing (Debian: emscripten, node-acorn, nodejs, npm): stage skipped"
fi

# The page in a real browser: Debian's Chromium, headless, driven through puppeteer-core as a
# person uses the page (a 1+0 game on the board, mates in one, analysis and "Stop", bad FENs,
# take back and resignation, an engine that cannot start or runs out of memory and its restart;
# games at a level against stockfish's moves, several lines with arrows and the evaluation bar,
# the review of recorded games, openings, a game kept across a reload, the page offline and a
# new build taking over; the board and each mode's content on a laptop's and a phone's first
# screen, going through the moves during a game, confirmations, the clocks from the first moves,
# the end-of-game panel and rematch, the engine's tempo; a review's arrow, accuracy, next mistake,
# annotated PGN and learning from a mistake; a Chess960 game with its castlings and PGN;
# screenshots in build-web/screenshots). Needs chromium, node and
# Emscripten; the page's libraries and the driver come from package-lock.json (npm ci, as
# .ci/run does). The test files run one after the other: each drives a browser and the engine.
echo "== The page in Chromium"
if command -v chromium >/dev/null && command -v node >/dev/null && command -v npm >/dev/null &&
    command -v emcc >/dev/null; then
    page_started=$(date +%s)
    [[ -f node_modules/puppeteer-core/package.json ]] || npm ci --no-audit --no-fund
    page_failed=0
    # Built as the WebAssembly stage builds it, so that nothing is compiled again.
    TOVEK_WERROR=ON bash web/build.sh &&
        node --test --test-concurrency=1 tests/web/page_test.mjs tests/web/page_features_test.mjs \
            tests/web/page_flow_test.mjs tests/web/page_review_test.mjs tests/web/page_casual_test.mjs \
            tests/web/page_chess960_test.mjs || page_failed=1
    echo "The page in Chromium: $(($(date +%s) - page_started)) s"
    [[ $page_failed == 0 ]] || exit 1
else
    echo "chromium, node, npm or emcc is missing (Debian: chromium, nodejs, npm, emscripten):" \
        "stage skipped"
fi

# The Debian packages and the Windows zip, their contents, and the engines unpacked from the
# Debian packages in a short UCI session.
echo "== Packages (Debian packages for amd64 and arm64, Windows zip)"
bash tests/packages.sh
