#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test. The last lines printed are
# ctest's summary of the main build. JOBS sets the parallel jobs of the builds and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}

# What the builds and the tests put into the temporary directory goes into this run's own,
# removed when the run ends however it ends: a test that crashed or was stopped at its time
# limit cannot clean up after itself, and runs over and over must not fill the disk.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-run-XXXXXX")
chmod 755 "$run_tmp"  # the database server of the SQL tests runs as its own user
trap 'rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp

# A sanitizer build of the whole tree, run first so its failures stop the run.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVAR_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan -j "$JOBS" --output-on-failure --timeout 300 \
  > build-asan/ctest.log 2>&1 || { cat build-asan/ctest.log; echo "sanitizer tests failed"; exit 1; }
tail -n 3 build-asan/ctest.log

# The fuzz targets, a few seconds each, built with clang.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVAR_FUZZ=ON >/dev/null
fuzz_targets=$(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): phony$/\1/p' | sort -u)
[ -n "$fuzz_targets" ] && cmake --build build-fuzz -j "$JOBS" --target $fuzz_targets
for f in build-fuzz/bin/fuzz_*; do
  [ -x "$f" ] || continue
  echo "fuzzing $(basename "$f")"
  "$f" -max_total_time=5 -max_len=4096 >"$f.log" 2>&1 || { tail -n 40 "$f.log"; exit 1; }
done

# The main build, warnings as errors.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build -j "$JOBS" --output-on-failure --timeout 300
