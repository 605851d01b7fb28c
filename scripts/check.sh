#!/usr/bin/env bash
# Builds everything and runs every test: a release build, the whole suite again under
# AddressSanitizer and UBSan, and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${ORVALO_FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime directory; CI has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

# ctest's summary names a skipped test without the reason it gave: take both from the log of
# the last run in a build folder, one line a test: name, tab, reason.
skip_reasons() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; reason = ""; skipped = 0; next }
    /: Skipped$/ { skipped = 1; next }
    skipped && /^\[  SKIPPED \]/ { print name "\t" reason; skipped = 0; next }
    skipped { reason = reason (reason == "" ? "" : " ") $0 }
  ' "$log"
}

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== release build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"

echo "== Debian package"
scripts/package-check.sh build/release

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVALO_SANITIZE=ON -DORVALO_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"

echo "== fuzz build"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALO_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs"

echo "== fuzzing, ${fuzz_seconds} s per target"
for target in "$top"/build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$top/build/fuzz/corpus/$name"
  log="$top/build/fuzz/$name.log"
  mkdir -p "$corpus"
  seeds="$top/fuzz/seeds/${name%_fuzz}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  if ! (cd "$top/build/fuzz" && "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    tail -50 "$log"
    echo "fuzz target $name failed"
    exit 1
  fi
  echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no crash"
done

echo "== tests under AddressSanitizer and UBSan"
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== tests, release build"
(cd build/release && ctest --output-on-failure -j "$jobs" --timeout 600)

# A test skipped in both builds is listed once, with the reason of the first.
skipped=$( (skip_reasons build/asan; skip_reasons build/release) | sort -s -t $'\t' -k1,1 -u)
if [ -z "$skipped" ]; then
  echo "== no test skipped"
else
  echo "== skipped tests ($(wc -l <<<"$skipped")) and why; README.md names those that need root"
  sed 's/^/  /; s/\t/: /' <<<"$skipped"
fi
