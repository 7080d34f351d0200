#!/usr/bin/env bash
# Received e-invoices driven from the keyboard only, on a fresh demo shop under the virtual
# display :71: "Faktúry / Prijaté e-faktúry", "Iné / Načítaj z priečinka" with a validator example
# and a file that is no e-invoice in the demo's inbox, then Enter on the example: its report in
# zorode. Screenshots and the report's page land in WORK_DIR/shots.
#   tools/received-keyboard-run.sh [WORK_DIR]   (needs xvfb-run, xdotool, xwd and pdftoppm; build first)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/cfg" "$work/shots" "$work/cache" "$work/home"
mkdir -p "$work/cfg" "$work/shots" "$work/cache" "$work/home"
"$top/build/bin/demoshop" --vouchers 100 "$work/data" >/dev/null
inbox="$work/data/e-faktury/prijate"
cp "$top/tests/einvoice/validation/examples/peppol-base-example.xml" "$inbox/"
printf '<?xml version="1.0"?>\n<Order xmlns="urn:oasis:names:specification:ubl:schema:xsd:Order-2"/>\n' > "$inbox/objednavka.xml"
printf '[EFAKTURY]\nVSTUP=%s\n' "$inbox" > "$work/cfg/VIDORAW.INI"

xvfb-run -n 71 -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -euo pipefail
top="$1"; work="$2"
export VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
if command -v openbox >/dev/null; then openbox & sleep 1; fi
"$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"

focus "Vidora pre Windows"
keys alt+f
shot menu
keys e                             # Prijaté e-faktúry
focus "Prijaté e-faktúry"
shot list
keys F5
shot other-menu
keys Down Return                   # Iné: Načítaj z priečinka
focus "Chyba"                      # one file refused
shot import-summary
keys Return
focus "Prijaté e-faktúry"
keys ctrl+End                      # the validator's example, stored last
shot list-after-import
keys Return                        # shown
focus "Voľba zariadenia"; keys Return   # the screen
sleep 3
shot viewer
focus "Prijaté e-faktúry"
keys F6                            # the paid mark, the one field that can be changed
focus "E-faktúra"
shot paid-form
keys Escape
RUN

for f in "$work"/shots/*.xwd; do python3 "$top/tools/xwd2png.py" "$f" "${f%.xwd}.png" && rm "$f"; done
report="$work/cache/vidoraw/zost1.zst"
"$top/build/bin/zorode" "$report" --pdf "$work/received.pdf"
pdftoppm -png -r 60 "$work/received.pdf" "$work/shots/received-page"
python3 - "$work" <<'PY'
import sqlite3, sys, os
work = sys.argv[1]
db = sqlite3.connect(os.path.join(work, 'data', 'vidoraw.sqlite'))
rows = db.execute("select DRUH, CISLO, SUBOR from EFAKTURA order by KOD").fetchall()
assert [r[1] for r in rows] == ['FV2025-0142', 'FV2025-0197', 'Snippet1'], rows
assert all(r[0] == 'P' for r in rows), rows
report = open(os.path.join(work, 'cache', 'vidoraw', 'zost1.zst'), 'rb').read().decode('cp1250')
assert 'FAKTÚRA č. Snippet1' in report and '1 656,25 EUR' in report, 'not the example'
print('received e-invoices: imported and shown;', len(rows), 'stored')
PY
