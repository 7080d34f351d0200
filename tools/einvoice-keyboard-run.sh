#!/usr/bin/env bash
# E-invoices driven from the keyboard only, on a fresh demo shop under a virtual display: the
# current invoice's e-invoice written from the invoice list ("Iné", "Zapíš e-faktúru"), then two
# marked invoices at once, then a credit note opened to show the invoice it corrects. The files
# in the outbox are put through the validation kit; screenshots land in WORK_DIR/shots.
#   tools/einvoice-keyboard-run.sh [WORK_DIR]   (needs xvfb-run, xdotool, xwd and the kit's packages; build first)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/cfg" "$work/shots" "$work/cache" "$work/home"
mkdir -p "$work/cfg" "$work/shots" "$work/cache" "$work/home"
"$top/build/bin/demoshop" --vouchers 300 "$work/data" >/dev/null
outbox="$work/home/Documents/vidoraw/e-faktury/odoslane"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -euo pipefail
top="$1"; work="$2"
export VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
# A window manager, where there is one, so that dialogs are drawn in the screenshots too.
if command -v openbox >/dev/null; then openbox & sleep 1; fi
"$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"

focus "Vidora pre Windows"
keys alt+f v                       # Faktúry všetky
focus "Zoznam faktúr"
keys ctrl+Home                     # the first invoice, 2025/001
shot list
keys F5 z                          # Iné: Zapíš e-faktúru
focus "Oznam"
shot written-one
keys Return
focus "Zoznam faktúr"
# Two invoices marked (Filter: "Označ / Odznač", fifth from the end) and written together.
keys Down F9 Up Up Up Up Up Return Down F9 Up Up Up Up Up Return
shot marked
keys F5 z
focus "Oznam"
shot written-marked
keys Return
focus "Zoznam faktúr"
# The credit note 2025/005 names the invoice it corrects.
keys Down Down F6
focus "Dobropis"
shot credit-note
keys Escape
focus "Zoznam faktúr"
RUN

for f in "$work"/shots/*.xwd; do python3 "$top/tools/xwd2png.py" "$f" "${f%.xwd}.png" && rm "$f"; done
ls "$outbox"
[ "$(ls "$outbox" | wc -l)" -eq 3 ] || { echo "expected three e-invoices in $outbox" >&2; exit 1; }
"$top/tests/einvoice/validation/validate" "$outbox"/*.xml
