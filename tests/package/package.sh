#!/usr/bin/env bash
# The Debian package: CPack builds it from this build's install rules; its file list holds the game,
# the desktop entry, every icon size, the metadata, the manual page and the data; lintian (when
# installed) finds no error; and the game extracted from it into a scratch root finds its data
# there and plays 20 seconds of game time headless up to GAME.
# Usage: package.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.txt" 2>&1) || fail "cpack exited $?: $(cat "$work/cpack.txt")"
deb=$(ls "$work"/pkg/oxygen-outpost_*.deb 2>/dev/null | head -n1)
[[ -n $deb ]] || fail "cpack wrote no .deb: $(cat "$work/cpack.txt")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(/usr/games/outpost /usr/share/applications/org.oxygen_outpost.OxygenOutpost.desktop /usr/share/metainfo/org.oxygen_outpost.OxygenOutpost.metainfo.xml
          /usr/share/man/man6/outpost.6.gz /usr/share/doc/oxygen-outpost/copyright /usr/share/doc/oxygen-outpost/changelog.gz
          /usr/share/oxygen-outpost/data/scenes/Boot.json /usr/share/oxygen-outpost/data/scenes/Game.json)
for size in 16 32 48 64 128 256 512; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/oxygen-outpost.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" <<<"$files" || fail "the package lacks $f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfreetype6 fonts-noto-color-emoji; do
  grep -qF "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done

if command -v lintian >/dev/null 2>&1; then
  as_root=(); [[ $(id -u) -eq 0 ]] && as_root=(--allow-root)
  lintian "${as_root[@]}" --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
else
  echo "note: lintian is not installed; the package was not linted"
fi

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb could not extract the package"
# The desktop entry and the metadata as the desktop tools read them, where those tools are installed.
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate "$work"/root/usr/share/applications/*.desktop 2>&1) || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  out=$(appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.xml 2>&1) || fail "appstreamcli: $out"
fi
game="$work/root/usr/games/outpost"
(cd "$work" && "$game" --headless --seconds 20 --data-dir "$work/user" >"$work/run.txt" 2>&1) || fail "the extracted game exited $?: $(cat "$work/run.txt")"
grep -qF "content $work/root/usr/share/oxygen-outpost/data" "$work/run.txt" || fail "the extracted game did not use the extracted data: $(head -n3 "$work/run.txt")"
grep -qF "[FSMManager] START_TRANSITION -> GAME" "$work/run.txt" || fail "the extracted game never reached GAME: $(cat "$work/run.txt")"
echo "package: OK"
