#!/usr/bin/env bash
# The monthly picture calendar written as PDF by orvalo-render beside pcal + ps2pdf writing the
# same twelve months. The two run alternately, pair by pair, so a machine that slows down or
# speeds up meets both alike; the ratio is the median of the pairs' ratios (not a ratio of
# means), once pinned to one core (taskset -c 0) and once on all cores. Then the peak memory
# and the PDF sizes.
#   bench/monthly_vs_pcal.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/bench_common.sh"
build=$(cd "${1:-$top/build/release}" && pwd)
runs=${2:-21}
render=$build/apps/orvalo-render/orvalo-render
for tool in pcal ps2pdf taskset /usr/bin/time; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is not installed (apt install pcal ghostscript util-linux time)"; exit 1; }
done
work_in_examples_copy "$top"
# The year is the 13th slot, after the 17 header lines.
year=$(sed -n 30p monthly.kal | tr -d "\r")

now() { date +%s%N; }
peer() { pcal -o peer.ps 1 "$year" 12 && ps2pdf peer.ps peer.pdf; }

for cores in one all; do
    pin=()
    [ "$cores" = one ] && pin=(taskset -c 0)
    # One warm-up each: fonts and files are in the page cache for both, and orvalo-render has
    # kept fontconfig's answers, as after any user's first print.
    "${pin[@]}" bash -c "$(declare -f peer); year=$year; peer"
    "${pin[@]}" "$render" monthly.kal --pdf ours.pdf >/dev/null 2>&1
    : >pairs.txt
    for ((i = 0; i < runs; i++)); do
        t0=$(now)
        "${pin[@]}" bash -c "$(declare -f peer); year=$year; peer"
        t1=$(now)
        "${pin[@]}" "$render" monthly.kal --pdf ours.pdf >/dev/null 2>&1
        t2=$(now)
        echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>pairs.txt
    done
    p=$(awk '{print $1}' pairs.txt | median)
    o=$(awk '{print $2}' pairs.txt | median)
    r=$(awk '{print $2 / $1}' pairs.txt | median)
    awk -v c="$cores" -v n="$runs" -v p="$p" -v o="$o" -v r="$r" 'BEGIN {
        printf "%s core(s), %d pairs: pcal + ps2pdf median %.0f ms, orvalo-render median %.0f ms, ", c, n, p / 1000, o / 1000
        printf "paired median ratio %.2f (target at most 0.25 on one core)\n", r }'
done
/usr/bin/time -v "$render" monthly.kal --pdf ours.pdf 2>time.txt >/dev/null
awk -F: '/Maximum resident/ {printf "orvalo-render peak memory: %.0f MB\n", $2 / 1024}' time.txt
echo "pages: $(pdfinfo ours.pdf 2>/dev/null | awk '/^Pages/ {print $2}')"
ls -l ours.pdf peer.pdf | awk '{printf "%s %.0f kB\n", $9, $5 / 1e3}'
