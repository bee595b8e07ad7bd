#!/usr/bin/env bash
# Every text the programs show is in res/'s string tables: no source file outside res/ (and the
# tests) holds Japanese script.
set -euo pipefail
export LC_ALL=C.UTF-8
cd "$1"
found=$(find app bench board desktop fuzz platform uninstall view \( -name '*.cpp' -o -name '*.h' \) -print0 \
  | xargs -0 grep -nP '[\x{3000}-\x{9FFF}\x{FF00}-\x{FFEF}]' || true)
if [[ -n "$found" ]]; then
  echo "Texts outside res/ (move them into res/StringTable_ja.cpp and its sister tables):" >&2
  echo "$found" >&2
  exit 1
fi
