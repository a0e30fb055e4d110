#!/usr/bin/env bash
# Plays every example script of docs/ as the docs tell it to be run: the files docs/*.script
# and the ```script blocks of the Markdown pages. Each starts with a line
# "# run: zarnoth ARGUMENTS"; it runs from a scratch copy of the repository's root with a
# scratch data folder and must end with status 0, no error in its log and every screenshot
# it names written.
#   doc-scripts.sh ZARNOTH SOURCE_DIR
set -u
zarnoth=$(realpath "$1")
source_dir=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
examples=0

# Extracts the ```script blocks of a page into files named by their run lines.
extract_blocks() {
    local page=$1 out=$2
    awk -v out="$out" -v page="$(basename "$page")" '
        /^```script[[:space:]]*$/ { inside = 1; n++; file = sprintf("%s/%s.block%d", out, page, n); next }
        /^```/ && inside { inside = 0; close(file); next }
        inside { print > file }
    ' "$page"
}

run_example() {
    local origin=$1 text=$2
    examples=$((examples + 1))
    local run
    run=$(head -n 1 "$text" | sed -n 's/^# run: zarnoth //p')
    if [ -z "$run" ]; then
        echo "FAIL $origin: the first line is not '# run: zarnoth ARGUMENTS'"
        failures=$((failures + 1))
        return
    fi
    local root="$scratch/run$examples"
    mkdir -p "$root/docs"
    cp "$source_dir"/docs/*.script "$root/docs/"
    # A block runs under the script name its run line gives.
    local name
    name=$(sed -n 's/.*--script \([^ ]*\).*/\1/p' <<<"$run")
    [ -n "$name" ] && [ ! -e "$root/$name" ] && cp "$text" "$root/$name"
    for shot in $(awk '$2 == "screenshot" { print $3 }' "$text"); do
        mkdir -p "$(dirname "$root/$shot")"
    done
    local log="$root/output.txt"
    # The low graphics level: the test checks that the script plays, not the picture, and a
    # software renderer draws the higher levels' screen effects slowly.
    mkdir -p "$root/data"
    echo '{"graphicQuality": 0}' >"$root/data/preferences.json"
    # shellcheck disable=SC2086
    (cd "$root" && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2 timeout 300 \
        "$zarnoth" $run --data-dir "$root/data" >"$log" 2>&1)
    local status=$?
    local why=""
    [ $status -ne 0 ] && why="exit status $status"
    if grep -q '\[error\]' "$log"; then why="${why:+$why; }errors in the log"; fi
    for shot in $(awk '$2 == "screenshot" { print $3 }' "$text"); do
        [ -s "$root/$shot" ] || why="${why:+$why; }$shot not written"
    done
    if [ -n "$why" ]; then
        echo "FAIL $origin (zarnoth $run): $why"
        grep -E '\[(error|warning)\]' "$log" | head -n 20
        failures=$((failures + 1))
    else
        echo "ok   $origin (zarnoth $run)"
    fi
}

for file in "$source_dir"/docs/*.script; do
    run_example "docs/$(basename "$file")" "$file"
done
mkdir -p "$scratch/blocks"
for page in "$source_dir"/README.md "$source_dir"/docs/*.md; do
    extract_blocks "$page" "$scratch/blocks"
done
for block in "$scratch"/blocks/*; do
    [ -e "$block" ] || continue
    run_example "$(basename "$block")" "$block"
done
echo "$examples examples, $failures failed"
[ $examples -gt 0 ] && [ $failures -eq 0 ]
