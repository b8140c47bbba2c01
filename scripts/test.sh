#!/usr/bin/env bash
# Set-up (the build, packaging and test tools), build and the whole test suite;
# then the Debian package installed, run and purged; then the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer; then a brief run of every
# fuzzer (TAVRIN_FUZZ_SECONDS each, 12 by default). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
elapsed() { echo "test: $1 after $((SECONDS - started)) s"; }

scripts/setup.sh build package test
cmake --preset default >/dev/null
cmake --build --preset default
scripts/check-format.sh
ctest --preset default -j2
elapsed "the suite passed"

scripts/package-check.sh
elapsed "the package installed, ran and was purged cleanly"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j2
ctest --preset sanitize -j2
elapsed "the suite passed under the sanitizers"

scripts/fuzz.sh "${TAVRIN_FUZZ_SECONDS:-12}"
elapsed "the fuzzers found nothing"
