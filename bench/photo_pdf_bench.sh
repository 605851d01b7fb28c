#!/usr/bin/env bash
# Twelve camera-like JPEG photos (4 to 18 megapixels, about 30 MB in all) printed as the
# monthly picture calendar by orvalo-render, beside img2pdf merely wrapping the same files.
# The two run alternately, pair by pair, so a machine that slows down or speeds up meets both
# alike; the ratio is the median of the pairs' ratios (not a ratio of means), once pinned to one
# core (taskset -c 0) and once on all cores. Then the peak memory of orvalo-render and the PDF
# sizes. Real photos are taken too when Debian's mate-backgrounds is installed.
#   bench/photo_pdf_bench.sh [BUILD_DIR] [RUNS] [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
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
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

for set in "${sets[@]}"; do
    echo "== $set"
    ls -l "$set"/foto*.jpg | awk '{s += $5} END {printf "photos: %d files, %.1f MB\n", NR, s / 1e6}'
    # The monthly picture calendar with the twelve photos.
    sed -e "s#^bilder/januar.bmp\r\$#$set/foto01.jpg\r#" -e "s#^bilder/februar.bmp\r\$#$set/foto02.jpg\r#" \
        -e "s#^bilder/maerz.bmp\r\$#$set/foto03.jpg\r#" -e "s#^bilder/april.bmp\r\$#$set/foto04.jpg\r#" \
        -e "s#^bilder/mai.bmp\r\$#$set/foto05.jpg\r#" -e "s#^bilder/juni.bmp\r\$#$set/foto06.jpg\r#" \
        -e "s#^bilder/juli.bmp\r\$#$set/foto07.jpg\r#" -e "s#^bilder/august.bmp\r\$#$set/foto08.jpg\r#" \
        -e "s#^bilder/september.bmp\r\$#$set/foto09.jpg\r#" -e "s#^bilder/oktober.bmp\r\$#$set/foto10.jpg\r#" \
        -e "s#^bilder/november.bmp\r\$#$set/foto11.jpg\r#" -e "s#^bilder/dezember.bmp\r\$#$set/foto12.jpg\r#" \
        "$here/examples/monthly.kal" >"$set.kal"
    for cores in one all; do
        pin=()
        [ "$cores" = one ] && pin=(taskset -c 0)
        # One warm-up each: the files are in the page cache for both.
        "${pin[@]}" img2pdf "$set"/foto*.jpg -o "$set-wrapped.pdf"
        "${pin[@]}" "$render" "$set.kal" --pdf "$set-ours.pdf" >/dev/null 2>&1
        : >pairs.txt
        for ((i = 0; i < runs; i++)); do
            t0=$(now)
            "${pin[@]}" img2pdf "$set"/foto*.jpg -o "$set-wrapped.pdf"
            t1=$(now)
            "${pin[@]}" "$render" "$set.kal" --pdf "$set-ours.pdf" >/dev/null 2>&1
            t2=$(now)
            echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>pairs.txt
        done
        peer=$(awk '{print $1}' pairs.txt | median)
        ours=$(awk '{print $2}' pairs.txt | median)
        ratio=$(awk '{print $2 / $1}' pairs.txt | median)
        awk -v c="$cores" -v n="$runs" -v p="$peer" -v o="$ours" -v r="$ratio" 'BEGIN {
            printf "%s core(s), %d pairs: img2pdf median %.0f ms, orvalo-render median %.0f ms, ", c, n, p / 1000, o / 1000
            printf "paired median ratio %.2f (target at most 0.6)\n", r }'
    done
    /usr/bin/time -v "$render" "$set.kal" --pdf "$set-ours.pdf" 2>time.txt >/dev/null
    awk -F: '/Maximum resident/ {printf "orvalo-render peak memory: %.0f MB (target under 100)\n", $2 / 1024}' time.txt
    ls -l "$set-ours.pdf" "$set-wrapped.pdf" | awk '{printf "%s %.1f MB\n", $9, $5 / 1e6}'
done
