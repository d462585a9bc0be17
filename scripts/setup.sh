#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks use (Debian 12, as root).
# Quiet and quick when everything is already there.
set -euo pipefail

# Recommends are not installed, so what the build needs from them is listed:
# fluid (FLTK's CMake configuration insists on /usr/bin/fluid), libfl-dev
# (FlexLexer.h, for the scanner) and time (/usr/bin/time, for the benchmarks).
packages=(
  g++ make cmake pkg-config
  libfltk1.3-dev fluid flex libfl-dev bison
  googletest libgtest-dev
  xvfb xauth xdotool x11-utils imagemagick
  libbdd-dev locales time
  qpdf poppler-utils
  berkeley-abc ghdl
  fig2dev
  libcli11-dev nlohmann-json3-dev graphviz jq libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# One test writes numbers under a French locale (decimal comma): make sure it exists.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
