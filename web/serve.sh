#!/usr/bin/env bash
# Builds what is not yet built (web/build.sh) and serves the page from build-web/site, and only
# that folder, on localhost. Usage: bash web/serve.sh [port]   (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
# A port that is taken is said at once, not after the build.
node web/serve.mjs --check "$port"
bash web/build.sh
exec node web/serve.mjs build-web/site "$port"
