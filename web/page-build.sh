#!/usr/bin/env bash
# Copies the page and the libraries it uses into the site folder given as argument. The
# libraries come from node_modules, installed from package-lock.json when missing.
set -euo pipefail
site=${1:?usage: web/page-build.sh <site folder>}
cd "$(dirname "$0")/.."

if [[ ! -f node_modules/chess.js/package.json || ! -f node_modules/cm-chessboard/package.json ]]; then
    npm ci --no-audit --no-fund
fi
mkdir -p "$site/lib/chess.js" "$site/lib/cm-chessboard"
cp web/page/*.html web/page/*.js web/page/*.css "$site/"
cp node_modules/chess.js/dist/esm/chess.js node_modules/chess.js/dist/esm/chess.js.map node_modules/chess.js/LICENSE "$site/lib/chess.js/"
rm -rf "$site/lib/cm-chessboard/src" "$site/lib/cm-chessboard/assets"
cp -r node_modules/cm-chessboard/src node_modules/cm-chessboard/assets node_modules/cm-chessboard/LICENSE \
    "$site/lib/cm-chessboard/"
cp LICENSE "$site/LICENSE.txt"
