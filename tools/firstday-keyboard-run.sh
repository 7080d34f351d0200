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
form "^Lekár$"
for v in "Ján" "Oční" "Očná ambulancia" "27"; do type_ "$v"; keys Return; done
keys Return; type_ "A12345678"; keys Return; type_ "P98765012345"
keys Return Return Return Return Return; type_ "Slovenská republika"   # the state must be a listed one
shot 09-lekar; keys alt+o
focus "Zoznam lekárov"; keys Escape
focus "Úvodné nastavenie – 6/6"; keys alt+o
focus "Zoznam optických pomôcok"; keys F2
form "^Optická pomôcka"
type_ "10001"; keys Return; type_ "Okuliarová šošovka sférická"; keys Return Return
type_ "ks"; keys Return Return Return Return Return
for v in "20" "20" "20"; do type_ "$v"; keys Return; done
type_ "5"; shot 10-pomocka; keys alt+o
focus "Zoznam optických pomôcok"; keys Escape
focus "Úvodné nastavenie – 6/6"; shot 11-kontrola; keys alt+d
# 8. The monthly billing: an insurer invoice of this month under the contract.
focus "Vidora pre Windows"; shot 12-hlavne
keys alt+f f
focus "Zoznam faktúr pre poisťovne"; keys F2
form "^Faktúra pre poisťovňu"
month="$(date +%-m)"; year="$(date +%Y)"
type_ "${year}001"; keys Return; type_ "$month"; keys Return; type_ "$year"; keys Return
type_ "1"; keys Return; shot 13-faktura; keys alt+o
focus "Zoznam faktúr pre poisťovne"; keys F5 m     # Iné | Zoznam dávok
focus "Zoznam dávok pre faktúru"; keys F2; focus "P O T V R D E N I E"; shot 14-davka; keys a
focus "Zoznam dávok pre faktúru"
shot 15-davky; keys F7
focus "Zoznam poukazov dávky"; keys F2
form "Poukaz na"; shot 16-poukaz
# A new client: the birth number is not known, the client list opens to add one.
type_ "560427/3070"; keys Tab
focus "Zoznam klientov"; shot 17-klienti; keys F2
form "^Klient$"
keys Return Return Return Return; type_ "27"; keys Return Return
for v in "Mária" "Nováková" "Hlavná" "1" "Žilina"; do type_ "$v"; keys Return; done; type_ "01001"
shot 18-klient; keys alt+o
focus "Zoznam klientov"; shot 19-klienti; keys Return    # the new client picked
focus "Poukaz na"; shot 20-poukaz
type_ "27"; keys Tab; type_ "64"; keys Tab; type_ "62"; keys Tab   # insurer, distances
for _ in $(seq 1 24); do xdotool key Tab; sleep 0.05; done  # eye data, lenses, frame, contact lenses
type_ "1"; keys Tab                                        # the doctor
type_ "H521"; keys Tab                                     # the diagnosis from the shipped list
type_ "10001"; keys Tab                                    # one aid: count and amounts follow
shot 21-poukaz; keys alt+o
focus "Zoznam poukazov dávky"; shot 22-poukazy; keys Escape
focus "Zoznam dávok pre faktúru"; keys Escape
focus "Zoznam faktúr pre poisťovne"; keys Escape
# 9. The export into the folder of "Mechanika A" chosen in the set-up.
focus "Vidora pre Windows"
keys alt+f Down Right a                                    # Export | Mechanika A
form "Výber faktúry"; type_ "$(date +%Y)001"; shot 23-vyber; keys alt+o
# Notices are confirmed, questions (prints, the mail) answered "Nie".
while true; do
  found=""
  for _ in $(seq 1 15); do
    if xdotool search --name "P O T V R D E N I E" >/dev/null 2>&1; then found=q; break; fi
    if xdotool search --name "^Oznam$" >/dev/null 2>&1; then found=o; break; fi
    sleep 0.2
  done
  [ -z "$found" ] && break
  if [ "$found" = q ]; then focus "P O T V R D E N I E"; keys n; else focus "^Oznam$"; shot 24-oznam; keys Return; fi
done
echo "record forms and dialogs filled: $forms"
sleep 1
RUN

ls -l "$work/out"
python3 - "$work/out" <<'PY'
import glob, os, sys
files = sorted(glob.glob(os.path.join(sys.argv[1], "DAVKA.*")))
assert len(files) == 1, files
lines = open(files[0], "rb").read().split(b"\r\n")
assert lines[-1] == b"" and all(l.endswith(b"|") for l in lines[:-1]), lines
assert lines[0].split(b"|")[2] == b"12345678", lines[0]                    # the shop's IČO
assert lines[1].split(b"|")[2:4] == [b"P12345", b"P12345012345"], lines[1]  # the provider
assert lines[2].split(b"|")[1] == b"5604273070", lines[2]                  # the new client
assert lines[2].split(b"|")[6:10] == [b"10001", b"H521", b"1", b"20.00"], lines[2]
print("first batch file checked:", os.path.basename(files[0]), len(lines) - 1, "lines")
PY
