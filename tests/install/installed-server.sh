#!/usr/bin/env bash
# tests/install/installed-server.sh ROOT WORK: the installed zarnoth-server of ROOT (a prefix
# holding bin/ and share/zarnoth) started on a free loopback port with a scratch SQLite
# database. Its health answer, then the installed game's `online levels` against it; the
# server is stopped with SIGTERM and must end by itself.
set -euo pipefail
root="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
log="$work/server.log"
"$root/bin/zarnoth-server" --db "sqlite:$work/service.db" --listen 127.0.0.1:0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# The server tells its address once it listens; tail ends when grep has it.
url="$(timeout 60 tail -n +1 -f "$log" | grep -m1 -o 'http://127\.0\.0\.1:[0-9]*' || true)"
if [ -z "$url" ]; then
  echo "installed-server: $root/bin/zarnoth-server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
health="$(curl -sS --max-time 10 "$url/health")"
case "$health" in
  *'"status":"ok"'* | *'"status": "ok"'*) ;;
  *)
    echo "installed-server: /health answered '$health'" >&2
    exit 1
    ;;
esac
levels="$("$root/bin/zarnoth" online levels --online "$url" --data-dir "$work/data")"
if [ "$levels" != "[]" ]; then
  echo "installed-server: a new service lists levels: $levels" >&2
  exit 1
fi
kill "$server"
wait "$server" || {
  echo "installed-server: the server did not stop cleanly:" >&2
  cat "$log" >&2
  exit 1
}
trap - EXIT
grep -q "stopped" "$log"
echo "installed-server: $root/bin/zarnoth-server served $url and stopped"
