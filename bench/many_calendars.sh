#!/usr/bin/env bash
# Many calendars at once, as a print shop or a school prints them: a folder of calendar files
# (the examples' products, each many times), one orvalo-render per file, side by side with
# xargs -P. Each setting runs alternately with the others, RUNS times; reported are the median
# calendars per second, per core, and how near three and all cores come to one core times as
# many (1.00 is linear).
#   bench/many_calendars.sh [BUILD_DIR] [CALENDARS] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/bench_common.sh"
build=$(cd "${1:-$top/build/release}" && pwd)
count=${2:-120}
runs=${3:-5}
render=$build/apps/orvalo-render/orvalo-render
need_tools xargs taskset nproc
work_in_examples_copy "$top"
mkdir -p kalender pdf
# Each calendar finds its pictures beside it, as the program does.
cp -r bilder kalender/
kinds=(default.kal desk.kal pocket.kal monthly.kal two_month.kal planner_week.kal)
for ((i = 0; i < count; i++)); do
    cp "${kinds[i % ${#kinds[@]}]}" "$(printf 'kalender/%04d-%s' "$i" "${kinds[i % ${#kinds[@]}]}")"
done
cores=$(nproc)

now() { date +%s%N; }
# All calendars of the folder, P at a time on the processors given: the seconds it took.
batch() {
    local cpus=$1 p=$2 t0 t1
    rm -f pdf/*.pdf
    t0=$(now)
    find kalender -name '*.kal' -print0 | sort -z |
        taskset -c "$cpus" xargs -0 -P "$p" -I{} sh -c '"$1" "$2" --pdf "pdf/$(basename "$2" .kal).pdf" >/dev/null' \
            _ "$render" {}
    t1=$(now)
    [ "$(find pdf -name '*.pdf' | wc -l)" -eq "$count" ] || { echo "not every calendar was written"; exit 1; }
    echo "$(((t1 - t0) / 1000))"
}

batch 0 1 >/dev/null  # warm-up: files in the page cache, the font answers kept
: >one.txt
: >three.txt
: >all.txt
for ((r = 0; r < runs; r++)); do
    batch 0 1 >>one.txt
    batch 0-2 3 >>three.txt
    batch "0-$((cores - 1))" "$cores" >>all.txt
done
awk -v n="$count" -v c="$cores" -v one="$(median <one.txt)" -v three="$(median <three.txt)" \
    -v all="$(median <all.txt)" 'BEGIN {
    r1 = n / (one / 1e6); r3 = n / (three / 1e6); ra = n / (all / 1e6)
    printf "%d calendars, medians of the runs:\n", n
    printf "one core:   %.1f s, %.0f calendars per second\n", one / 1e6, r1
    printf "3 cores:    %.1f s, %.0f calendars per second, %.2f of linear\n", three / 1e6, r3, r3 / (3 * r1)
    printf "%d cores:  %.1f s, %.0f calendars per second, %.2f of linear\n", c, all / 1e6, ra, ra / (c * r1) }'
