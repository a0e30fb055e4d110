#!/bin/sh
# Rebuilds the reference object streams in tests/data/nrbf with Mono's binary formatter.
# Needs: apt-get install -y mono-mcs mono-runtime
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../tests/data/nrbf"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The assembly is named after the output file, which gives the library record
# "ZarnothGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
mcs -nologo -out:"$work/ZarnothGame.exe" "$here/Records.cs" "$here/Vectors.cs"
mono "$work/ZarnothGame.exe" write "$out"
