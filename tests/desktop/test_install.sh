#!/usr/bin/env bash
# Installs the build folder given into a staging folder whose path holds a blank, and checks
# that exactly the programs, the desktop's files, the manual pages and the licence land there,
# with the lower-case command and its manual pages as links, that the validators accept
# them, that the desktop entry runs the installed program, and that the MIME definition
# resolves a board by its extension and by its content.
set -euo pipefail
build=$1
# Where the build installs the programs, below the prefix.
bindir=${2:-bin}
stage=$(mktemp -d /tmp/gw_stage_XXXXXX)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$stage/my boards/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=io.github.gridwick.Gridwick
expected=(
  "$bindir/Gridwick"
  "$bindir/uninst_gridwick"
  "share/applications/$id.desktop"
  share/metainfo/io.github.gridwick.gridwick.metainfo.xml
  share/doc/gridwick/COPYING
  "share/mime/packages/$id.xml"
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"
    "share/icons/hicolor/${size}x${size}/mimetypes/application-x-gridwick-board.png")
done
for page in Gridwick uninst_gridwick; do
  expected+=("share/man/man6/$page.6" "share/man/ja/man6/$page.6")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) \
  || fail "the install holds other files than expected"
links=("$bindir/gridwick -> Gridwick" "share/man/man6/gridwick.6 -> Gridwick.6" "share/man/ja/man6/gridwick.6 -> Gridwick.6")
diff <(printf '%s\n' "${links[@]}" | sort) <(cd "$prefix" && find . -type l -printf '%P -> %l\n' | sort) \
  || fail "the install holds other links than expected"
cmp -s "$prefix/share/doc/gridwick/COPYING" "$(dirname "$0")/../../COPYING" || fail "COPYING differs"

for size in 16 32 48 64 128 256; do
  got=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [[ $got == "PNG image data, $size x $size, "* ]] || fail "icon $size: $got"
done

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
metainfo="$prefix/share/metainfo/io.github.gridwick.gridwick.metainfo.xml"
said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
[[ $said == *'Validation was successful.' ]] || fail "appstreamcli validate: $said"
# The blank in the path is quoted as the desktop entry's Exec key asks.
grep -qxF "Exec=\"$prefix/$bindir/Gridwick\" %f" "$entry" || fail "Exec does not name the installed program: $(grep ^Exec= "$entry")"
grep -qx "MimeType=application/x-gridwick-board;" "$entry" || fail "MimeType"
grep -qx "Name\[ja\]=Gridwick ライフゲーム" "$entry" || fail "Japanese name"
"$prefix/$bindir/Gridwick" --version | head -n 1 | grep -qx 'Gridwick [0-9.]*' || fail "the installed program does not run"
"$prefix/$bindir/gridwick" --version | head -n 1 | grep -qx 'Gridwick [0-9.]*' || fail "the lower-case command does not run"

# The manual pages render without a warning, in English and in Japanese.
for page in man6/Gridwick.6 man6/uninst_gridwick.6 man6/gridwick.6 ja/man6/Gridwick.6 ja/man6/uninst_gridwick.6 ja/man6/gridwick.6; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
done

# The Japanese pages' name lines as the manual's index reads them: the words whole, no break
# points in them.
for page in Gridwick uninst_gridwick; do
  whatis=$(LC_ALL=C.UTF-8 lexgrog "$prefix/share/man/ja/man6/$page.6") || fail "lexgrog $page: $whatis"
  name_line=$(sed -n '/^# 名前/{n;n;p;q}' "$(dirname "$0")/../../desktop/man/ja/$page.6.scd")
  [[ $whatis == *": \"$name_line\"" ]] || fail "lexgrog $page: $whatis"
done

# The MIME definition, compiled into a database of its own, and read through xdg-mime.
export HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" XDG_CONFIG_HOME="$stage/home/config"
export XDG_DATA_DIRS="$prefix/share"
mkdir -p "$HOME"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
printf '\x0cGridwick0000\x0a\x00\x0a\x00\x00\x00\x00\x00' >"$HOME/board"
: >"$HOME/empty.gwk"
for f in board empty.gwk; do
  got=$(xdg-mime query filetype "$HOME/$f")
  [[ $got == application/x-gridwick-board ]] || fail "$f resolves to '$got'"
done
echo "install and validators: ok"
