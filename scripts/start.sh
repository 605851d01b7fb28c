#!/usr/bin/env bash
# Builds the program and opens it on the example calendar; without a display, on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target orvalo-planer orvalo-render
cd examples
program=../build/release/apps/orvalo-planer/orvalo-planer
# Qt wants a private runtime folder and says so when the session has none (a console, su, a
# container): give it one of its own for this run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # install-deps has brought xvfb-run, so a fresh machine without a desktop starts too.
  echo "Es ist keine Anzeige da: Das Programm läuft auf einer virtuellen Anzeige (xvfb-run -a) und zeigt hier nichts." >&2
  echo "Drucken ganz ohne Anzeige:  (cd examples && ../build/release/apps/orvalo-render/orvalo-render default.kal --pdf wall.pdf)" >&2
  xvfb-run -a "$program"
else
  "$program"
fi
