#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12, then
# configures and builds the given preset. Quick when everything is present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsimdjson-dev nlohmann-json3-dev libplist-dev
  libsystemd-dev libfmt-dev gettext
  libcairo2-dev libpango1.0-dev libicu-dev libgtk-3-dev libgtk-layer-shell-dev libspng-dev libpng-dev
  fonts-inter fonts-noto-color-emoji fonts-material-design-icons-iconfont fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool dbus dbus-x11 imagemagick python3 python3-gi python3-jsonschema at-spi2-core
  openbox x11-utils sway grim
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [[ $(id -u) -ne 0 ]]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

preset=${1:-default}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
