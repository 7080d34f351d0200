#!/usr/bin/env bash
# Retakes the pictures of the manual (doc/manual/obrazky) from the real windows of a demo shop
# under a virtual display, driven from the keyboard, and makes them small (pngquant).
#   tools/manual-screenshots.sh [WORK_DIR]   (needs xvfb-run, xdotool, xwd, pngquant; build first)
# With --windows it instead opens every command of the main menu in turn and keeps a picture of
# each window that comes, then prints the invoice (drawn and from the template), a receipt, the
# invoice summary and the protocol to the viewer and keeps their pages, all in WORK_DIR/windows,
# for looking at them all: nothing clipped, nothing overprinted.
#   tools/manual-screenshots.sh --windows [WORK_DIR]   (also needs pdftoppm)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
mode=manual
[ "${1:-}" = "--windows" ] && { mode=windows; shift; }
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/cfg" "$work/shots" "$work/cache" "$work/windows"
mkdir -p "$work/cfg" "$work/shots" "$work/cache"
"$top/build/bin/demoshop" --vouchers 300 "$work/data" >/dev/null

if [ "$mode" = windows ]; then
xvfb-run -n "${DISPLAY_NUMBER:-73}" -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -uo pipefail
top="$1"; work="$2"
export VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" XDG_CACHE_HOME="$work/cache"
# Outside programs (the manual, the change list) are not started: the desktop's opener is a no-op.
mkdir -p "$work/bin"; printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"; chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
"$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"
focus "Vidora pre Windows"
main="$(xdotool search --name "^Vidora pre Windows$" | tail -1)"
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" || true; }
n=0
# Closes whatever the command left open, newest first: Esc, and a question that comes of it
# (leaving a form) answered yes.
close_all() {
  for _ in $(seq 1 8); do
    local w; w="$(others | tail -1)"
    [ -z "$w" ] && return 0
    xdotool windowfocus --sync "$w" 2>/dev/null || true; sleep 0.2
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "P O T V R D E N I E" ] && [ "$1" = leave ]; then
      keys a
    else
      keys Escape
    fi
    set -- leave
  done
}
# One command: keys that open it from the main window (the menu's Alt key, Down to the item,
# Right into a submenu), a picture of the window that comes, then everything closed again (a
# question of the command's own cancelled with Esc: nothing is done). With "record" first, Enter
# in the list that came shows its current record, and that form is pictured instead.
command() {
  local then=""
  [ "$1" = record ] && { then=Return; shift; }
  local name="$1"; shift
  xdotool windowfocus --sync "$main"; sleep 0.3
  keys "$@" Return
  sleep 1.5
  local w; w="$(others | tail -1)"
  if [ -z "$w" ]; then echo "no window: $name"; return 0; fi
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  if [ -n "$then" ]; then
    keys "$then"; sleep 1.5
    w="$(others | tail -1)"; xdotool windowfocus --sync "$w" 2>/dev/null || true
  fi
  n=$((n + 1))
  shot "$(printf '%02d' $n)-$name"
  close_all first
}
d() { local i; for ((i = 0; i < $1; i++)); do printf 'Down '; done; }
# Systém
command reindexacia alt+s
command archiv-a alt+s $(d 1) Right
command archiv-b alt+s $(d 1) Right Down
command archiv-disk alt+s $(d 1) Right Down Down
command obnova-a alt+s $(d 2) Right
command obnova-disk alt+s $(d 2) Right Down Down
command nova-verzia alt+s $(d 3)
command obsah-diskety-a alt+s $(d 5) Right
command font alt+s $(d 6)
command farby-zoznamov alt+s $(d 7)
command farby-prvkov alt+s $(d 8)
command okraje alt+s $(d 9)
command zmena-hesla alt+s $(d 10)
command vlastnik alt+s $(d 11)
command nastavenia alt+s $(d 12)
command uvodne-nastavenie alt+s $(d 13)
command o-programe alt+s $(d 14)
command koniec alt+s $(d 15)
# Klienti
command klienti alt+k
command okuliare alt+k $(d 1)
command karty alt+k $(d 2)
# Faktúry
command faktury-poistovne alt+f
command export-a alt+f $(d 1) Right
command export-disk alt+f $(d 1) Right Down Down
command faktury alt+f $(d 2)
command e-faktury alt+f $(d 3)
for i in $(seq 0 11); do
  names=(firmy ucty banky sadzby-dane polozky-faktury doprava forma-uhrady mena zaokruhlovanie konst-symboly ciselny-rad parametre)
  command "fc-${names[$i]}" alt+f $(d 4) Right $(d "$i")
done
command poskytovatel alt+f $(d 5)
command davky alt+f $(d 6)
command poukazy alt+f $(d 7)
# Číselníky
names=(opticke-pomocky diagnozy zmluvy poistovne lekari caste-poukazy poskytovatelia titul posty obce
       okresy staty hesla priradene-hesla typ-skiel typ-ramu typ-sosoviek osoby pohlad polia-filtra uzivatelia)
for i in "${!names[@]}"; do command "c-${names[$i]}" alt+n $(d "$i"); done
# Cenníky
names=(firmy sortiment dioptrie upravy priemery)
for i in "${!names[@]}"; do command "cen-${names[$i]}" alt+c $(d "$i"); done
# Import
names=(pomocky pomocky-csv diagnozy diagnozy-csv dos)
for i in "${!names[@]}"; do command "imp-${names[$i]}" alt+i $(d "$i"); done

# A record of each kind of list: its form.
record() { command record "form-$@"; }
record klient alt+k
record okuliare alt+k $(d 1)
record karta alt+k $(d 2)
record faktura-poistovne alt+f
record faktura alt+f $(d 2)
record firma alt+f $(d 4) Right
record ucet alt+f $(d 4) Right $(d 1)
record poukaz alt+f $(d 7)
record davka alt+f $(d 6)
record zmluva alt+n $(d 2)
record poistovna alt+n $(d 3)
record lekar alt+n $(d 4)
record caste-poukazy alt+n $(d 5)
record poskytovatel alt+n $(d 6)
record obec alt+n $(d 10)
record osoba alt+n $(d 17)
record sortiment alt+c $(d 1)

# Reports to the viewer: each report file kept, the viewer's window pictured and closed.
mkdir -p "$work/reports"
report() {
  local name="$1"; shift
  rm -f "$work/cache/vidoraw/zost1.zst"
  keys "$@"
  focus "Voľba zariadenia"; keys Return
  wait_for "Prezerač zostavy"; sleep 2
  cp "$work/cache/vidoraw/zost1.zst" "$work/reports/$name.zst"
  xdotool windowfocus --sync "$(xdotool search --name "Prezerač zostavy" | tail -1)"; sleep 0.5
  n=$((n + 1)); shot "$(printf '%02d' $n)-zorode-$name"
  keys Escape; sleep 1
  # A cash invoice asks for its receipts: not now.
  for _ in 1 2; do
    xdotool search --name "P O T V R D E N I E" >/dev/null 2>&1 || break
    xdotool windowfocus --sync "$(xdotool search --name "P O T V R D E N I E" | tail -1)"; keys n
  done
}
xdotool windowfocus --sync "$main"; sleep 0.3
keys alt+f $(d 2) Return
focus "Zoznam faktúr"
report faktura F10 Return
focus "Zoznam faktúr"
report faktura-predloha F10 Down Return
focus "Zoznam faktúr"
keys F5 r                           # Iné | Príjmový pokladničný doklad
focus "Príjmový pokladničný doklad"
n=$((n + 1)); shot "$(printf '%02d' $n)-prijmovy-doklad"
report prijmovy-doklad alt+t
focus "Príjmový pokladničný doklad"; keys Escape; sleep 0.5; close_all leave
xdotool windowfocus --sync "$main"; sleep 0.3
keys alt+f Return
focus "Zoznam faktúr pre poisťovne"
report sumar-faktury F5 s
focus "Zoznam faktúr pre poisťovne"
report protokol F5 r
focus "Zoznam faktúr pre poisťovne"
keys F5 m
focus "Zoznam dávok pre faktúru"
n=$((n + 1)); shot "$(printf '%02d' $n)-zoznam-davok"
report sumar-davky F5
focus "Zoznam dávok pre faktúru"
keys F7
focus "Zoznam poukazov dávky"
n=$((n + 1)); shot "$(printf '%02d' $n)-poukazy-davky"
close_all first
RUN
  out="$work/windows"; mkdir -p "$out"
  for f in "$work"/shots/*-window.xwd; do
    b="$(basename "$f" -window.xwd)"
    python3 "$top/tools/xwd2png.py" "$f" "$out/$b.png"
  done
  for r in "$work"/reports/*.zst; do
    [ -e "$r" ] || continue
    b="$(basename "$r" .zst)"
    "$top/build/bin/zorode" "$r" --pdf "$work/reports/$b.pdf" && pdftoppm -r 80 -png "$work/reports/$b.pdf" "$out/print-$b"
  done
  ls "$out"
  exit 0
fi

xvfb-run -n "${DISPLAY_NUMBER:-73}" -s "-screen 0 1280x1024x24" bash -s "$top" "$work" <<'RUN'
set -euo pipefail
top="$1"; work="$2"
export VIDORAW_DATA="$work/data" VIDORAW_CONFIG="$work/cfg/" XDG_CACHE_HOME="$work/cache"
"$top/build/bin/vidoraw" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
source "$top/tools/keyboard-lib.sh"
# A question that may come (leaving a form unchanged): answered yes.
maybe_yes() {
  for _ in $(seq 1 10); do
    xdotool search --name "P O T V R D E N I E" >/dev/null 2>&1 && { keys a; return 0; }
    sleep 0.2
  done
}

focus "Vidora pre Windows"
shot hlavne-okno
keys alt+s l                        # Systém | Vlastník
focus "Definícia firmy"
shot vlastnik
keys Escape; maybe_yes
focus "Vidora pre Windows"
keys alt+f f                        # Faktúry | Faktúry poisťovne
focus "Zoznam faktúr pre poisťovne"
shot faktury-poistovne
keys F5 m                           # Iné | Zoznam dávok
focus "Zoznam dávok pre faktúru"
shot davky
keys F7                             # Poukazy
focus "Zoznam poukazov dávky"
shot poukazy-davky
keys Return                         # the voucher shown
focus "Poukaz na"
shot poukaz
keys Escape; maybe_yes
focus "Zoznam poukazov dávky"; keys Escape
focus "Zoznam dávok pre faktúru"; keys Escape
focus "Zoznam faktúr pre poisťovne"; keys Escape
focus "Vidora pre Windows"
keys alt+f v                        # Faktúry | Faktúry všetky
focus "Zoznam faktúr"
shot faktury
keys Return                         # the invoice shown
focus "Faktúra"
shot faktura
keys Escape; maybe_yes
focus "Zoznam faktúr"
keys F10 Return                     # Tlač faktúry
focus "Voľba zariadenia"; keys Return   # the screen
focus "Prezerač zostavy"
xdotool windowsize "$(xdotool getwindowfocus)" 820 640; sleep 1
shot zorode
keys Escape
focus "Zoznam faktúr"; keys Escape
focus "Vidora pre Windows"
keys alt+k o                        # Klienti | Okuliare bez poukazu
focus "Zoznam okuliarov bez poukazu"
shot okuliare
keys Escape
focus "Vidora pre Windows"
keys alt+n b                        # Číselníky | Obce
focus "Zoznam obcí"
shot obce
keys Escape
RUN

out="$top/doc/manual/obrazky"
mkdir -p "$out"
for name in hlavne-okno vlastnik faktury-poistovne davky poukazy-davky poukaz faktury faktura zorode okuliare obce; do
  python3 "$top/tools/xwd2png.py" "$work/shots/$name-window.xwd" "$out/$name.png"
  pngquant --force --speed 1 32 --output "$out/$name.png" -- "$out/$name.png"
done
ls -l "$out"
