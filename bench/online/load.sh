#!/usr/bin/env bash
# The online service under load, as bench/online/RESULTS.md records it: PLAYERS simulated
# players for SECONDS against one server on SQLite, then against two servers sharing one
# PostgreSQL database (a cluster made here by initdb, run as "postgres" when run as root).
#   bench/online/load.sh BUILD_DIR [PLAYERS] [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
players=${2:-200}
seconds=${3:-60}
scratch=$(mktemp -d)
chmod 755 "$scratch"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${pgbin:-}" ] && [ -d "$scratch/pg/data" ]; then
    $as "$pgbin/pg_ctl" -D "$scratch/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
# p50 and p99 of the verification times the servers logged.
verification() {
  grep -ho 'verified in [0-9.]* s' "$@" | awk '{print $3}' | sort -n |
    awk '{v[NR]=$1} END {if (NR) printf "verification p50 %.2f s  p99 %.2f s  (%d)\n", v[int((NR-1)*0.5)+1], v[int((NR-1)*0.99)+1], NR}'
}
serve() {  # DB PORT LOG
  "$build/zarnoth-server" --db "$1" --listen "127.0.0.1:$2" --verify-workers 4 --registrations-per-minute 100000 >"$3" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$2/health" >/dev/null && return; sleep 0.1; done
  echo "the server on port $2 did not start" >&2; exit 1
}

echo "== one server, SQLite"
p1=$(free_port)
serve "sqlite:$scratch/service.db" "$p1" "$scratch/sqlite.log"
"$build/bench/online/online_load" --online "http://127.0.0.1:$p1" --players "$players" --seconds "$seconds" || true
verification "$scratch/sqlite.log"
kill "${pids[@]}"; wait 2>/dev/null || true; pids=()

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$pgbin" ]; then echo "PostgreSQL is not installed: no second run"; exit 0; fi
as=""
[ "$(id -u)" -eq 0 ] && as="runuser -u postgres --"
mkdir -p "$scratch/pg" && [ -n "$as" ] && chown postgres "$scratch/pg"
pgport=$(free_port)
$as "$pgbin/initdb" -D "$scratch/pg/data" -A trust -U zarnoth --no-sync >/dev/null
$as "$pgbin/pg_ctl" -D "$scratch/pg/data" -l "$scratch/pg/log" \
  -o "-p $pgport -k $scratch/pg -c listen_addresses=127.0.0.1 -c max_connections=100" -w start >/dev/null
echo "== two servers, one PostgreSQL database"
url="postgresql://zarnoth@127.0.0.1:$pgport/postgres"
p1=$(free_port); serve "$url" "$p1" "$scratch/pg1.log"
p2=$(free_port); serve "$url" "$p2" "$scratch/pg2.log"
"$build/bench/online/online_load" --online "http://127.0.0.1:$p1" --online "http://127.0.0.1:$p2" \
  --players "$players" --seconds "$seconds" || true
verification "$scratch/pg1.log" "$scratch/pg2.log"
