#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh"
build="$here/build"
# Warnings are errors here (and so in CI); a tree configured before that gets it switched on.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBJ_WERROR=ON "$@"
elif ! grep -q '^BJ_WERROR:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$here" -B "$build" -DBJ_WERROR=ON
fi
cmake --build "$build" --parallel "$(nproc)"
