#!/usr/bin/env bash
# Times orvalo-render writing the monthly picture calendar as PDF beside pcal + ps2pdf writing
# the same twelve months, run alternately, and prints both medians and their ratio.
# Usage: bench/monthly_vs_pcal.sh [path/to/orvalo-render] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
render=$(realpath "${1:-$top/build/bench/apps/orvalo-render/orvalo-render}")
runs=${2:-30}
for tool in pcal ps2pdf; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (apt install pcal ghostscript)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top/examples/." "$work/"
cd "$work"
export QT_QPA_PLATFORM=offscreen
# The year is the 13th slot, after the 17 header lines.
year=$(sed -n 30p monthly.kal | tr -d "\r")

now() { date +%s%N; }
ours=()
peer=()
for ((i = 0; i < runs; i++)); do
  t0=$(now); "$render" monthly.kal --pdf ours.pdf >/dev/null 2>&1; t1=$(now)
  pcal -o peer.ps 1 "$year" 12 && ps2pdf peer.ps peer.pdf; t2=$(now)
  ours+=($(((t1 - t0) / 1000)))
  peer+=($(((t2 - t1) / 1000)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
m_ours=$(median "${ours[@]}")
m_peer=$(median "${peer[@]}")
echo "orvalo-render monthly.kal --pdf: median $((m_ours / 1000)) ms over $runs runs ($(pdfinfo ours.pdf 2>/dev/null | awk '/^Pages/ {print $2}') pages)"
echo "pcal + ps2pdf, 12 months of $year: median $((m_peer / 1000)) ms"
awk -v a="$m_ours" -v b="$m_peer" 'BEGIN {printf "ratio: %.3f\n", a / b}'
