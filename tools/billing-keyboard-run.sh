#!/usr/bin/env bash
# The monthly billing driven from the keyboard only, on a fresh demo shop under a virtual
# display: the insurer invoices from the main menu, "Zoznam dávok" from "Iné", a batch added, a
# voucher typed into it (two amounts with three decimals), then "Export" -> "Pevný disk" into a
# folder, the invoice summary and the protocol to the screen, and the files checked: the batch
# files, the summary and the protocol agree to the cent. Screenshots land in WORK_DIR/shots.
#   tools/billing-keyboard-run.sh [WORK_DIR]      (needs xvfb-run, xdotool and xwd; build first)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/shots" "$work/cache"
mkdir -p "$work/out" "$work/cfg" "$work/shots" "$work/cache"
"$top/build/bin/demoshop" --vouchers 600 "$work/data"
echo old > "$work/out/davka.09"   # an older batch file: the export removes it
echo keep > "$work/out/DAVKA.doc" # not a batch file: it stays
echo old > "$work/out/davky.eml"  # the draft of the older file: replaced with the new set's

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -euo pipefail
top="$1"; work="$2"
export VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" XDG_CACHE_HOME="$work/cache"
"$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"

focus "Vidora pre Windows"
keys alt+f f                       # Faktúry | Faktúry poisťovne (on the last invoice)
focus "Zoznam faktúr pre poisťovne"
keys F5 m                          # Iné | Zoznam dávok
focus "Zoznam dávok pre faktúru"
keys F2; wait_for "P O T V R D E N I E"; keys a      # a batch, confirmed with "A"
keys F7                            # Poukazy
focus "Zoznam poukazov dávky"
keys F2                            # a voucher
focus "Poukaz na"
xdotool type --delay 40 "560427/3070"; keys Tab    # birth number: the client comes
xdotool type "27"; keys Tab Tab Tab                # insurer, distances as the client's
for _ in $(seq 1 24); do xdotool key Tab; sleep 0.05; done   # eye data, lenses, frame, contact lenses
xdotool type "1"; keys Tab                         # doctor
xdotool type "H520"; keys Tab                      # diagnosis
xdotool type "10001"; keys Tab                     # one aid line, the count and amount follow
keys Tab ctrl+a; xdotool type "17,005"; keys Tab   # its insurer amount typed with three decimals
keys Tab                                           # past the patient's amount to the second line
xdotool type "10001"; keys Tab Tab ctrl+a; xdotool type "2,675"; keys Tab
shot voucher-amounts
keys alt+o                                         # OK: dates stay the invoice month's
focus "Zoznam poukazov dávky"; keys Escape
focus "Zoznam dávok pre faktúru"; keys Escape
focus "Zoznam faktúr pre poisťovne"; keys Escape
focus "Vidora pre Windows"
keys alt+f Down Right p            # Export | Pevný disk
focus "Adresár pre export dávok"
xdotool type --delay 20 "$work/out/"; keys alt+o
focus "Výber faktúry"
xdotool type "20250227"; keys alt+o
for _ in $(seq 1 8); do wait_for "P O T V R D E N I E"; keys n; done  # no prints
wait_for "Oznam"; keys Return                      # Export faktúry ukončený
wait_for "P O T V R D E N I E"; keys a             # the mail
sleep 2
shot after-mail
# Without a mail program on the machine the draft is only written, and a notice says so.
if xdotool search --name "^(Oznam|Chyba)" >/dev/null 2>&1; then
  xdotool windowfocus --sync "$(xdotool search --name "^(Oznam|Chyba)" | tail -1)"; keys Return
fi
# The exported invoice's summary and protocol to the screen (the list is on the last invoice).
focus "Vidora pre Windows"
keys alt+f f
focus "Zoznam faktúr pre poisťovne"
keys F5 s                                          # Iné | Sumár faktúry
focus "Voľba zariadenia"; keys Return              # the screen
sleep 2; cp "$work/cache/vidoraw/zost1.zst" "$work/summary.zst"
focus "Zoznam faktúr pre poisťovne"
keys F5 r                                          # Iné | Sprievodný protokol
focus "Voľba zariadenia"; keys Return
sleep 2; cp "$work/cache/vidoraw/zost1.zst" "$work/protocol.zst"
RUN
for f in "$work"/shots/*.xwd; do python3 "$top/tools/xwd2png.py" "$f" "${f%.xwd}.png" && rm "$f"; done

cd "$work/out"
ls -l
python3 - "$work/out" <<'PY'
import email, glob, os, sys
out = sys.argv[1]
assert not os.path.exists(os.path.join(out, "davka.09")), "the older batch file is still there"
assert os.path.exists(os.path.join(out, "DAVKA.doc"))
assert os.path.exists(os.path.join(out, "davky.eml"))
files = sorted(glob.glob(os.path.join(out, "DAVKA.0*")))
assert len(files) == 6, files
for f in files:
    b = open(f, "rb").read()
    lines = b.split(b"\r\n")
    assert lines[-1] == b"" and all(l.endswith(b"|") and b"\n" not in l for l in lines[:-1]), f
    assert int(lines[0].split(b"|")[5]) == len({l.split(b"|")[0] for l in lines[2:-1]}), f
draft = email.message_from_binary_file(open(os.path.join(out, "davky.eml"), "rb"))
attached = {p.get_filename(): p.get_payload(decode=True) for p in draft.walk() if p.get_filename()}
assert attached == {os.path.basename(f): open(f, "rb").read() for f in files}, sorted(attached)
assert not [n for n in os.listdir(out) if n.startswith(".")], os.listdir(out)  # nothing left aside
last = open(files[-1], "rb").read().split(b"\r\n")
assert last[2].split(b"|")[1:3] == [b"5604273070", b"20250201"], last[2]
# The amounts typed with three decimals are written at the cent.
assert [l.split(b"|")[9] for l in last[2:4]] == [b"17.00", b"2.67"], last[2:4]
print("batch files and mail draft checked")
# What the files bill, to the cent, is what the summary and the protocol add up.
insurer = sum(int(l.split(b"|")[9].replace(b".", b"")) for f in files
              for l in open(f, "rb").read().split(b"\r\n")[2:-1])
patient = sum(int(l.split(b"|")[10].replace(b".", b"")) for f in files
              for l in open(f, "rb").read().split(b"\r\n")[2:-1])
cents = lambda c: "%d,%02d" % (c // 100, c % 100)
summary = open(os.path.join(out, "..", "summary.zst"), encoding="cp1250").read()
protocol = open(os.path.join(out, "..", "protocol.zst"), encoding="cp1250").read()
for total in (cents(insurer), cents(insurer + patient)):
    assert total in summary, ("summary", total)
assert cents(insurer) in protocol, ("protocol", cents(insurer))
print("summary and protocol agree with the batch files:", cents(insurer), cents(insurer + patient))
PY
