#!/usr/bin/env bash
# Builds the program and opens it on the example calendar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target orvalo-planer orvalo-render
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run it under a virtual display:  xvfb-run -a scripts/start.sh" >&2
  echo "or print without one:  (cd examples && ../build/release/apps/orvalo-render/orvalo-render default.kal --pdf wall.pdf)" >&2
  exit 1
fi
cd examples
exec ../build/release/apps/orvalo-planer/orvalo-planer
