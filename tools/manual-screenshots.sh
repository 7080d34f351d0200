#!/usr/bin/env bash
# Retakes the pictures of the manual (doc/manual/obrazky) from the real windows of a demo shop
# under a virtual display, driven from the keyboard, and makes them small (pngquant).
#   tools/manual-screenshots.sh [WORK_DIR]   (needs xvfb-run, xdotool, xwd, pngquant; build first)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work/data" "$work/cfg" "$work/shots" "$work/cache"
mkdir -p "$work/cfg" "$work/shots" "$work/cache"
"$top/build/bin/demoshop" --vouchers 300 "$work/data" >/dev/null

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
