#!/usr/bin/env bash
# Runs every benchmark of the speed goals in turn and ends with their ratios, each beside
# its target. Usage: bench/run.sh [BUILD_DIR] (default: build). Build first (an optimised
# build: RelWithDebInfo or Release), on an otherwise idle machine; see bench/README.md.
set -euo pipefail
bin="${1:-build}/bin"
for p in bench_fetch_roundtrip bench_reply_rows bench_browser_fill bench_search_results bench_server_load bench_startup bench_interchange; do
  [ -x "$bin/$p" ] || { echo "bench/run.sh: no $bin/$p (build first)" >&2; exit 1; }
done
log=$(mktemp)
runtime=$(mktemp -d)  # Qt's runtime directory, private to this run
trap 'rm -rf "$log" "$runtime"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$runtime}"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"

run() {
  echo "== $*"
  "$bin/$@" 2>&1 | tee -a "$log"
}
run bench_fetch_roundtrip
run bench_reply_rows
run bench_browser_fill 10000
run bench_browser_fill 100000 5
run bench_search_results 10000
run bench_server_load
run bench_startup
run bench_interchange 10000

# The browser's cost per object at 100,000 objects against that at 10,000.
per=($(sed -n 's/^browser_us_per_object=//p' "$log"))
if [ "${#per[@]}" -eq 2 ]; then
  awk -v a="${per[0]}" -v b="${per[1]}" 'BEGIN {
    r = b / a
    printf "ratio  %-62s %7.2f  (target: at most 1.20) %s\n",
           "browser: cost per object at 100,000 / at 10,000", r, r <= 1.2 ? "met" : "MISSED"
  }' | tee -a "$log"
fi

echo
echo "== every ratio, beside its target"
grep '^ratio' "$log"
