#!/usr/bin/env bash
# Twelve camera-like JPEG photos (4 to 18 megapixels, about 30 MB in all) printed as the
# monthly picture calendar by orvalo-render, beside img2pdf merely wrapping the same files; then
# the same with one of them a PNG, in May and in January. The two run alternately, pair by pair,
# so a machine that slows down or speeds up meets both alike; the ratio is the median of the
# pairs' ratios (not a ratio of means), once pinned to one core (taskset -c 0) and once on all
# cores. Then the peak memory of orvalo-render and the PDF sizes, and ten copies of the JPEG
# calendar beside one, paired likewise, with their sizes. Real photos are taken too when
# Debian's mate-backgrounds is installed.
#   bench/photo_pdf_bench.sh [BUILD_DIR] [RUNS] [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/bench_common.sh"
build=$(cd "${1:-$here/build/release}" && pwd)
runs=${2:-9}
work=${3:-${TMPDIR:-/tmp}/orvalo-photo-bench}
render=$build/apps/orvalo-render/orvalo-render
for tool in img2pdf convert identify taskset /usr/bin/time; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is not installed (apt install img2pdf imagemagick util-linux time)"; exit 1; }
done
mkdir -p "$work"
cd "$work"
export QT_QPA_PLATFORM=offscreen

# Width x height of each month's photo: phone and camera sizes.
sizes="2448x1632 3024x4032 3264x2448 4000x3000 4032x3024 3456x4608
4608x3456 5184x3456 4896x3264 3000x4000 4240x2832 5472x3078"
mkdir -p made
m=0
for size in $sizes; do
    m=$((m + 1))
    photo=$(printf 'made/foto%02d.jpg' "$m")
    [ -s "$photo" ] && continue
    w=${size%x*}
    h=${size#*x}
    # A soft landscape of plasma clouds, enlarged, with grain and fine lines on it, so it
    # compresses like a photo and not like a flat drawing.
    convert -seed "$m" -size 640x480 plasma:fractal -blur 0x2 -resize "${w}x${h}!" \
        -seed "$m" -attenuate 0.35 +noise Gaussian \
        -stroke 'rgb(40,30,20)' -strokewidth 3 -draw "line 0,$((h * 2 / 3)) $w,$((h / 2))" \
        -draw "circle $((w / 3)),$((h / 3)) $((w / 3 + h / 10)),$((h / 3))" \
        -quality 90 -sampling-factor 2x2 "$photo"
done
sets=(made)
real=/usr/share/backgrounds/mate
if [ -d "$real" ] && [ "$(find "$real" -iname '*.jpg' | wc -l)" -ge 12 ]; then
    mkdir -p mate
    find "$real" -iname '*.jpg' | sort | head -12 | awk '{printf "%s mate/foto%02d.jpg\n", $0, NR}' |
        while read -r from to; do cp -n "$from" "$to"; done
    sets+=(mate)
else
    echo "(mate-backgrounds is not installed: the made photos only)"
fi

now() { date +%s%N; }

# The monthly picture calendar with the twelve photos of a folder, one of them (month png, or
# none) a PNG made of the JPEG.
calendar() {
    local set=$1 png=$2 out=$3 lines=() m name
    for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
        name=$set/foto$m.jpg
        if [ "$m" = "$png" ]; then
            [ -s "$set/foto$m.png" ] || convert "$name" "$set/foto$m.png"
            name=$set/foto$m.png
        fi
        lines+=("$name")
    done
    awk -v list="${lines[*]}" 'BEGIN {n = split(list, photo, " ")}
        /^bilder\/[a-z]+\.bmp\r$/ && i < n {printf "%s\r\n", photo[++i]; next} {print}' \
        "$here/examples/monthly.kal" >"$out"
    printf '%s\n' "${lines[@]}" >"$out.photos"
}

# Pairs of commands a and b, alternately; prints the medians and the median of the ratios b / a.
paired() {
    local label=$1 target=$2 a=$3 b=$4
    "${pin[@]}" bash -c "$a" >/dev/null 2>&1
    "${pin[@]}" bash -c "$b" >/dev/null 2>&1
    : >pairs.txt
    for ((i = 0; i < runs; i++)); do
        t0=$(now)
        "${pin[@]}" bash -c "$a" >/dev/null 2>&1
        t1=$(now)
        "${pin[@]}" bash -c "$b" >/dev/null 2>&1
        t2=$(now)
        echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>pairs.txt
    done
    awk -v l="$label" -v c="$cores" -v n="$runs" -v t="$target" \
        -v p="$(awk '{print $1}' pairs.txt | median)" -v o="$(awk '{print $2}' pairs.txt | median)" \
        -v r="$(awk '{print $2 / $1}' pairs.txt | median)" \
        -v lo="$(awk '{print $2 / $1}' pairs.txt | sort -g | head -1)" \
        -v hi="$(awk '{print $2 / $1}' pairs.txt | sort -g | tail -1)" 'BEGIN {
        printf "%s, %s core(s), %d pairs: medians %.0f ms and %.0f ms, ", l, c, n, p / 1000, o / 1000
        printf "paired median ratio %.2f (pairs %.2f to %.2f; target at most %s)\n", r, lo, hi, t }'
}

for set in "${sets[@]}"; do
    echo "== $set"
    ls -l "$set"/foto*.jpg | awk '{s += $5} END {printf "photos: %d files, %.1f MB\n", NR, s / 1e6}'
    for png in none 05 01; do
        kal=$set-$png.kal
        calendar "$set" "$png" "$kal"
        case $png in
            none) label="twelve JPEGs"; target=0.3 ;;
            *) label="eleven JPEGs and a PNG in month $png"; target=0.8 ;;
        esac
        photos=$(tr '\n' ' ' <"$kal.photos")
        for cores in one all; do
            pin=()
            [ "$cores" = one ] && pin=(taskset -c 0)
            paired "$label: img2pdf, orvalo-render" "$target" \
                "img2pdf $photos -o $set-wrapped.pdf" "$render $kal --pdf $set-ours.pdf"
        done
        /usr/bin/time -v "$render" "$kal" --pdf "$set-ours.pdf" 2>time.txt >/dev/null
        awk -F: '/Maximum resident/ {printf "orvalo-render peak memory: %.0f MB (target under 100)\n", $2 / 1024}' time.txt
        ls -l "$set-ours.pdf" "$set-wrapped.pdf" | awk '{printf "%s %.1f MB\n", $9, $5 / 1e6}'
    done
    # Ten copies of the JPEG calendar beside one: each photo is in the file once.
    for cores in one all; do
        pin=()
        [ "$cores" = one ] && pin=(taskset -c 0)
        paired "one copy, ten copies" 2 "$render $set-none.kal --pdf $set-one.pdf" \
            "$render $set-none.kal --copies 10 --pdf $set-ten.pdf"
    done
    /usr/bin/time -v "$render" "$set-none.kal" --copies 10 --pdf "$set-ten.pdf" 2>time.txt >/dev/null
    awk -F: '/Maximum resident/ {printf "ten copies: peak memory %.0f MB\n", $2 / 1024}' time.txt
    awk -v one="$(stat -c %s "$set-one.pdf")" -v ten="$(stat -c %s "$set-ten.pdf")" 'BEGIN {
        printf "one copy %.1f MB, ten copies %.1f MB: %.3f times (target at most 1.1)\n", one / 1e6, ten / 1e6, ten / one }'
done
