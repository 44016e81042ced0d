#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and uses the installed programs from there.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME=$root/home XDG_DATA_HOME=$root/home/data XDG_CONFIG_HOME=$root/home/config
mkdir -p "$HOME"

DESTDIR=$root/dest cmake --install "$build" --prefix /usr >/dev/null
usr=$root/dest/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

id=io.github.rerare.qzstampora
for f in bin/qzstampora-cli bin/qzstampora share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/qzstampora.png share/icons/hicolor/256x256/apps/qzstampora.png \
         share/man/man1/qzstampora.1.gz share/man/man1/qzstampora-cli.1.gz \
         share/bash-completion/completions/qzstampora-cli share/doc/qzstampora/copyright \
         share/doc/qzstampora/changelog.Debian.gz share/qzstampora/translations/qzstampora_en.qm; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done

"$usr/bin/qzstampora-cli" render -o "$root/seal.png"
[ "$(head -c 8 "$root/seal.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "render wrote no PNG"
"$usr/bin/qzstampora-cli" info "$root/seal.png" | grep -qx 'type=png' || fail "info of the installed program"

# The installed command line finds its translation: English under an English locale, its
# own texts otherwise.
say() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=$1 "$usr/bin/qzstampora-cli" info "$root/missing.png" 2>&1 || true; }
[ "$(say en_US.UTF-8)" = "qzstampora-cli: File not found: $root/missing.png" ] || fail "English: $(say en_US.UTF-8)"
[ "$(say zh_CN.UTF-8)" = "qzstampora-cli: 文件不存在!$root/missing.png" ] || fail "Chinese: $(say zh_CN.UTF-8)"

# every sample shipped with the program renders from the installed data
if [ -d "$usr/share/qzstampora" ]; then
  for store in "$usr"/share/qzstampora/*.ini; do
    [ -e "$store" ] || continue
    "$usr/bin/qzstampora-cli" render --store "$store" --slot 1 -o "$root/sample.png"
  done
fi

# The designer answers without a display, as installed.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/qzstampora" --version | grep -qx 'qzstampora [0-9.]*' \
  || fail "qzstampora --version"

# The launcher is named after the AppStream id; it starts the installed designer with its icon.
launcher=$usr/share/applications/$id.desktop
desktop-file-validate "$launcher"
grep -qx 'Exec=qzstampora' "$launcher" || fail "launcher does not start qzstampora"
icon=$(sed -n 's/^Icon=//p' "$launcher")
[ -e "$usr/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "launcher icon $icon is not installed"

metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo names another launcher"
grep -q '<developer_name>' "$metainfo" || fail "metainfo lacks developer_name"
grep -q 'SVG or PDF' "$metainfo" || fail "metainfo leaves out SVG and PDF"
# the screenshot it names is the one the build took of the designer
shot=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$shot" ] || fail "metainfo has no screenshot"
[ "$(head -c 8 "$build/packaging/screenshots/$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
  || fail "the build took no screenshot $shot"

# Debian's changelog of this version, and the licence the program states.
version=$("$usr/bin/qzstampora" --version | cut -d' ' -f2)
zcat "$usr/share/doc/qzstampora/changelog.Debian.gz" >"$root/changelog"
sed -n 1p "$root/changelog" | grep -q "^qzstampora ($version-[0-9]*) " \
  || fail "changelog.Debian.gz does not start with version $version"
grep -qx 'License: GPL-3.0-or-later' "$usr/share/doc/qzstampora/copyright" || fail "copyright names another licence"
src=$(cd "$(dirname "$0")/../.." && pwd)
head -2 "$src/LICENSE" | grep -q 'GNU GENERAL PUBLIC LICENSE' && grep -q 'Version 3, 29 June 2007' "$src/LICENSE" \
  || fail "LICENSE is not the GPL version 3"
bash -n "$usr/share/bash-completion/completions/qzstampora-cli" || fail "completion script"
grep -q ' arc_1 ' "$usr/share/bash-completion/completions/qzstampora-cli" || fail "completion lacks the --set keys"
gzip -t "$usr/share/man/man1/qzstampora-cli.1.gz"
for c in render info slots batch mosaic soften transparency; do
  zcat "$usr/share/man/man1/qzstampora-cli.1.gz" | grep -q "qzstampora-cli $c" || fail "man page lacks $c"
done
echo "installed and ran from $usr"
