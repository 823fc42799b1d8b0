#!/usr/bin/env bash
# Makes the packages users install and checks what they hold: the Debian package from the
# Release build in build/, and the Windows zip from the MinGW-w64 build in build-mingw/. The
# engine installed from the Debian package plays a short UCI session. Each part is skipped with
# a message when its tools are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package check failed: $*" >&2
    exit 1
}

# Every line of the list must be among the lines of the listing.
expect_entries() {
    local what=$1 listing=$2 entry
    shift 2
    for entry in "$@"; do
        grep -qxF -- "$entry" <<<"$listing" || fail "$what lacks $entry; it holds:"$'\n'"$listing"
    done
}

# Reads the engine's lines until one matches the pattern, 10 s at most for each line; all lines
# read are kept in `transcript`.
transcript=""
read_until() {
    local pattern=$1 line
    while IFS= read -r -t 10 line <&"${engine[0]}"; do
        transcript+="$line"$'\n'
        [[ $line =~ $pattern ]] && return 0
    done
    fail "no line matching '$pattern' from the installed engine; it wrote:"$'\n'"$transcript"
}

# Drives the engine as a GUI does: standard input stays open while it searches. The arguments
# are the command that starts it.
uci_session() {
    transcript=""
    coproc engine { "$@"; }
    local pid=$engine_PID
    printf 'uci\n' >&"${engine[1]}"
    read_until '^uciok $'
    [[ $transcript == $'id name Tovek_1_0_Beta \nid author Ostravel\noption name Hash type spin default 32 min 1 max 1024\noption name MultiPV type spin default 1 min 1 max 256\noption name UCI_LimitStrength type check default false\noption name UCI_Elo type spin default 1500 min 600 max 2300\noption name Search type combo default Classic var Classic var Deep\noption name Move Overhead type spin default 10 min 0 max 5000\noption name Threads type spin default 1 min 1 max 256\noption name Ponder type check default false\noption name SyzygyPath type string default <empty>\noption name UCI_ShowWDL type check default false\noption name UCI_Chess960 type check default false\noption name OwnBook type check default true\nuciok \n' ]] ||
        fail "unexpected answer to uci:"$'\n'"$transcript"

    transcript=""
    printf 'isready\n' >&"${engine[1]}"
    read_until '^readyok $'
    read_until '^$'

    transcript=""
    printf 'position startpos\ngo depth 3\n' >&"${engine[1]}"
    read_until '^bestmove '
    local depth iterations last_pv bestmove
    for depth in 1 2 3; do
        grep -qE "^info  nps [0-9]+ depth $depth score cp -?[0-9]+ nodes [0-9]+ pv [a-h1-8 ]+\$" \
            <<<"$transcript" || fail "no iteration line of depth $depth:"$'\n'"$transcript"
    done
    iterations=$(grep -cE '^info  nps [0-9]+ depth [0-9]+ score' <<<"$transcript")
    ((iterations == 3)) || fail "$iterations iteration lines for go depth 3:"$'\n'"$transcript"
    # The best move is the first move of the last iteration's line.
    last_pv=$(grep -E '^info  nps [0-9]+ depth 3 score' <<<"$transcript" | sed 's/.* pv //')
    bestmove=$(grep "^bestmove " <<<"$transcript")
    [[ $bestmove =~ ^bestmove\ [a-h][1-8][a-h][1-8]$ && ${bestmove#bestmove } == "${last_pv%% *}" ]] ||
        fail "best move '$bestmove' is not the first move of '$last_pv'"

    printf 'quit\n' >&"${engine[1]}"
    local status=0
    wait "$pid" || status=$?
    ((status == 1)) || fail "quit ended the installed engine with status $status, not 1"
}

# Makes the Debian package from a build directory and checks it: its name, contents and control
# fields, and the programs unpacked from it (not installed) in a UCI session and a perft count.
# The arguments after the architecture start the unpacked programs (an emulator for another
# processor's); they are unpacked into $scratch/<architecture>.
deb_check() {
    local build_dir=$1 arch=$2
    shift 2
    local runner=("$@") machine
    case $arch in
        amd64) machine=x86-64 ;;
        arm64) machine='ARM aarch64' ;;
        *) fail "no machine name known for $arch" ;;
    esac
    rm -rf "$build_dir/packages"
    cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir/packages"
    local debs=("$build_dir"/packages/*.deb)
    ((${#debs[@]} == 1)) || fail "expected one .deb in $build_dir/packages, found: ${debs[*]}"
    local deb=${debs[0]}
    [[ $(basename "$deb") == "tovek_1.0~beta_$arch.deb" ]] || fail "unexpected package name $deb"
    echo "made $deb"

    local listing
    listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    expect_entries "$deb" "$listing" ./usr/games/tovek ./usr/games/tovek-tool \
        ./usr/share/doc/tovek/README.md ./usr/share/doc/tovek/LICENSE \
        ./usr/share/man/man6/tovek.6.gz

    # The dependencies are computed from the executables: the C and C++ runtime libraries, by
    # the names of the packages on the machine that installs it (no architecture qualifier, no
    # cross-compiler's package).
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *libc6* && $depends == *libstdc++6* ]] ||
        fail "Depends: '$depends' lacks libc6 or libstdc++6"
    [[ $depends != *:* && $depends != *-cross* ]] ||
        fail "Depends: '$depends' names packages of the building machine"
    [[ $(dpkg-deb -f "$deb" Package Section Architecture) == \
        $'Package: tovek\nSection: games\nArchitecture: '"$arch" ]] ||
        fail "wrong control fields:"$'\n'"$(dpkg-deb -f "$deb")"
    echo "Depends: $depends"

    local root=$scratch/$arch
    dpkg-deb -x "$deb" "$root"
    cmp -s "$root/usr/share/doc/tovek/LICENSE" LICENSE || fail "the package's licence is not LICENSE"
    local program
    for program in tovek tovek-tool; do
        [[ $(file -b "$root/usr/games/$program") == *"$machine"*", stripped" ]] ||
            fail "$program is not a stripped $machine program: $(file -b "$root/usr/games/$program")"
    done
    uci_session "${runner[@]}" "$root/usr/games/tovek"
    [[ $("${runner[@]}" "$root/usr/games/tovek-tool" perft startpos 3 | tail -n 1) == 8902 ]] ||
        fail "the unpacked tovek-tool counts wrongly"
    echo "the unpacked $arch engine answered uci, isready and go depth 3"
}

echo "-- Debian package"
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null &&
    command -v file >/dev/null; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON -DTOVEK_TESTS=ON
    cmake --build build -j "$jobs"
    deb_check build amd64

    if command -v man >/dev/null; then
        page=$scratch/amd64/usr/share/man/man6/tovek.6.gz
        MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C man --warnings -l "$page" \
            >"$scratch/man.txt" 2>"$scratch/man.err" || fail "man could not render $page"
        [[ ! -s $scratch/man.err ]] || fail "man warns about the page:"$'\n'"$(<"$scratch/man.err")"
        for heading in 'TOVEK(6)' NAME SYNOPSIS DESCRIPTION OPTION COMMANDS 'EXIT STATUS' \
            TOVEK-TOOL; do
            grep -q -- "^$heading" "$scratch/man.txt" || fail "the page has no $heading"
        done
        grep -q 'setoption name Hash value' "$scratch/man.txt" || fail "the page lacks the option"
        grep -q 'tovek-tool perft fen depth' "$scratch/man.txt" || fail "the page lacks perft"
        echo "man renders the page without warnings"
    else
        echo "man is not installed (Debian: man-db): manual page check skipped"
    fi
else
    echo "dpkg-deb, dpkg-shlibdeps or file is not installed (Debian: dpkg-dev, file): skipped"
fi

echo "-- Debian package for 64-bit ARM"
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null &&
    command -v file >/dev/null && command -v aarch64-linux-gnu-g++ >/dev/null &&
    command -v qemu-aarch64 >/dev/null; then
    cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
        -DTOVEK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
    cmake --build build-arm64 -j "$jobs"
    deb_check build-arm64 arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu
else
    echo "dpkg-deb, dpkg-shlibdeps, file, aarch64-linux-gnu-g++ or qemu-aarch64 is not installed" \
        "(Debian: dpkg-dev, file, g++-aarch64-linux-gnu, qemu-user): skipped"
fi

echo "-- Windows zip"
if command -v x86_64-w64-mingw32-g++ >/dev/null && command -v unzip >/dev/null; then
    cmake -S . -B build-mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_WERROR=ON \
        -DTOVEK_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
    cmake --build build-mingw -j "$jobs"
    rm -rf build-mingw/packages
    cpack --config build-mingw/CPackConfig.cmake -B build-mingw/packages
    zips=(build-mingw/packages/*.zip)
    ((${#zips[@]} == 1)) || fail "expected one .zip in build-mingw/packages, found: ${zips[*]}"
    zip=${zips[0]}
    echo "made $zip"
    folder=$(basename "$zip" .zip)
    listing=$(unzip -Z1 "$zip")
    expect_entries "$zip" "$listing" "$folder/tovek.exe" "$folder/tovek-tool.exe" \
        "$folder/README.md" "$folder/LICENSE"

    # A bare Windows has only its own libraries: none of MinGW's may be needed.
    unzip -q "$zip" -d "$scratch/zip"
    cmp -s "$scratch/zip/$folder/LICENSE" LICENSE || fail "the zip's licence is not LICENSE"
    for program in tovek tovek-tool; do
        dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/zip/$folder/$program.exe" |
            sed -n 's/^\tDLL Name: //p')
        if grep -iE 'libstdc|libgcc|libwinpthread' <<<"$dlls"; then
            fail "$program.exe needs MinGW's runtime libraries"
        fi
    done
    echo "the zip holds both programs, the README and the licence; they need only Windows' own libraries"
else
    echo "x86_64-w64-mingw32-g++ or unzip is not installed (Debian: g++-mingw-w64-x86-64," \
        "unzip): skipped"
fi
