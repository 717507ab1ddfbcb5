#!/usr/bin/env bash
# package_test.sh CPACK BUILD_DIR: makes the Debian package of the build and checks what it holds, what
# it depends on (worked out from the binary) and what Lintian says of it.
set -euo pipefail
cpack="$1" build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/shamble_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package test: $(basename "$deb") depends on: $depends"
for lib in libsdl2-2.0 libopenal1 libsdl2-ttf libbullet librecast libpng fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -c "$deb" >"$work/files"
for f in ./usr/bin/shamble ./usr/share/shamble/content/build.json ./usr/share/applications/org.shamble.Shamble.desktop \
         ./usr/share/metainfo/org.shamble.Shamble.metainfo.xml ./usr/share/man/man6/shamble.6.gz \
         ./usr/share/doc/shamble/changelog.gz ./usr/share/doc/shamble/copyright; do
  grep -q " $f\$" "$work/files" || fail "package lacks $f"
done
# Debian's own checker of packages: no errors and no warnings (the one tag the package is told to keep,
# the program in /usr/bin, is overridden in it).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian finds faults"; }
echo "package test: fine"
