#!/usr/bin/env bash
# outside-files.sh ZARNOTH: the files the game and its tools read from outside, each in turn
# a FIFO, a link to /dev/zero and a file too large for its kind (sparse, so the test stays
# fast), a number no double holds, a data folder that is a file, a log file that is a link and
# a file-size limit under the saves. Every case ends within its time with the status and the
# message it should; a run that hangs on a FIFO or grows on /dev/zero is stopped by the time
# limit and the memory limit and fails the case.
set -uo pipefail
zarnoth="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
# A binary under AddressSanitizer reserves terabytes of address space: no memory limit there.
memory=4194304
if [ -n "${ASAN_OPTIONS:-}" ] || ldd "$zarnoth" 2>/dev/null | grep -q libasan; then
  memory=unlimited
fi

# expect STATUS TEXT COMMAND...: the command exits with STATUS and says TEXT on its terminal.
expect() {
  local status="$1" text="$2"
  shift 2
  local said rc
  said="$(ulimit -v "$memory"; timeout -k 5 60 "$@" 2>&1 </dev/null)"
  rc=$?
  if [ "$rc" != "$status" ] || [[ "$said" != *"$text"* ]]; then
    echo "FAILED: $* exited with $rc (expected $status) saying:"
    echo "$said" | tail -5
    echo "(expected it to say: $text)"
    failed=1
  fi
}

# fill NAME KIND LIMIT: NAME becomes a FIFO, a link to /dev/zero or a sparse file past LIMIT.
fill() {
  rm -rf "$1"
  case "$2" in
    fifo) mkfifo "$1" ;;
    zero) ln -s /dev/zero "$1" ;;
    huge) truncate -s "$(($3 + 1))" "$1" ;;
  esac
}

# preferences.json (the game writes it: a link is refused too); the game starts on defaults.
for kind in fifo zero huge; do
  mkdir -p "prefs-$kind"
  fill "prefs-$kind/preferences.json" "$kind" $((1 << 20))
  case "$kind" in
    fifo) why="not a regular file" ;;
    zero) why="a link, where the game keeps a file of its own" ;;
    huge) why="1048577 bytes, more than the 1048576 such a file may have" ;;
  esac
  expect 0 "Preferences file refused: prefs-$kind/preferences.json: $why" \
    "$zarnoth" --headless --frames 30 --data-dir "prefs-$kind"
done

# --script.
for kind in fifo zero huge; do
  fill "script-$kind" "$kind" $((16 << 20))
  why="not a regular file"
  [ "$kind" = huge ] && why="16777217 bytes, more than the 16777216 such a file may have"
  expect 2 "script-$kind: $why" "$zarnoth" --headless --frames 30 --data-dir data --script "script-$kind"
done

# Replays, headless and in the window (the file is read before a window opens).
for kind in fifo zero huge; do
  fill "replay-$kind" "$kind" $((512 << 20))
  why="not a regular file"
  [ "$kind" = huge ] && why="536870913 bytes, more than the 536870912 such a file may have"
  for command in simulate battle; do
    expect 1 "cannot read the replay replay-$kind: $why" "$zarnoth" "$command" --replay "replay-$kind"
  done
done
printf '[1e400]' >overflow.json
for command in simulate battle; do
  expect 1 "the replay 'overflow.json' is unreadable: not JSON" "$zarnoth" "$command" --replay overflow.json
done

# A sound recipe holding 1e400.
mkdir -p recipes
printf '{"sounds": {"boom": {"layers": [1e400]}}}' >recipes/boom.json
expect 1 "boom.json: not valid JSON: " "$zarnoth" sound --list --sounds recipes

# The reference armies of the campaign table.
fill armies-fifo fifo 0
expect 1 "armies-fifo: not a regular file" "$zarnoth" campaign --balance --armies armies-fifo

# A data folder that is a file.
touch a-file
expect 2 "cannot use the data folder a-file" \
  "$zarnoth" simulate --data-dir a-file --map desert --ally fox --enemy chicken

# A log file that is a link: refused, its target untouched, the game runs on.
mkdir -p linked
echo "not the game's" >elsewhere.txt
ln -s "$work/elsewhere.txt" linked/zarnoth.log
expect 0 "No log file (the game runs on without one): linked/zarnoth.log: a link" \
  "$zarnoth" --headless --frames 30 --data-dir linked
if [ "$(cat elsewhere.txt)" != "not the game's" ]; then
  echo "FAILED: the log was written through the link zarnoth.log"
  failed=1
fi

# Saves under a file-size limit: each save fails as on a full disk, the files stay as they were.
expect 0 '"winner"' "$zarnoth" simulate --map desert --ally 'dragon*3' --enemy chicken --data-dir limited
md5sum limited/saves/* >saves.md5
expect 1 "save(s) of the game failed during the run" \
  bash -c 'ulimit -f 0; exec "$0" simulate --map desert --use-saves --enemy chicken --data-dir limited' "$zarnoth"
if ! md5sum --quiet -c saves.md5; then
  echo "FAILED: a save file changed under the file-size limit"
  failed=1
fi

exit "$failed"
