#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR THIS_DIR: installs the build into a temporary prefix and uses it as a
# desktop user would, from another folder, with a home of its own.
set -euo pipefail
cmake="$1" build="$2" here="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

# The layout a desktop expects.
for f in bin/shamble share/shamble/content/build.json share/applications/org.shamble.Shamble.desktop \
         share/metainfo/org.shamble.Shamble.metainfo.xml share/doc/shamble/copyright share/man/man6/shamble.6.gz \
         share/icons/hicolor/48x48/apps/org.shamble.Shamble.png share/icons/hicolor/256x256/apps/org.shamble.Shamble.png; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
desktop-file-validate "$prefix/share/applications/org.shamble.Shamble.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.shamble.Shamble.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "metainfo does not validate"; }
grep -q '^Exec=shamble' "$prefix/share/applications/org.shamble.Shamble.desktop" || fail "desktop entry does not run shamble"
# The manual page sets without a warning, and its FILES name both files of the data folder and where it is.
page="$work/shamble.6"
gzip -dc "$prefix/share/man/man6/shamble.6.gz" >"$page" || fail "the manual page is not gzip"
LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>"$work/man.err" || fail "the manual page does not set"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the manual page sets with warnings"; }
LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL=400n -rHY=0 "$page" 2>/dev/null | sed -n '/^FILES/,/^[A-Z]/p' >"$work/files.txt"
for word in savedData.gd settings.json '$SHAMBLE_DATA_DIR' '$XDG_DATA_HOME/shamble' '~/.local/share/shamble'; do
  grep -qF -- "$word" "$work/files.txt" || { cat "$work/files.txt"; fail "the manual page's FILES do not name $word"; }
done

# Run from another folder with a home of its own: the installed program must find the installed content,
# and keep its save in the XDG data folder.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME="$work/home"
unset SHAMBLE_DATA_DIR XDG_DATA_HOME
# Leak reports of a sanitizer build would come from the system's libraries here, not from the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$prefix/bin/shamble" --version | grep -q '^shamble [0-9]' || fail "--version"
# The source tree's content moved away for a moment would prove nothing; instead the installed content is
# damaged on purpose afterwards and must then be what `check` complains about.
"$prefix/bin/shamble" check >"$work/check.log" 2>&1 || { cat "$work/check.log"; fail "installed check failed"; }
cp "$here/one_frame.json" "$work/elsewhere/"
"$prefix/bin/shamble" run one_frame.json >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "one-frame run failed"; }
tail -1 "$work/run.log" | grep -q '^2 passed, 0 failed$' || { cat "$work/run.log"; fail "one-frame run: unexpected result"; }
# No save yet: the message names where it would be.
{ "$prefix/bin/shamble" save show 2>&1 || true; } | grep -qF "$HOME/.local/share/shamble/savedData.gd" ||
  fail "save file not looked for in the XDG data folder"

echo '{"scenes": [' >"$prefix/share/shamble/content/build.json"
if "$prefix/bin/shamble" check >"$work/check2.log" 2>&1; then fail "check did not read the installed content"; fi
grep -q 'build.json' "$work/check2.log" || { cat "$work/check2.log"; fail "check did not name the installed build list"; }
echo "install test: installed layout, desktop entry, metainfo, check and run from $prefix: fine"
