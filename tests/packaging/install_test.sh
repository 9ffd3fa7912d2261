#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR SOURCE_DIR APP_ID VERSION
# Installs the build into a temporary prefix and checks what a desktop and a user find
# there. Every failed check is listed; the exit status is 1 when any failed.
set -uo pipefail
cmake=$1 build=$2 source=$3 id=$4 version=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

share=$prefix/share
icons=$share/icons/hicolor
for file in bin/quorvane bin/quorvane-cli share/quorvane/QuorvaneHelp.qch \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/man/man1/quorvane.1.gz share/man/man1/quorvane-cli.1.gz \
  share/doc/quorvane/copyright share/doc/quorvane/changelog.gz \
  share/icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$prefix/$file" ] || fail "missing $file"
done
for side in 48 128 256; do
  png=$icons/${side}x${side}/apps/$id.png
  file "$png" | grep -q "PNG image data, $side x $side," || fail "$png is not a ${side}x${side} PNG"
done

# The validators: errors and warnings fail, hints (several main categories) do not.
desktop=$share/applications/$id.desktop
output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $output"
if grep -E "error|warning" <<<"$output"; then fail "desktop-file-validate complains"; fi
output=$(appstreamcli validate --pedantic --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $output"
if grep -E "^[EWIP]: " <<<"$output"; then fail "appstreamcli validate --pedantic complains"; fi

# The compressed documents are gzip -9n (no name or time stamp), the changelog's newest
# entry is this version, and the metadata lists that release.
for file in share/man/man1/quorvane.1.gz share/man/man1/quorvane-cli.1.gz share/doc/quorvane/changelog.gz; do
  file "$prefix/$file" | grep -q "gzip compressed data, max compression" || fail "$file is not gzip -9"
  file "$prefix/$file" | grep -qE "was \"|last modified: [A-Z]" && fail "$file carries a name or a time stamp"
done
zcat "$prefix/share/doc/quorvane/changelog.gz" | head -1 | grep -q "^quorvane ($version) " ||
  fail "the changelog does not begin with version $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not list release $version"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$prefix/share/doc/quorvane/copyright" || fail "the copyright file is not in the machine-readable format"

# The entry, the metadata and the theme name the same things.
grep -qx "Icon=$id" "$desktop" || fail "the launcher entry's icon is not $id"
grep -qx "Exec=quorvane --user-data" "$desktop" || fail "the launcher entry does not start quorvane with its entries folder"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch $id.desktop"
screenshot=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$share/metainfo/$id.metainfo.xml")
[ -n "$screenshot" ] && [ -s "$source/packaging/screenshots/$screenshot" ] ||
  fail "the metadata's screenshot '$screenshot' is not in packaging/screenshots"

# The manual pages render without a warning, and the tool's page shows every usage line
# the tool prints.
for page in quorvane quorvane-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1.gz: $warnings"
done
manual=$(LC_ALL=C MANWIDTH=1000 man -l "$share/man/man1/quorvane-cli.1.gz" 2>/dev/null)
while IFS= read -r usage; do
  grep -qF -- "$usage" <<<"$manual" || fail "quorvane-cli(1) does not show: $usage"
done < <("$prefix/bin/quorvane-cli" --help | sed -n 's/^  \(quorvane-cli .*\)/\1/p')

"$prefix/bin/quorvane-cli" help solve | grep -qx "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND .*" ||
  fail "quorvane-cli help solve"
"$prefix/bin/quorvane-cli" help no-such-verb >/dev/null 2>&1
[ $? -eq 2 ] || fail "quorvane-cli help no-such-verb does not end with 2"

# The installed programs: their version, the help file in the data directory, and a
# start of the program that stays up without a word on standard error.
[ "$("$prefix/bin/quorvane" --version)" = "quorvane $version" ] || fail "quorvane --version"
[ "$("$prefix/bin/quorvane-cli" --version)" = "quorvane-cli $version" ] || fail "quorvane-cli --version"
"$prefix/bin/quorvane" --help | grep -qx "help file: $share/quorvane/QuorvaneHelp.qch" ||
  fail "the installed program does not find its help file: $("$prefix/bin/quorvane" --help | tail -1)"
run=$prefix/run
mkdir -m 700 "$run"
printf -- '-10 10 $ $ sin(x) &@ ' >"$run/Graph.dat"
(cd "$run" && XDG_CACHE_HOME=$run/cache XDG_RUNTIME_DIR=$run timeout 3 "$prefix/bin/quorvane" 2>"$run/stderr")
status=$?
[ $status -eq 124 ] || fail "the installed program ended with $status instead of running"
# The offscreen platform cannot raise a window and says so; nothing else may be printed.
printed=$(grep -vx "This plugin does not support raise()" "$run/stderr")
[ -z "$printed" ] || fail "the installed program printed: $printed"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the installed tree in $prefix passed every check"
