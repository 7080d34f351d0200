#!/usr/bin/env bash
# Builds the Debian package (build/ must be built) and checks it in a clean folder: its files
# unpacked into an empty root, stripped programs with their debug symbols in vidoraw-dbgsym,
# the installed size, icons, documentation and manual, the version, zorode turns a report into
# a PDF, vidoraw's .xls helper reads a workbook, vidoraw starts on fresh data and keeps running
# (offscreen) until it is stopped, without VIDORAW_DATA it keeps its data in the user's data
# folder and never beside the programs, vidoraw-demo makes a demo shop, and vidoraw-einvoice
# reads the data.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top/build"
cpack -G DEB >/dev/null
version="$(sed -n 's/^project(vidoraw VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"
deb="vidoraw_${version}_$(dpkg --print-architecture).deb"
[ -e "$deb" ] || { echo "no package $deb"; exit 1; }
dbgsym="$(ls vidoraw-dbgsym_"${version}"_*.*deb 2>/dev/null | head -1)"
[ -n "$dbgsym" ] || { echo "no debug symbol package vidoraw-dbgsym_${version}"; exit 1; }
# The listing is taken whole: grep -q would stop reading it, and pipefail would see dpkg-deb fail.
grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$(dpkg-deb -c "$dbgsym")" \
    || { echo "$dbgsym holds no debug symbols"; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "$deb is not version $version"; exit 1; }
# Installed-Size is in KiB.
size="$(dpkg-deb -f "$deb" Installed-Size)"
[ "$size" -lt $((80 * 1024)) ] || { echo "$deb installs $size KiB, more than 80 MB"; exit 1; }
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
programs="$(ls -A "$root/usr/lib/vidoraw/bin")"
for f in usr/bin/vidoraw usr/bin/zorode usr/bin/vidoraw-copy usr/bin/vidoraw-einvoice usr/lib/vidoraw/bin/vidoraw-xlsread \
         usr/lib/vidoraw/data/templates/fa1.dsz usr/lib/vidoraw/data/zmeny.txt \
         usr/share/applications/vidoraw.desktop usr/share/applications/zorode.desktop \
         usr/share/mime/packages/vidoraw-zostava.xml \
         usr/bin/vidoraw-demo usr/lib/vidoraw/bin/vidoraw-demoshop \
         usr/share/icons/hicolor/scalable/apps/vidoraw.svg usr/share/icons/hicolor/scalable/apps/zorode.svg \
         usr/share/icons/hicolor/48x48/apps/vidoraw.png usr/share/icons/hicolor/48x48/apps/zorode.png \
         usr/share/icons/hicolor/256x256/apps/vidoraw.png usr/share/icons/hicolor/256x256/apps/zorode.png \
         usr/share/doc/vidoraw/copyright usr/share/doc/vidoraw/changelog.gz \
         usr/share/doc/vidoraw/manual/index.html; do
    [ -e "$root/$f" ] || { echo "missing in $deb: $f"; exit 1; }
done
# Every program stripped (the symbols are in the dbgsym package).
for f in "$root"/usr/lib/vidoraw/bin/*; do
    if file -b "$f" | grep -q ELF && ! file -b "$f" | grep -q ', stripped'; then
        echo "not stripped: ${f#"$root"}"; exit 1
    fi
done
# Each desktop entry names its program's icon, which the package brings.
for p in vidoraw zorode; do
    grep -qx "Icon=$p" "$root/usr/share/applications/$p.desktop" || { echo "$p.desktop names no icon $p"; exit 1; }
done
# The changelog's newest entry is this version.
zcat "$root/usr/share/doc/vidoraw/changelog.gz" | head -1 | grep -q "^vidoraw ($version)" \
    || { echo "changelog.gz does not begin with version $version"; exit 1; }
# The manual: each workflow's page, every local link and picture present.
manual="$root/usr/share/doc/vidoraw/manual"
for page in prvy-den vyuctovanie poukazy faktury pokladna zalohovanie pracoviska zostavy zoznamy; do
    [ -s "$manual/$page.html" ] || { echo "the manual has no page $page.html"; exit 1; }
done
for html in "$manual"/*.html; do
    for ref in $(grep -o '\(href\|src\)="[^"#:]*' "$html" | sed 's/^[a-z]*="//'); do
        [ -e "$manual/$ref" ] || { echo "${html##*/} refers to a missing $ref"; exit 1; }
    done
done
# The version the about window shows is the package's.
shown="$("$root/usr/bin/vidoraw" --version)"
[ "$shown" = "vidoraw $version" ] || { echo "vidoraw --version says \"$shown\", the package is $version"; exit 1; }
export QT_QPA_PLATFORM=offscreen
printf '[STRANA]\r\n[STOJATO]\r\n0,10,10,100,10,0.5,0x000000\r\n' > "$root/test.zst"
"$root/usr/bin/zorode" "$root/test.zst" --pdf "$root/test.pdf"
[ -s "$root/test.pdf" ] || { echo "zorode made no PDF"; exit 1; }
"$root/usr/lib/vidoraw/bin/vidoraw-xlsread" sheets <"$top/tests/fuzz/corpus_spreadsheet/people.xls" \
    | grep -a "Údaje" >/dev/null || { echo "vidoraw-xlsread read no sheet names"; exit 1; }
mkdir -p "$root/data" "$root/config"
status=0
VIDORAW_DATA="$root/data" VIDORAW_CONFIG="$root/config" timeout 10 "$root/usr/bin/vidoraw" || status=$?
[ "$status" = 124 ] || { echo "vidoraw ended by itself (status $status)"; exit 1; }
[ -s "$root/data/vidoraw.sqlite" ] || { echo "vidoraw made no data"; exit 1; }
# Without VIDORAW_DATA the installed program keeps its data in the user's data folder, even
# where its own folder is writable (as for root).
mkdir -p "$root/home"
status=0
env -u VIDORAW_DATA -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$root/home" \
    timeout 10 "$root/usr/bin/vidoraw" || status=$?
[ "$status" = 124 ] || { echo "vidoraw ended by itself without VIDORAW_DATA (status $status)"; exit 1; }
[ -s "$root/home/.local/share/vidoraw/vidoraw.sqlite" ] \
    || { echo "vidoraw kept no data in ~/.local/share/vidoraw"; exit 1; }
[ "$(ls -A "$root/usr/lib/vidoraw/bin")" = "$programs" ] \
    || { echo "vidoraw left files beside the programs: $(ls -A "$root/usr/lib/vidoraw/bin")"; exit 1; }
# vidoraw-demo makes the demo shop on its first start and runs vidoraw on it.
status=0
HOME="$root/home" timeout 60 "$root/usr/bin/vidoraw-demo" "$root/demo" >/dev/null || status=$?
[ "$status" = 124 ] || { echo "vidoraw-demo ended by itself (status $status)"; exit 1; }
[ -s "$root/demo/vidoraw.sqlite" ] || { echo "vidoraw-demo made no demo shop"; exit 1; }
# The e-invoices' command line opens those data without a display (a new shop has no invoice).
# It ends with status 1 then, so its words are taken first (pipefail would see that status).
einvoice_said="$("$root/usr/bin/vidoraw-einvoice" --all --out "$root/out" "$root/data" 2>&1 || true)"
grep -q "nie je žiadna faktúra" <<<"$einvoice_said" \
    || { echo "vidoraw-einvoice did not read the data: $einvoice_said"; exit 1; }
echo "$deb ($size KiB installed, symbols in $dbgsym): installed into a clean folder, both programs start"
