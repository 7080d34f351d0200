#!/usr/bin/env bash
# Every benchmark on a database file and, where PostgreSQL is installed, on a private server,
# then one table: work, vidoraw, raw (the same work without the engine, same run), ratio,
# target, memory (the benchmark process's peak).
#   tools/bench.sh [ROWS]          ROWS vouchers in the list benchmarks (default 200000)
# The data are made once into $VIDORAW_BENCH_DATA (default /tmp/vidoraw-bench) and used again
# by later runs; the server (port $VIDORAW_BENCH_PORT, default 45463) keeps its cluster there
# and runs only while the script does (as the tests' server does: durability is not measured).
# VIDORAW_BENCH_SERVER=0 leaves the server out.
set -euo pipefail
rows="${1:-200000}"
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="$top/build/bin"
data="${VIDORAW_BENCH_DATA:-/tmp/vidoraw-bench}"
port="${VIDORAW_BENCH_PORT:-45463}"
results="$data/results-$rows.tsv"

if [ "${VIDORAW_BENCH_BUILD:-1}" != 0 ]; then # 0: the binaries in build/bin as they are
  [ -d "$top/build" ] || "$top/tools/build.sh"
  cmake --build "$top/build" --target bench_engine bench_browse bench_filter bench_export bench_viewer \
    -j"$(nproc)" >/dev/null
fi
mkdir -p "$data"
chmod 711 "$data"
: >"$results"
export QT_QPA_PLATFORM=offscreen

# run BACKEND LOG COMMAND...: the benchmark's RESULT lines and its peak memory into the table.
run() {
  local backend="$1" log="$2"
  shift 2
  echo "== $backend: ${*##*/}" >&2
  if ! /usr/bin/time -f '%M' -o "$log.mem" "$@" >"$log" 2>"$log.err"; then
    echo "failed: $* (see $log.err)" >&2
    tail -5 "$log.err" >&2
    return 1
  fi
  local mem
  mem=$(tail -1 "$log.mem")
  awk -F'\t' -v b="$backend" -v m="$mem" '$1 == "RESULT" { print b "\t" $2 "\t" $3 "\t" $4 "\t" $5 "\t" m }' \
    "$log" >>"$results"
}

# The viewer's benchmark prints "work   N ms ... (target < T)": taken as it stands.
run_viewer() {
  local log="$data/viewer.log"
  echo "== viewer: bench_viewer" >&2
  /usr/bin/time -f '%M' -o "$log.mem" "$bin/bench_viewer" >"$log" 2>"$log.err" || {
    echo "failed: bench_viewer (see $log.err)" >&2
    return 1
  }
  local mem
  mem=$(tail -1 "$log.mem")
  python3 - "$log" "$mem" >>"$results" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r"^(.*?\S) +([0-9.]+) ms", line)
    if m:
        t = re.search(r"\(target ([^)]*)\)", line)
        print("viewer\tzorode: %s\t%s\t0\t%s\t%s" % (m.group(1), m.group(2), t.group(1) + " ms" if t else "", sys.argv[2]))
PY
}

# backend_dir BACKEND NAME: a data directory of its own for each benchmark and backend.
backend_dir() {
  local dir="$data/$1-$rows-$2"
  mkdir -p "$dir"
  if [ "$1" = server ]; then
    printf '[SERVER]\nHOST=127.0.0.1\nPORT=%s\nDATABASE=vidoraw_test\nUSER=vidoraw\nSCHEMA=b%s_%s\n' \
      "$port" "$rows" "$2" >"$dir/DATABAZA.INI"
  fi
  echo "$dir"
}

suite() {
  local backend="$1"
  run "$backend" "$data/$backend-$rows-engine.log" "$bin/bench_engine" "$rows" "$(backend_dir "$backend" engine)"
  run "$backend" "$data/$backend-$rows-browse.log" "$bin/bench_browse" "$rows" "$(backend_dir "$backend" browse)"
  run "$backend" "$data/$backend-$rows-filter.log" "$bin/bench_filter" "$rows" "$(backend_dir "$backend" filter)"
  # The export runs on a demo shop of 120 000 vouchers whatever ROWS is.
  local shop="$data/$backend-shop"
  mkdir -p "$shop"
  [ "$backend" = file ] || printf '[SERVER]\nHOST=127.0.0.1\nPORT=%s\nDATABASE=vidoraw_test\nUSER=vidoraw\nSCHEMA=shop\n' \
    "$port" >"$shop/DATABAZA.INI"
  run "$backend" "$data/$backend-export.log" "$bin/bench_export" "$shop"
}

suite file

pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)"
if [ "${VIDORAW_BENCH_SERVER:-1}" != 0 ] && [ -x "$pgbin/pg_ctl" ]; then
  cluster="$data/pg"
  as_owner=()
  [ "$(id -u)" -ne 0 ] || as_owner=(runuser -u postgres --)
  opts="-p $port -k $cluster -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if "${as_owner[@]}" "$pgbin/pg_ctl" -D "$cluster/data" status >/dev/null 2>&1; then
    : # left running by the one who started it
  elif [ -d "$cluster/data" ]; then
    "${as_owner[@]}" "$pgbin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 -o "$opts" start >/dev/null
    trap '"${as_owner[@]}" "$pgbin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true' EXIT
  else
    "$top/tools/pg-test-server.sh" start "$cluster" "$port" >/dev/null
    trap '"${as_owner[@]}" "$pgbin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true' EXIT
  fi
  suite server
fi

run_viewer || true

echo
echo "$rows vouchers in the lists; $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
python3 - "$results" <<'PY'
import re, sys
print("%-7s %-56s %11s %10s %7s %-16s %8s" % ("where", "work", "vidoraw ms", "raw ms", "ratio", "target", "memory"))
for line in open(sys.argv[1], encoding="utf-8"):
    where, work, ours, raw, target, mem = line.rstrip("\n").split("\t")
    ours, raw = float(ours), float(raw)
    mark = ""
    m = re.match(r"^< *([0-9.]+) ms", target)
    if m:
        mark = " ok" if ours < float(m.group(1)) else " MISSED"
    m = re.match(r"^<= *([0-9.]+)x raw", target)
    if m:
        mark = " ok" if raw > 0 and ours / raw <= float(m.group(1)) else " MISSED"
    print("%-7s %-56s %11.2f %10s %7s %-16s %5.0f MB" % (where, work, ours, "%.2f" % raw if raw > 0 else "-",
          "%.2f" % (ours / raw) if raw > 0 else "-", target + mark, float(mem) / 1024))
PY
