#!/usr/bin/env bash
# Sets up the machine, builds the administrator and starts it on its embedded default:
# a personal server started on demand, under a stand-in root in ~/.local/share/tolvar
# (or $TOLVAR_ROOT).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
export TOLVAR_ROOT="${TOLVAR_ROOT:-$HOME/.local/share/tolvar}"
mkdir -p "$TOLVAR_ROOT"
if [ -x build/bin/zadmin ]; then
  exec build/bin/zadmin "$@"
fi
# Until the administrator's window is built: start the personal server and report it.
build/bin/divoze NOL &
pid=$!
for _ in $(seq 1 50); do
  [ -S "$TOLVAR_ROOT/run/divoze.sock" ] && break
  sleep 0.1
done
echo "personal server ready (pid $pid) on $TOLVAR_ROOT/run/divoze.sock"
wait "$pid"
