#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build git mount
  qt6-base-dev libgl-dev qt6-image-formats-plugins
  libcairo2-dev libfreetype-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-liberation fonts-dejavu-core libfontconfig-dev
  libical-dev pkg-config tzdata
  xvfb xauth xdotool xclip
  poppler-utils qpdf
  cups printer-driver-cups-pdf
  qt6-translations-l10n qt6-qpa-plugins
  dpkg-dev fakeroot file lintian desktop-file-utils appstream shared-mime-info man-db
  librsvg2-bin
  openbox x11-utils
  at-spi2-core python3-pyatspi
  libimage-exiftool-perl imagemagick img2pdf hyperfine pcal ghostscript
  libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and there is no sudo here. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "(or install sudo and add yourself to the sudo group), then run $0 again." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
