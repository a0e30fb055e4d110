#!/usr/bin/env bash
# `zarnoth sound ARGS` is the sound tool beside the game (zarnoth-sound) with the same ARGS,
# word for word: its output, its messages and its exit status are the command's.
#   sound-through-the-game.sh ZARNOTH
set -u
zarnoth=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*"; status=1; }

"$zarnoth" sound --list >"$work/list" || fail "zarnoth sound --list exited with $?"
grep -q 'music-menu' "$work/list" || fail "zarnoth sound --list names no music-menu"

"$zarnoth" sound animal_box --out "$work/through.wav" >/dev/null || fail "rendering failed"
"$(dirname "$zarnoth")/zarnoth-sound" animal_box --out "$work/alone.wav" >/dev/null
cmp -s "$work/through.wav" "$work/alone.wav" || fail "the two renderings differ"

# A name with a space and a quote stays one word: no shell reads the arguments.
"$zarnoth" sound "it's a; name" --out "$work/x.wav" 2>"$work/err"
code=$?
[ $code -eq 2 ] || fail "an unknown name exited with $code, not 2"
grep -q "no sound named 'it's a; name'" "$work/err" || fail "unexpected message: $(cat "$work/err")"

[ $status -eq 0 ] && echo "zarnoth sound runs zarnoth-sound with its arguments as they are"
exit $status
