#!/bin/sh
# Twelve camera-like JPEG photos (4 to 18 megapixels, about 30 MB in all) printed as the
# monthly picture calendar by orvalo-render, beside img2pdf merely wrapping the same files.
# Reports both times, their ratio, the peak memory of orvalo-render and the PDF sizes.
#   bench/photo_pdf_bench.sh [BUILD_DIR] [WORK_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
work=${2:-${TMPDIR:-/tmp}/orvalo-photo-bench}
render=$build/apps/orvalo-render/orvalo-render
mkdir -p "$work"
cd "$work"

# Width x height of each month's photo: phone and camera sizes.
sizes="2448x1632 3024x4032 3264x2448 4000x3000 4032x3024 3456x4608
4608x3456 5184x3456 4896x3264 3000x4000 4240x2832 5472x3078"
m=0
for size in $sizes; do
    m=$((m + 1))
    photo=$(printf 'foto%02d.jpg' "$m")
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
ls -l foto*.jpg | awk '{s += $5} END {printf "photos: %d files, %.1f MB\n", NR, s / 1e6}'
for f in foto*.jpg; do
    identify -format '%f %w %h %B\n' "$f" |
        awk '{printf "  %s %dx%d, %.1f MP, %.1f MB\n", $1, $2, $3, $2 * $3 / 1e6, $4 / 1e6}'
done

# The monthly picture calendar with the twelve photos.
sed -e 's#^bilder/januar.bmp\r$#foto01.jpg\r#' -e 's#^bilder/februar.bmp\r$#foto02.jpg\r#' \
    -e 's#^bilder/maerz.bmp\r$#foto03.jpg\r#' -e 's#^bilder/april.bmp\r$#foto04.jpg\r#' \
    -e 's#^bilder/mai.bmp\r$#foto05.jpg\r#' -e 's#^bilder/juni.bmp\r$#foto06.jpg\r#' \
    -e 's#^bilder/juli.bmp\r$#foto07.jpg\r#' -e 's#^bilder/august.bmp\r$#foto08.jpg\r#' \
    -e 's#^bilder/september.bmp\r$#foto09.jpg\r#' -e 's#^bilder/oktober.bmp\r$#foto10.jpg\r#' \
    -e 's#^bilder/november.bmp\r$#foto11.jpg\r#' -e 's#^bilder/dezember.bmp\r$#foto12.jpg\r#' \
    "$here/examples/monthly.kal" >fotos.kal

export QT_QPA_PLATFORM=offscreen
# Side by side in one run, the files warm in the page cache for both.
hyperfine --warmup 1 --runs 5 --export-json times.json \
    -n img2pdf "img2pdf foto*.jpg -o wrapped.pdf" \
    -n orvalo-render "$render fotos.kal --pdf fotos.pdf"
python3 - <<'PY'
import json
r = {x["command"]: x["mean"] for x in json.load(open("times.json"))["results"]}
print("img2pdf %.3f s, orvalo-render %.3f s, ratio %.2f (target at most 1.5)"
      % (r["img2pdf"], r["orvalo-render"], r["orvalo-render"] / r["img2pdf"]))
PY
/usr/bin/time -v "$render" fotos.kal --pdf fotos.pdf 2>time.txt >/dev/null
awk -F: '/Maximum resident/ {printf "orvalo-render peak memory: %.0f MB (target under 250)\n", $2 / 1024}' time.txt
ls -l fotos.pdf wrapped.pdf | awk '{printf "%s %.1f MB\n", $9, $5 / 1e6}'
