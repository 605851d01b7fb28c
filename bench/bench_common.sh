# Sourced by the benchmark scripts: what each of them needs before it measures.

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Stops the script when one of the commands is missing.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
    done
}

# A fresh folder holding a copy of examples/ becomes the current one, gone when the script
# ends; $work names it.
work_in_examples_copy() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp -r "$1/examples/." "$work/"
    cd "$work"
    export QT_QPA_PLATFORM=offscreen
}
