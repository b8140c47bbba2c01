#!/usr/bin/env bash
# Installs the Debian 12 packages of the given sets (as root, or through sudo);
# quick when everything is present.
#
#   scripts/setup.sh [SET...]     sets: build (the default), package, test
set -euo pipefail

# What building and running the widget needs: the main job installs only these.
build_packages=(
  build-essential cmake ninja-build pkg-config help2man gettext
  libsimdjson-dev nlohmann-json3-dev libplist-dev libsystemd-dev libfmt-dev libexpected-dev
  libsqlite3-dev libcairo2-dev libpango1.0-dev libicu-dev libgtk-3-dev libgtk-layer-shell-dev libspng-dev zlib1g-dev
  libpng-dev libxrandr-dev libwayland-dev wayland-protocols
  fonts-inter fonts-noto-color-emoji fonts-material-design-icons-iconfont fonts-comfortaa
)
# What making and checking the Debian package adds (dpkg-shlibdeps reads the
# binaries with file; the check lists the extension's zip files).
package_packages=(dpkg-dev file unzip)
# What the test suite, the sanitizer and fuzzer builds, the benchmarks and the
# package check add.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool dbus dbus-x11 imagemagick python3 python3-gi python3-jsonschema at-spi2-core
  openbox x11-utils x11-xserver-utils sway grim wtype kwin-wayland gnome-shell gjs
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream systemd libglib2.0-bin
)

sets=("$@")
((${#sets[@]})) || sets=(build)
wanted=()
for set in "${sets[@]}"; do
  case $set in
    build) wanted+=("${build_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}") ;;
    *)
      echo "setup: unknown package set \"$set\" (build, package or test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [[ $(id -u) -ne 0 ]]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  # Another install may hold the lock for a while.
  $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi
