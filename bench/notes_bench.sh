#!/usr/bin/env bash
# Calendar files of many notes, made here (no megabytes in the repository), through
# orvalo-render: `--days` and every product's PDF, the median time of RUNS runs and the peak
# memory (/usr/bin/time -v), pinned to one core (taskset -c 0) and on all. Given an older
# build, the two run alternately, pair by pair, and the ratio is the median of the pairs'
# ratios (this build / the older one). Last, how long a stop signal takes to end a long print.
#   bench/notes_bench.sh [BUILD_DIR] [RUNS] [OLD_BUILD_DIR]
# Fixtures, "d.m." running over 28 days of each month:
#   range100k   100,000 range notes "d.m. Ferien (bis 31.12.)" (2.7 MB)
#   named100k   100,000 range notes of their own names "d.m. Ferien N (bis 31.12.)"
#   spread100k  100,000 notes spread over the year "d.m. Termin N"
#   oneline     one line naming every date before a text of 2 MB
#   range1m     1,000,000 range notes (27 MB, under the 64 MB file limit)
#   spread1m    1,000,000 notes spread over the year
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/bench_common.sh"
build=$(cd "${1:-$top/build/release}" && pwd)
runs=${2:-5}
new=$build/apps/orvalo-render/orvalo-render
old=
[ $# -ge 3 ] && old=$(cd "$3" && pwd)/apps/orvalo-render/orvalo-render
need_tools taskset /usr/bin/time timeout
work_in_examples_copy "$top"

# The notes are slot 14, on line 31 of the examples, "|~" between notes.
notes() {
    awk -v kind="$1" -v count="$2" 'BEGIN {
        for (n = 0; n < count; ++n) {
            d = n % 28 + 1; m = int(n / 28) % 12 + 1
            sep = (n > 0 ? "|~" : "")
            if (kind == "range") printf "%s%d.%d. Ferien (bis 31.12.)", sep, d, m
            else if (kind == "named") printf "%s%d.%d. Ferien %d (bis 31.12.)", sep, d, m, n
            else printf "%s%d.%d. Termin %d", sep, d, m, n
        }
        if (kind == "oneline") {
            for (m = 1; m <= 12; ++m) for (d = 1; d <= 28; ++d) printf "%d.%d. ", d, m
            for (n = 0; n < 2000000; ++n) printf "x"
        }
        printf "\r\n" }'
}
notes range 100000 >range100k.txt
notes named 100000 >named100k.txt
notes spread 100000 >spread100k.txt
notes oneline 0 >oneline.txt
notes range 1000000 >range1m.txt
notes spread 1000000 >spread1m.txt
products="default desk pocket monthly two_month planner_week planner_4days planner_day"
for fixture in range100k named100k spread100k oneline range1m spread1m; do
    for product in $products; do
        awk 'NR == FNR {notes = $0; next} FNR == 31 {print notes; next} {print}' \
            "$fixture.txt" "$product.kal" >"${fixture}_$product.kal"
    done
done

now() { date +%s%N; }
peak() {  # peak memory in MB of one run of "$@"
    /usr/bin/time -v "$@" >/dev/null 2>time.txt || true
    awk -F: '/Maximum resident/ {printf "%.0f", $2 / 1024}' time.txt
}

# One case: its median time (and paired ratio with an older build) on one core and on all,
# and its peak memory.
measure() {
    local label=$1
    shift
    local line="$label"
    for cores in one all; do
        local pin=()
        [ "$cores" = one ] && pin=(taskset -c 0)
        : >pairs.txt
        for ((i = 0; i < runs; i++)); do
            local t0 t1 t2
            t0=$(now)
            "${pin[@]}" "$new" "$@" >/dev/null 2>&1 || true
            t1=$(now)
            if [ -n "$old" ]; then
                timeout 120 "${pin[@]}" "$old" "$@" >/dev/null 2>&1 || true
            fi
            t2=$(now)
            echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>pairs.txt
        done
        local n r
        n=$(awk '{print $1}' pairs.txt | median)
        line+=$(awk -v c="$cores" -v n="$n" 'BEGIN {printf "  %s core(s) %.0f ms", c, n / 1000}')
        if [ -n "$old" ]; then
            r=$(awk '{print $1 / $2}' pairs.txt | median)
            line+=$(awk -v r="$r" 'BEGIN {printf " (ratio %.3f)", r}')
        fi
    done
    line+="  peak $(peak "$new" "$@") MB"
    [ -n "$old" ] && line+=" (older $(peak timeout 120 "$old" "$@") MB)"
    echo "$line"
}

echo "== $runs runs a case; targets: 100,000 notes under 2 s and 200 MB, 1,000,000 under 10 s and 500 MB"
for fixture in range100k named100k spread100k oneline range1m spread1m; do
    echo "-- $fixture ($(stat -c %s "${fixture}_default.kal" | awk '{printf "%.1f MB", $1 / 1e6}'))"
    measure "   --days" "${fixture}_default.kal" --days
    for product in $products; do
        measure "   $product --pdf" "${fixture}_$product.kal" --pdf out.pdf
    done
done

# A stop signal 0.5 s into a print of 999 day planners ends it: the time from the signal to
# the end, and that no PDF is left.
echo "-- stop signal"
for signal in TERM INT; do
    for fixture in planner_day range1m_planner_day; do
        rm -f out.pdf
        t0=$(now)
        status=0
        timeout --preserve-status -s "$signal" 0.5 "$new" "$fixture.kal" --copies 999 \
            --pdf out.pdf >/dev/null 2>&1 || status=$?
        t1=$(now)
        left=none
        [ -e out.pdf ] && left=out.pdf
        awk -v s="$signal" -v f="$fixture" -v t="$(((t1 - t0) / 1000))" -v x="$status" -v l="$left" \
            'BEGIN {printf "   SIG%s into %s: ended %.0f ms after the signal, status %d, left: %s\n", s, f, t / 1000 - 500, x, l}'
    done
done
