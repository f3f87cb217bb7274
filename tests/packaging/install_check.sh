#!/usr/bin/env bash
# Installs the build tree into a scratch DESTDIR, runs the installed programs
# and checks the installed files with Debian's validators.
#   install_check.sh BUILD_DIR INSTALL_PREFIX GAMES_FULLDIR UNIT_DIR VERSION
set -euo pipefail
build=$1 prefix=$2 games=$3 unitdir=$4 version=$5
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" >/dev/null
root=$dest$prefix
[[ $unitdir = /* ]] || unitdir=$prefix/$unitdir
for f in "$dest$games/quillax" "$dest$games/quillax-host" \
         "$root/share/applications/com.velmar.Quillax.desktop" \
         "$root/share/metainfo/com.velmar.Quillax.metainfo.xml" \
         "$root/share/icons/hicolor/scalable/apps/com.velmar.Quillax.svg" \
         "$root/share/man/man6/quillax.6.gz" "$root/share/man/man6/quillax-host.6.gz" \
         "$root/share/doc/quillax/copyright" "$root/share/doc/quillax/changelog.gz" \
         "$dest$unitdir/quillax-host.service"; do
  [ -f "$f" ] || fail "not installed: ${f#$dest}"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/com.velmar.Quillax.png
  [ -f "$png" ] || fail "no ${size}px icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  [ "$(od -An --endian=big -tu4 -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
    fail "the ${size}px icon has another size"
done

# The installed programs answer without a display, and with the one version.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$dest$games/quillax" --version)
[ "$out" = "quillax $version" ] || fail "quillax --version: $out"
out=$("$dest$games/quillax-host" --version)
[ "$out" = "quillax-host $version" ] || fail "quillax-host --version: $out"
"$dest$games/quillax-host" --help | grep -q -- '--port' || fail "quillax-host --help"

# Installed, the game's own folder is not its data folder, even for a user
# who could write there: settings and tally go to the XDG folders.
out=$(env -u DISPLAY XDG_CONFIG_HOME="$dest/config" XDG_DATA_HOME="$dest/data" \
      "$dest$games/quillax" --help)
grep -qx "Settings are kept in $dest/config/quillax" <<<"$out" || fail "settings folder: $out"
grep -qx "The tally is kept in $dest/data/quillax" <<<"$out" || fail "tally folder: $out"

desktop-file-validate "$root/share/applications/com.velmar.Quillax.desktop"
appstreamcli validate --no-net --no-color "$root/share/metainfo/com.velmar.Quillax.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --no-color "$root/share/metainfo/com.velmar.Quillax.metainfo.xml"
if command -v man >/dev/null; then
  for page in quillax quillax-host; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
               "$root/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page(6): $warnings"
  done
fi
if command -v systemd-analyze >/dev/null; then
  # The unit names the program at its final place; point it into DESTDIR.
  mkdir "$dest/unit"
  sed "s|^ExecStart=$games/|ExecStart=$dest$games/|" "$dest$unitdir/quillax-host.service" \
    >"$dest/unit/quillax-host.service"
  systemd-analyze verify --man=no "$dest/unit/quillax-host.service"
fi
echo "installed files check out"
