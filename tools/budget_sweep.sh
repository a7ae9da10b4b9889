#!/usr/bin/env bash
# The heap budget sweep: runs QUARV headless with input scripts on levels of
# the Freedoom IWAD under QUARV_HEAP_BUDGET from 500,000 to 4,000,000 bytes in
# steps of 100,000, through the flows a user meets memory in, and classifies
# every run. See DEVELOPERS.md ("The heap budget sweep") for what it does and
# how to read its table.
#
#   tools/budget_sweep.sh [-s] [-p PROGRAM] [-l "E1M1 E1M5"] [-f "FLOWS"]
#                         [-b FROM:TO:STEP] [-j JOBS] [-k DIR] [-o FILE]
#
#   -s        the sanitizer build (build-test/quarv, as ./test builds it)
#   -p PROG   another program (default build/quarv)
#   -l LEVELS the levels, ExMy (default "E1M1 E1M5")
#   -f FLOWS  of save, undo, preview, print, recover (default all)
#   -b F:T:S  the budgets (default 500000:4000000:100000)
#   -j JOBS   runs at a time (default QUARV_JOBS, else 3)
#   -k DIR    keeps every run's directory (script, output, log, files) in DIR
#   -o FILE   also writes one line per run (tab-separated) to FILE
#
# Ends with status 1 when a run crashed, met a sanitizer, hung, or a fatal
# error named no recovery copy; 0 otherwise.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$root/build/quarv"
iwad=/usr/share/games/doom/freedoom1.wad
levels="E1M1 E1M5"
flows="save undo preview print recover"
budgets="500000:4000000:100000"
jobs="${QUARV_JOBS:-3}"
keep=""
lines=""

usage() {
  sed -n '2,21p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while getopts "sp:l:f:b:j:k:o:h" option; do
  case "$option" in
    s) program="$root/build-test/quarv" ;;
    p) program="$OPTARG" ;;
    l) levels="$OPTARG" ;;
    f) flows="$OPTARG" ;;
    b) budgets="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    k) keep="$OPTARG" ;;
    o) lines="$OPTARG" ;;
    *) usage ;;
  esac
done

if [ ! -x "$program" ]; then
  echo "No program at $program: build it first (./run builds build/quarv, ./test build-test/quarv)." >&2
  exit 2
fi
if [ ! -r "$iwad" ]; then
  echo "No Freedoom IWAD at $iwad (Debian's freedoom package)." >&2
  exit 2
fi
IFS=: read -r from to step <<<"$budgets"

if [ -n "$keep" ]; then
  mkdir -p "$keep" || exit 2
  work="$(cd "$keep" && pwd)"
else
  work="$(mktemp -d /tmp/quarv-budget-sweep-XXXXXX)" || exit 2
  trap 'rm -rf "$work"' EXIT
fi

# ---- The WAD files the runs write, read with od ------------------------------

# The little-endian 32-bit number at the offset of the file.
le32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# The size of the named entry of the level (its marker) in the WAD file, or -1.
entry_size() {
  local file="$1" marker="$2" name="$3" count dir i at entry found=-1
  [ -s "$file" ] || { echo -1; return; }
  count="$(le32 "$file" 4)"
  dir="$(le32 "$file" 8)"
  for ((i = 0; i < count; i++)); do
    at=$((dir + 16 * i))
    entry="$(dd if="$file" bs=1 skip=$((at + 8)) count=8 2>/dev/null | tr -d '\0')"
    if [ "$found" = -1 ] && [ "$entry" = "$marker" ]; then
      found=$i
    elif [ "$found" != -1 ] && [ "$entry" = "$name" ] && [ $i -le $((found + 10)) ]; then
      le32 "$file" $((at + 4))
      return
    fi
  done
  echo -1
}

# Whether the file is a patch WAD that holds the level's marker and its ten entries.
whole_level_wad() {
  local file="$1" marker="$2"
  [ -s "$file" ] || return 1
  [ "$(head -c 4 "$file")" = PWAD ] || return 1
  [ "$(entry_size "$file" "$marker" BLOCKMAP)" -ge 0 ] 2>/dev/null
}

# ---- The input scripts -------------------------------------------------------

# A few edits: a thing put in, a vertex put in, vertex 10 dragged.
edits='wait 3
key t
mouse 100 100
key Ins
key v
mouse 600 40
key Ins
key j
type 10
key Enter
mouse 319 239
mouse 319 239 right
mouse 339 229 right
mouse 339 229
wait 2
snap edited.png
'
# F2 and the name proposed (expert mode rebuilds the nodes without asking).
save='key F2
wait 1
key Enter
wait 2
'
# Esc leaves (expert mode asks nothing); the keys after it are slack for a notice
# that took a key, and are never read when the run went as planned.
leave='key Esc
wait 2
key Esc
key y
key Esc
key y
'

script_of() {
  case "$1" in
    save) printf '%s' "$edits$save$leave" ;;
    undo) printf '%s' "${edits}key Ctrl+Z
wait 1
key Ctrl+Z
wait 1
$save$leave" ;;
    preview) printf '%s' 'wait 3
key W
wait 3
key Up
key Up
key Up
key Left
key Left
wait 3
snap preview.png
key Esc
wait 2
'"$leave" ;;
    print) printf '%s' 'wait 3
key Ctrl+P
wait 2
key Enter
wait 3
snap printed.png
'"$leave" ;;
    kill) printf '%s' "${edits}sleep 600000
" ;;
    restore) printf '%s' "wait 3
key y
wait 3
$save$leave" ;;
  esac
}

# ---- One run -----------------------------------------------------------------

# Runs the program in the run's directory with the script of the flow part; waits for it
# unless "background" is given (the pid goes to the file pid then).
start_program() {
  local dir="$1" level="$2" part="$3" budget="$4" mode="${5:-}"
  local e="${level:1:1}" m="${level:3:1}"
  mkdir -p "$dir/tmp-$part" "$dir/state" "$dir/config"
  script_of "$part" >"$dir/$part.script"
  printf 'E %s %s\nQ\n' "$e" "$m" >"$dir/commands"
  local env=(QUARV_DISPLAY=headless "QUARV_SCRIPT=$dir/$part.script" "QUARV_HEAP_BUDGET=$budget"
    "TMP=$dir/tmp-$part" "TMPDIR=$dir/tmp-$part" "XDG_STATE_HOME=$dir/state" "XDG_CONFIG_HOME=$dir/config" "HOME=$dir"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if [ "$mode" = background ]; then
    (cd "$dir" && exec env "${env[@]}" "$program" -w "$iwad" -e -debug <commands >"$part.out" 2>"$part.err") &
    echo $! >"$dir/pid"
  else
    (cd "$dir" && exec env "${env[@]}" timeout 300 "$program" -w "$iwad" -e -debug <commands >"$part.out" 2>"$part.err")
  fi
}

# The class of a finished run from its status, output and log: sanitizer, hang, crash,
# script (the input script ran out: the run went otherwise than planned), fatal+copy (a fatal
# error whose message names a recovery copy that is there), fatal, notice, clean.
classify() {
  local dir="$1" part="$2" status="$3"
  local out="$dir/$part.out" err="$dir/$part.err"
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$err" 2>/dev/null; then
    echo sanitizer
  elif [ "$status" = 124 ]; then
    echo hang
  elif [ "$status" -ge 128 ] 2>/dev/null; then
    echo "crash($((status - 128)))"
  elif [ "$status" = 5 ]; then
    if grep -q "input script ended" "$out"; then
      echo script
    else
      local copy
      copy="$(sed -n 's/^The unsaved changes to .* are kept in "\(.*\)"\.$/\1/p' "$out" | tail -1)"
      if [ -n "$copy" ] && [ -s "$copy" ]; then echo fatal+copy; else echo fatal; fi
    fi
  elif [ "$status" = 0 ]; then
    if grep -q ": Notice: " "$dir/QUARV.LOG" 2>/dev/null; then echo notice; else echo clean; fi
  else
    echo "exit($status)"
  fi
}

# The notices and the fatal message of a run, for the details column.
details() {
  local dir="$1" part="$2"
  {
    sed -n 's/^.*: Notice: //p' "$dir/QUARV.LOG" 2>/dev/null
    sed -n 's/^Program Error: \*\*\* \(.*\) \*\*\*$/fatal: \1/p' "$dir/$part.out"
    grep -m1 -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/$part.err" 2>/dev/null
  } | sort -u | tr '\n' ';' | sed 's/;$//'
}

# What a run (the part of the flow) left in its temporary directory and in the state directory
# (a recovery copy only where expectCopy is yes).
leftovers() {
  local dir="$1" part="$2" expectCopy="$3" left=""
  local tmp
  # Swap and pending files by their prefix, the rest by name.
  tmp="$(ls -A "$dir/tmp-$part" 2>/dev/null | sed 's/^{QUARV}.*/{QUARV}*/' | sort -u | tr '\n' ' ' | sed 's/ $//')"
  [ -n "$tmp" ] && left="tmp: $tmp"
  local state
  state="$(cd "$dir/state" 2>/dev/null && find . -type f ! -name history | sed 's|^\./||' | sort)"
  local f
  for f in $state; do
    case "$f" in
      *.rec) [ "$expectCopy" = yes ] && continue ;;
    esac
    left="$left state: $f"
  done
  echo "$left" | sed 's/^ *//'
}

# Runs one level, flow and budget; writes its line to results/.
run_one() {
  local level="$1" flow="$2" budget="$3"
  local dir="$work/$level-$flow-$budget" class status check="" left detail
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$flow" = recover ]; then
    # A run killed (SIGKILL) once its recovery copy is there, then a run that restores it.
    start_program "$dir" "$level" kill "$budget" background
    local pid waited=0 copy=""
    pid="$(cat "$dir/pid")"
    while [ $waited -lt 600 ] && kill -0 "$pid" 2>/dev/null; do
      copy="$(find "$dir/state" -name '*.rec' -type f 2>/dev/null | head -1)"
      [ -n "$copy" ] && break
      sleep 0.1
      waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
      sleep 0.3
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      status=137
    else
      wait "$pid" 2>/dev/null
      status=$?
    fi
    local killed
    if [ "$status" = 137 ] && [ -n "$copy" ]; then
      killed="killed"
    elif [ "$status" = 137 ]; then
      killed="killed:no-copy"
    else
      killed="$(classify "$dir" kill "$status")"
    fi
    local killedLeft
    killedLeft="$(leftovers "$dir" kill yes)"
    start_program "$dir" "$level" restore "$budget"
    status=$?
    class="$(classify "$dir" restore "$status")"
    detail="$(details "$dir" restore)"
    if [ "$class" = clean ] || [ "$class" = notice ]; then
      if ! whole_level_wad "$dir/$level.WAD" "$level"; then
        check="unsaved"
      else
        local before after
        before="$(entry_size "$iwad" "$level" THINGS)"
        after="$(entry_size "$dir/$level.WAD" "$level" THINGS)"
        [ "$after" = $((before + 10)) ] || check="not-restored"
      fi
    fi
    # The copy stays where the changes were not restored and saved, or a fatal error ended the run.
    case "$class,$check" in
      fatal* | *,unsaved | *,not-restored) left="$(leftovers "$dir" restore yes)" ;;
      *) left="$(leftovers "$dir" restore no)" ;;
    esac
    detail="first run: $killed${killedLeft:+ ($killedLeft)}${detail:+; $detail}"
  else
    start_program "$dir" "$level" "$flow" "$budget"
    status=$?
    class="$(classify "$dir" "$flow" "$status")"
    detail="$(details "$dir" "$flow")"
    # A clean run must have done its work.
    if [ "$class" = clean ] || [ "$class" = notice ]; then
      case "$flow" in
        save | undo) whole_level_wad "$dir/$level.WAD" "$level" || check="unsaved" ;;
        print) [ -s "$dir/$level.PNG" ] || check="no-picture" ;;
      esac
    fi
    # A run that ended by a fatal error, or left its changes unsaved, keeps its recovery copy;
    # any other leaves none.
    case "$class,$check" in
      fatal* | *,unsaved) left="$(leftovers "$dir" "$flow" yes)" ;;
      *) left="$(leftovers "$dir" "$flow" no)" ;;
    esac
  fi
  local mark="$class"
  [ -n "$check" ] && mark="$mark,$check"
  [ -n "$left" ] && mark="$mark,left"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$level" "$flow" "$budget" "$mark" "$left" "$detail" >"$work/results/$level-$flow-$budget"
  if [ -z "$keep" ]; then rm -rf "$dir"; fi
}

mkdir -p "$work/results"
export -f run_one start_program script_of classify details leftovers whole_level_wad entry_size le32
export work keep program iwad edits save leave

for level in $levels; do
  for flow in $flows; do
    for ((b = from; b <= to; b += step)); do
      printf '%s %s %s\n' "$level" "$flow" "$b"
    done
  done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "$2"'

# ---- The table ---------------------------------------------------------------

all="$(cat "$work"/results/* | sort -t$'\t' -k1,1 -k2,2 -k3,3n)"
[ -n "$lines" ] && printf '%s\n' "$all" >"$lines"

# Budgets in thousands, runs of the same class joined: "500-1800 notice, 1900-4000 clean".
printf 'Heap budget sweep of %s (budgets in thousands of bytes)\n\n' "$(basename "$program")"
printf '%s\n' "$all" | awk -F'\t' '
  function flush() {
    if (cls == "") return
    line = line (line == "" ? "" : ", ") (first == last ? first : first "-" last) " " cls
  }
  {
    key = $1 " " $2
    if (key != current) {
      flush()
      if (current != "") printf "%-14s %s\n", current, line
      current = key; line = ""; cls = ""
    }
    k = $3 / 1000
    if ($4 != cls) { flush(); cls = $4; first = k }
    last = k
  }
  END { flush(); if (current != "") printf "%-14s %s\n", current, line }'

printf '\nWhat the runs said (notices, fatal errors, sanitizers, leftovers), by level and flow:\n'
printf '%s\n' "$all" | awk -F'\t' -v step="$step" '
  {
    text = $6 ($5 != "" ? (($6 != "" ? "; " : "") "left " $5) : "")
    if (text == "") next
    key = $1 " " $2 ": " text
    b = $3 + 0
    if (!(key in last)) { order[++n] = key; ranges[key] = ""; first[key] = b }
    else if (b != last[key] + step) { ranges[key] = ranges[key] span(first[key], last[key]) ","; first[key] = b }
    last[key] = b
  }
  function span(a, z) { return a == z ? a / 1000 : a / 1000 "-" z / 1000 }
  END { for (i = 1; i <= n; i++) { k = order[i]; printf "  %s [%s%s]\n", k, ranges[k], span(first[k], last[k]) } }'

# The runs that must not happen.
if printf '%s\n' "$all" | awk -F'\t' '$4 ~ /^(sanitizer|hang|crash|fatal(,|$))/ { bad = 1 } END { exit !bad }'; then
  exit 1
fi
exit 0
