#!/usr/bin/env bash
# Sets up the machine, builds the administrator and what it runs with (the server, the
# client library, the demo maker, an empty TVADMIN.DB beside the programs) and starts it on
# its embedded default: a personal server started on demand, under a stand-in root in
# ~/.local/share/tolvar (or $TOLVAR_ROOT). JOBS sets the build's parallel jobs.
# The administrator needs a display: run this on a desktop, or under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target zadmin divoze zwmdlr32 tolvar_make_demo tvadmin_db
export TOLVAR_ROOT="${TOLVAR_ROOT:-$HOME/.local/share/tolvar}"
BIN=build/bin

# First start: one connection description for the personal server, and a ZADMIN.INI that makes
# it the default connection, made silently at start-up (the personal server starts on demand).
conn="$TOLVAR_ROOT/connections"
mkdir -p "$TOLVAR_ROOT/products/kvr317" "$conn"
[ -f "$TOLVAR_ROOT/products/kvr317/ZCONNECT.INI" ] ||
  printf '[General]\r\nConnectionPath=%s\r\n' "$conn" > "$TOLVAR_ROOT/products/kvr317/ZCONNECT.INI"
[ -f "$conn/Personal.zcf" ] ||
  printf '[Tolvar]\r\nServerDescription=Personal Tolvar\r\nConnectionType=0\r\nServerType=0\r\nServerLogin=0\r\nServerVersion=0\r\n' > "$conn/Personal.zcf"
[ -f "$BIN/ZADMIN.INI" ] ||
  printf '[Tolvar]\r\nServerPrompt=0\r\nServerDefault=Personal\r\nTolvarPath=%s\r\n' "$(cd "$BIN" && pwd)" > "$BIN/ZADMIN.INI"

# A small demo database in the personal server's home (kept when it is already there).
"$BIN/tolvar_make_demo"

exec "$BIN/zadmin" "$@"
