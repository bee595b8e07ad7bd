#!/usr/bin/env bash
# Runs a test program under the locale named first, which must exist: scripts/setup generates
# ja_JP.UTF-8.
set -euo pipefail
lang=$1
shift
wanted=$(echo "$lang" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
if ! locale -a | tr 'A-Z' 'a-z' | grep -qx "$wanted"; then
  echo "The locale $lang is missing: run scripts/setup." >&2
  exit 1
fi
exec "$@"
