#!/usr/bin/env bash
# The 402-page day planner written as PDF by this build's orvalo-render beside another build's
# (an older commit built in a worktree of its own), once as the example stands and once with
# 100,000 notes spread over the year. The two run alternately, pair by pair; the ratio is the
# median of the pairs' ratios (this build / the other), once pinned to one core (taskset -c 0)
# and once on all cores, with the lowest and highest pair. Then peak memory and PDF sizes.
#   git worktree add /tmp/older COMMIT && cmake -S /tmp/older -B /tmp/older/build -G Ninja \
#       -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build /tmp/older/build --target orvalo-render
#   bench/planner_pdf_bench.sh OTHER_BUILD_DIR [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/bench_common.sh"
[ $# -ge 1 ] || { sed -n 2,10p "$0"; exit 1; }
old=$(cd "$1" && pwd)/apps/orvalo-render/orvalo-render
build=$(cd "${2:-$top/build/release}" && pwd)
runs=${3:-15}
new=$build/apps/orvalo-render/orvalo-render
need_tools taskset /usr/bin/time pdfinfo
work_in_examples_copy "$top"
# The notes are slot 14, on line 31, "|~" between notes.
awk 'BEGIN {
        for (n = 1; n <= 100000; ++n)
            printf "%s%d.%d. Termin %d", (n > 1 ? "|~" : ""), n % 28 + 1, int(n / 28) % 12 + 1, n
        printf "\r\n" }' >notes.txt
awk 'NR == FNR {notes = $0; next} FNR == 31 {print notes; next} {print}' notes.txt planner_day.kal \
    >planner_notes.kal

now() { date +%s%N; }

for calendar in planner_day.kal planner_notes.kal; do
    echo "== $calendar"
    for cores in one all; do
        pin=()
        [ "$cores" = one ] && pin=(taskset -c 0)
        "${pin[@]}" "$old" "$calendar" --pdf old.pdf >/dev/null 2>&1
        "${pin[@]}" "$new" "$calendar" --pdf new.pdf >/dev/null 2>&1
        : >pairs.txt
        for ((i = 0; i < runs; i++)); do
            t0=$(now)
            "${pin[@]}" "$old" "$calendar" --pdf old.pdf >/dev/null 2>&1
            t1=$(now)
            "${pin[@]}" "$new" "$calendar" --pdf new.pdf >/dev/null 2>&1
            t2=$(now)
            echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>pairs.txt
        done
        o=$(awk '{print $1}' pairs.txt | median)
        n=$(awk '{print $2}' pairs.txt | median)
        r=$(awk '{print $2 / $1}' pairs.txt | median)
        lo=$(awk '{print $2 / $1}' pairs.txt | sort -g | head -1)
        hi=$(awk '{print $2 / $1}' pairs.txt | sort -g | tail -1)
        awk -v c="$cores" -v k="$runs" -v o="$o" -v n="$n" -v r="$r" -v lo="$lo" -v hi="$hi" 'BEGIN {
            printf "%s core(s), %d pairs: other build median %.0f ms, this build median %.0f ms, ", c, k, o / 1000, n / 1000
            printf "paired median ratio %.2f (pairs %.2f to %.2f)\n", r, lo, hi }'
    done
    for which in old new; do
        bin=$old
        [ "$which" = new ] && bin=$new
        /usr/bin/time -v "$bin" "$calendar" --pdf "$which.pdf" 2>time.txt >/dev/null
        awk -F: -v w="$which" '/Maximum resident/ {printf "%s peak memory: %.0f MB, ", w, $2 / 1024}' time.txt
        echo "$(pdfinfo "$which.pdf" | awk '/^Pages/ {print $2}') pages, $(stat -c %s "$which.pdf" | awk '{printf "%.0f kB", $1 / 1e3}')"
    done
done
