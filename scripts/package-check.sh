#!/usr/bin/env bash
# Builds the Debian package from a configured and built release tree and checks it as Debian's
# tools and a user would: lintian (errors fail), the desktop entry, the AppStream entry, the
# file type, the icon and the manual pages; then unpacks it into a scratch root and runs the
# installed orvalo-render from there without a display.
#   scripts/package-check.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
build=$(cd "${1:-build/release}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

rm -f "$build"/orvalo-planer_*.deb
cmake "$build" >/dev/null  # the package description follows CMakeLists.txt
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$build"/orvalo-planer_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single orvalo-planer_*.deb in $build"
deb=${debs[0]}
echo "package: $(basename "$deb")"
[[ $(basename "$deb") =~ ^orvalo-planer_[0-9][0-9.]*-[0-9]+_[a-z0-9]+\.deb$ ]] ||
  fail "the file name is not name_version-revision_arch.deb"

# Lintian down to its notes (hardening among them) has nothing to say, but for three tags kept
# on purpose: initial-upload-closes-no-bugs (the package is not uploaded to Debian, so its
# changelog closes no bug report), spelling-error-in-binary and typo-in-manual-page (the
# programs' texts and manual pages are German, and "Programms" is no misspelt "Programs").
# Lintian leaves a temporary file (mldbm-elf-*) in TMPDIR behind: give it one in the scratch
# folder, which goes when the check ends.
mkdir "$scratch/tmp"
status=0
TMPDIR="$scratch/tmp" lintian --display-info --fail-on error,warning,info \
  --suppress-tags initial-upload-closes-no-bugs,spelling-error-in-binary,typo-in-manual-page \
  "$deb" >"$scratch/lintian.txt" 2>&1 ||
  status=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
[ $status -eq 0 ] || fail "lintian reports errors, warnings or notes"
echo "lintian: clean"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-translations-l10n fonts-liberation fonts-dejavu-core qt6-qpa-plugins libqt6widgets6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-image-formats-plugins ] ||
  fail "Recommends is not qt6-image-formats-plugins: $(dpkg-deb -f "$deb" Recommends)"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
desktop-file-validate "$share/applications/de.orvalo.planer.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/de.orvalo.planer.metainfo.xml" ||
  fail "AppStream metainfo"
# The licence, in Debian's machine-readable copyright format and in the AppStream entry alike.
copyright="$share/doc/orvalo-planer/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file names no GPL-3.0-or-later"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$share/metainfo/de.orvalo.planer.metainfo.xml" ||
  fail "the AppStream entry names another licence"
grep -qx 'MimeType=application/x-orvalo-kalender;' "$share/applications/de.orvalo.planer.desktop" ||
  fail "the desktop entry does not open calendar files"

# The file type: the shared database built from the package's entry knows *.kal by name.
cp -r "$share/mime" "$scratch/mime"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the entry"
grep -q '^application/x-orvalo-kalender:\*\.kal$' "$scratch/mime/globs" || fail "*.kal not in the MIME globs"
grep -q 'Orvalo Planer Kalender' "$scratch/mime/application/x-orvalo-kalender.xml" ||
  fail "the calendar type has no name"

rsvg-convert -w 48 -h 48 "$share/icons/hicolor/scalable/apps/de.orvalo.planer.svg" -o "$scratch/icon.png"
file "$scratch/icon.png" | grep -q 'PNG image data, 48 x 48' || fail "the icon does not render"

for page in orvalo-planer orvalo-render; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done

bin="$root/usr/bin"
if ldd "$bin/orvalo-planer" "$bin/orvalo-render" | grep -q 'not found'; then fail "unresolved libraries"; fi
version=$(dpkg-deb -f "$deb" Version)
[ "$("$bin/orvalo-render" --version)" = "orvalo-render ${version%-*}" ] || fail "orvalo-render --version"
[ "$("$bin/orvalo-planer" --version)" = "orvalo-planer ${version%-*}" ] || fail "orvalo-planer --version"
"$bin/orvalo-planer" --help | grep -q '^Aufruf: orvalo-planer' || fail "orvalo-planer --help"

# A print job of the installed tool, without a display and without a runtime folder: it
# writes the PDF and says nothing.
work="$scratch/work"
cp -r "$top/examples" "$work"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM \
  "$bin/orvalo-render" pocket.kal --pdf pocket.pdf >"$scratch/out.txt" 2>"$scratch/err.txt") ||
  { cat "$scratch/err.txt"; fail "the installed orvalo-render --pdf failed"; }
[ ! -s "$scratch/out.txt" ] && [ ! -s "$scratch/err.txt" ] ||
  { cat "$scratch/out.txt" "$scratch/err.txt"; fail "orvalo-render printed messages of others"; }
pages=$(pdfinfo "$work/pocket.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "the installed orvalo-render wrote $pages pages, not 1"
# Photos and the preview image come from the Qt module in the package's library folder.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM \
  "$bin/orvalo-render" fotos.kal --pdf fotos.pdf 2>"$scratch/err.txt" &&
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM \
  "$bin/orvalo-render" fotos.kal --preview --png fotos.png 2>>"$scratch/err.txt") ||
  { cat "$scratch/err.txt"; fail "the installed orvalo-render cannot read photos or paint the preview"; }
[ "$(pdfimages -list "$work/fotos.pdf" | awk '$3 == "image"' | wc -l)" = 12 ] ||
  fail "the installed orvalo-render's photo calendar lacks its twelve photos"
file "$work/fotos.png" | grep -q 'PNG image data, 540 x 748' || fail "the installed preview image"
echo "package check: lintian, desktop entry, metainfo, licence, file type, icon, manual pages and the installed orvalo-render with its modules pass"
