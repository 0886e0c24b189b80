#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs it; any sanitizer report fails the run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$NX_ROOT"

nx_build "$NX_ROOT/build-asan" -DNX_SANITIZE=ON -DNX_BENCH=OFF
# The tests whose leak suppressions match deep frames take full malloc stacks
# (fast_unwind_on_malloc=0, set per test in tests/CMakeLists.txt): Qt is built without frame pointers.
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:suppressions=$NX_ROOT/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$NX_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$NX_ROOT/build-asan"
ctest --output-on-failure --no-tests=error -j"$(nproc)" -E "${NX_SANITIZE_EXCLUDE:-^$}"
