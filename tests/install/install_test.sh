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

for f in bin/qzstampora-cli bin/qzstampora share/applications/qzstampora.desktop \
         share/metainfo/io.github.rerare.qzstampora.metainfo.xml \
         share/icons/hicolor/48x48/apps/qzstampora.png share/icons/hicolor/256x256/apps/qzstampora.png \
         share/man/man1/qzstampora.1.gz share/man/man1/qzstampora-cli.1.gz \
         share/bash-completion/completions/qzstampora-cli share/doc/qzstampora/copyright; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done

"$usr/bin/qzstampora-cli" render -o "$root/seal.png"
[ "$(head -c 8 "$root/seal.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "render wrote no PNG"
"$usr/bin/qzstampora-cli" info "$root/seal.png" | grep -qx 'type=png' || fail "info of the installed program"

# every sample shipped with the program renders from the installed data
if [ -d "$usr/share/qzstampora" ]; then
  for store in "$usr"/share/qzstampora/*.ini; do
    [ -e "$store" ] || continue
    "$usr/bin/qzstampora-cli" render --store "$store" --slot 1 -o "$root/sample.png"
  done
fi

desktop-file-validate "$usr/share/applications/qzstampora.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/io.github.rerare.qzstampora.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net "$usr/share/metainfo/io.github.rerare.qzstampora.metainfo.xml"
bash -n "$usr/share/bash-completion/completions/qzstampora-cli" || fail "completion script"
grep -q ' arc_1 ' "$usr/share/bash-completion/completions/qzstampora-cli" || fail "completion lacks the --set keys"
gzip -t "$usr/share/man/man1/qzstampora-cli.1.gz"
for c in render info slots batch mosaic soften transparency; do
  zcat "$usr/share/man/man1/qzstampora-cli.1.gz" | grep -q "qzstampora-cli $c" || fail "man page lacks $c"
done
echo "installed and ran from $usr"
