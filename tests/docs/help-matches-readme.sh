#!/usr/bin/env bash
# The README's option table and tool table name exactly the options and tools that
# `zarnoth --help` lists.
#   help-matches-readme.sh ZARNOTH SOURCE_DIR
set -u
zarnoth=$1
readme=$2/README.md
help=$("$zarnoth" --help) || { echo "zarnoth --help failed"; exit 1; }

readme_options=$(sed -n '/^## Command line/,/^### Tools/p' "$readme" | grep '^| `-' |
    grep -o -- '--[a-z-]*' | sort -u)
help_options=$(grep -o -- '^  \(-h,\)\?--[a-z-]*' <<<"$help" | grep -o -- '--[a-z-]*' | sort -u)
readme_tools=$(sed -n '/^### Tools/,/^## /p' "$readme" | grep -o '^| `zarnoth [a-z]*' |
    awk '{ print $3 }' | sort -u)
help_tools=$(sed -n '/^Tools:/,$p' <<<"$help" | grep -o '^  zarnoth [a-z]*' | awk '{ print $2 }' |
    sort -u)

status=0
if [ "$readme_options" != "$help_options" ]; then
    echo "options: README and --help differ (< README, > --help):"
    diff <(echo "$readme_options") <(echo "$help_options")
    status=1
fi
if [ "$readme_tools" != "$help_tools" ]; then
    echo "tools: README and --help differ (< README, > --help):"
    diff <(echo "$readme_tools") <(echo "$help_tools")
    status=1
fi
[ $status -eq 0 ] && echo "README and --help name the same $(wc -w <<<"$help_options") options and $(wc -w <<<"$help_tools") tools"
exit $status
