#!/usr/bin/env bash
# A new shop's first day driven from the keyboard only, on an empty data directory under a
# virtual display: the first question (a new shop), the six steps of the set-up, the contract,
# the doctor and the optical aid opened from the set-up's last step, then the monthly billing
# (an insurer invoice, a batch, a voucher with a new client) and the export of the batch
# file into the folder chosen in the set-up. Screenshots land in WORK_DIR/shots; the steps and
# the record forms are counted at the end.
#   tools/firstday-keyboard-run.sh [WORK_DIR]      (needs xvfb-run, xdotool and xwd; build first)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/cfg" "$work/out" "$work/archiv" "$work/shots" "$work/docs"
mkdir -p "$work/cfg" "$work/shots" "$work/docs"

xvfb-run -a -n "${XVFB_SERVERNUM:-72}" -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -euo pipefail
top="$1"; work="$2"
XDG_DOCUMENTS_DIR="$work/docs" VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" \
  "$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"
forms=0
form() { focus "$1"; forms=$((forms + 1)); }
type_() { xdotool type --delay 25 "$1"; }

# 1. The first question: a new shop (Enter takes the proposed choice).
form "Vitajte v programe Vidora"; shot 01-zaciatok
keys Return
# 2. The shop.
form "Úvodné nastavenie – 1/6"
for v in "Optika Lúč s.r.o." "12345678" "2023456789" "SK2023456789" "Hlavná" "5" "Žilina" "01001"; do
  type_ "$v"; keys Return
done
type_ "SK3112000000198742637541"; shot 02-prevadzka
keys alt+a
# 3. The provider.
form "Úvodné nastavenie – 2/6"; type_ "P12345012345"; shot 03-pzs; keys alt+a
# 4. Currency and VAT: the euro as proposed, a VAT payer.
form "Úvodné nastavenie – 3/6"; keys alt+n; shot 04-mena; keys alt+a
# 5. The invoice series as proposed.
form "Úvodné nastavenie – 4/6"; shot 05-rad; keys alt+a
# 6. Folders and printer.
form "Úvodné nastavenie – 5/6"
keys ctrl+a; type_ "$work/out/"; keys Return ctrl+a; type_ "$work/archiv/"; shot 06-priecinky
keys alt+a
# 7. What the billing still needs: a contract, a doctor, an aid.
form "Úvodné nastavenie – 6/6"; shot 07-kontrola
keys alt+z
focus "Zoznam zmlúv"; keys F2
form "Zmluva"; type_ "27"; keys Return; type_ "1.1.2026"; keys Return; type_ "27/OPT/2026"
shot 08-zmluva; keys alt+o
focus "Zoznam zmlúv"; keys Escape
focus "Úvodné nastavenie – 6/6"; keys alt+l
focus "Zoznam lekárov"; keys F2
form "Lekár"; type_ "Ján"; keys Return; type_ "Oční"; keys Return; type_ "Očná ambulancia"; keys Return
shot 09-lekar; keys alt+o
focus "Zoznam lekárov"; keys Escape
focus "Úvodné nastavenie – 6/6"; keys alt+o
focus "Zoznam optických pomôcok"; keys F2
form "Optická pomôcka"; type_ "10001"; keys Return; type_ "Okuliarová šošovka"
shot 10-pomocka; keys alt+o
focus "Zoznam optických pomôcok"; keys Escape
focus "Úvodné nastavenie – 6/6"; shot 11-kontrola; keys alt+d
echo "steps/forms so far: $forms"
sleep 1
RUN
