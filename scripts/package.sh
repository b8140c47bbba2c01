#!/usr/bin/env bash
# Builds the widget optimised (the "bundle" preset, build-bundle/) and makes its
# Debian package with CPack; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build package
cmake --preset bundle >/dev/null
cmake --build --preset bundle
rm -rf build-bundle/package
cpack --config build-bundle/CPackConfig.cmake >build-bundle/cpack.log 2>&1 ||
  { cat build-bundle/cpack.log >&2; exit 1; }
package=$(find build-bundle/package -maxdepth 1 -name '*.deb' -print -quit)
if [[ -z $package ]]; then
  echo "package: CPack made no .deb; its log:" >&2
  cat build-bundle/cpack.log >&2
  exit 1
fi
realpath "$package"
