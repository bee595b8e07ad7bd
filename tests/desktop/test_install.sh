#!/usr/bin/env bash
# Installs the build folder given into a staging folder and checks that exactly the desktop's
# files land there, that the validators accept them, and that the MIME definition resolves a
# board by its extension and by its content.
set -euo pipefail
build=$1
stage=$(mktemp -d /tmp/gw_stage_XXXXXX)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null

id=io.github.gridwick.Gridwick
expected=(
  bin/Gridwick
  bin/uninst_gridwick
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"
    "share/icons/hicolor/${size}x${size}/mimetypes/application-x-gridwick-board.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$stage/usr" && find . -type f -printf '%P\n' | sort) \
  || fail "the install holds other files than expected"

for size in 16 32 48 64 128 256; do
  got=$(file -b "$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  [[ $got == "PNG image data, $size x $size, "* ]] || fail "icon $size: $got"
done

entry="$stage/usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" >/dev/null \
  || fail "appstreamcli validate: $(appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml")"
grep -qx "Exec=$stage/usr/bin/Gridwick %f" "$entry" || fail "Exec does not name the installed program"
grep -qx "MimeType=application/x-gridwick-board;" "$entry" || fail "MimeType"
grep -qx "Name\[ja\]=Gridwick ライフゲーム" "$entry" || fail "Japanese name"

# The MIME definition, compiled into a database of its own, and read through xdg-mime.
export HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" XDG_CONFIG_HOME="$stage/home/config"
export XDG_DATA_DIRS="$stage/usr/share"
mkdir -p "$HOME"
update-mime-database "$stage/usr/share/mime" >/dev/null 2>&1
printf '\x0cGridwick0000\x0a\x00\x0a\x00\x00\x00\x00\x00' >"$HOME/board"
: >"$HOME/empty.gwk"
for f in board empty.gwk; do
  got=$(xdg-mime query filetype "$HOME/$f")
  [[ $got == application/x-gridwick-board ]] || fail "$f resolves to '$got'"
done
echo "install and validators: ok"
