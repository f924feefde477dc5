#!/usr/bin/env bash
# The terminal pane against peer terminals (xterm, st, qterminal, alacritty,
# kitty), all under one Xvfb of our own, on the same inputs, in the same
# run. Prints one table per figure with each terminal's figure and ours
# divided by it. Times on these machines are noise; the ratios are the
# figures. Nothing here fails on a figure.
#
#   bash bench/terminals.sh BUILD_DIR
#
# BENCH_REPEATS (3) throughput runs and workload rounds, BENCH_STARTS (20)
# rounds of start-ups, BENCH_KEYS (20) keystrokes per phase in each of
# BENCH_KEY_ROUNDS (7) rounds; medians are quoted. BENCH_PEERS limits the
# peers (names as in the tables), BENCH_FIGURES the figures (startup
# throughput workloads memory keys). BENCH_WORKLOAD_KIB (2048) sizes each
# workload, BENCH_WORKLOADS (all) names the ones run, BENCH_SIZES
# ("80x24 240x70") the screens they run at, COLSxROWS.
# The symbols workload runs a second time with the CJK and emoji fonts
# hidden from fontconfig ("glyphs-bare"), when they are installed.
# BENCH_PANE_BEFORE names an earlier build's
# termpane_latency, run on the workloads and the keystrokes beside the pane
# as "before"; BENCH_PLEXA_BEFORE an earlier build's plexa, measured beside
# ours as "plexa-before" (never counted as a peer).
set -u
BUILD=$(readlink -f "${1:-build}")
here=$(cd "$(dirname "$0")" && pwd)
REPEATS=${BENCH_REPEATS:-3}
STARTS=${BENCH_STARTS:-20}
KEYS=${BENCH_KEYS:-20}
KEY_ROUNDS=${BENCH_KEY_ROUNDS:-7}
PEERS=${BENCH_PEERS:-xterm st qterminal alacritty kitty}
FIGURES=${BENCH_FIGURES:-startup throughput workloads memory keys}
WORKLOAD_KIB=${BENCH_WORKLOAD_KIB:-2048}
SIZES=${BENCH_SIZES:-80x24 240x70}
BEFORE=${BENCH_PANE_BEFORE:-}
PLEXA_BEFORE=${BENCH_PLEXA_BEFORE:-}
want() { case " $FIGURES " in *" $1 "*) return 0 ;; esac; return 1; }

for b in plexa term_tool term_emulator_bench x_probe termpane_latency key_floor; do
  [ -x "$BUILD/$b" ] || { echo "terminals: $BUILD/$b missing (build first)"; exit 1; }
done
for t in Xvfb; do
  command -v $t >/dev/null || { echo "terminals: $t missing; skipped"; exit 0; }
done
bash "$here/setup_peers.sh"

work=$(mktemp -d /tmp/plexa-terminals.XXXXXX)
pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && stop_term
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display number nobody uses.
disp=""
for n in $(seq 150 250); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }
done
Xvfb "$disp" -screen 0 2560x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$disp
for i in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM
# Qt programs (ours and qterminal) want a runtime directory of their own.
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

tool=$BUILD/term_tool
"$tool" gen text "$work/text.txt" && "$tool" gen sgr "$work/sgr.txt" || exit 1
mib=$(( $(stat -c %s "$work/text.txt") / 1048576 ))

# Every terminal runs the same bash with the same start-up file ($work/rc,
# written anew for each figure): peers get it on their command line, our
# program through the login profile of its own HOME. The prompt starts with
# two magenta cells, which x_probe looks for.
mkdir -p "$work/home" "$work/start" "$work/peerhome/.config/qterminal.org"
printf '. %s/rc\n' "$work" >"$work/home/.bash_profile"
cat >"$work/peerhome/.config/qterminal.org/qterminal.ini" <<'EOF'
[General]
fontFamily=DejaVu Sans Mono
fontSize=10
HistoryLimited=true
HistoryLimitedTo=10000
EOF
prompt='\[\e[48;2;255;0;255m\]  \[\e[0m\]$ '

write_rc() {   # the mode's lines follow on stdin
  {
    echo "PS1='$1'"
    echo "HISTFILE=/dev/null"
    cat
  } >"$work/rc"
}

shell=(bash --noprofile --rcfile "$work/rc" -i)
term_cmd() {
  case $1 in
    pane) cmd=(env HOME="$work/home" SHELL=/bin/bash QT_QPA_PLATFORM=xcb
               "$BUILD/termpane_latency" hold "$work/flood.go" ${TCOLS:+"${TCOLS}x$TROWS"}) ;;
    before) cmd=(env HOME="$work/home" SHELL=/bin/bash QT_QPA_PLATFORM=xcb
                 "$BEFORE" hold "$work/flood.go" ${TCOLS:+"${TCOLS}x$TROWS"}) ;;
    plexa) cmd=(env -C "$work/start" HOME="$work/home" LOGNAME=bench USER=bench SHELL=/bin/bash
                PLEXA_HOME="$work" QT_QPA_PLATFORM=xcb "$BUILD/plexa") ;;
    plexa-before) cmd=(env -C "$work/start" HOME="$work/home" LOGNAME=bench USER=bench SHELL=/bin/bash
                       PLEXA_HOME="$work" QT_QPA_PLATFORM=xcb "$PLEXA_BEFORE") ;;
    xterm) cmd=(env HOME="$work/peerhome" xterm -geometry "${TCOLS:-80}x${TROWS:-24}" -sl 10000 -e "${shell[@]}") ;;
    st) cmd=(env HOME="$work/peerhome" stterm -g "${TCOLS:-80}x${TROWS:-24}" -e "${shell[@]}") ;;
    qterminal) cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb qterminal -e "${shell[@]}") ;;
    alacritty) cmd=(env HOME="$work/peerhome" alacritty --config-file /dev/null -o scrolling.history=10000
                    -o window.dimensions.columns="${TCOLS:-80}" -o window.dimensions.lines="${TROWS:-24}" -e "${shell[@]}") ;;
    kitty) cmd=(env HOME="$work/peerhome" kitty --config NONE -o scrollback_lines=10000
                -o cursor_blink_interval=0 -o shell_integration=disabled -o remember_window_size=no
                -o initial_window_width="${TCOLS:-80}c" -o initial_window_height="${TROWS:-24}c" "${shell[@]}") ;;
  esac
}
bin_of() { case $1 in plexa) echo "$BUILD/plexa" ;; plexa-before) echo "$PLEXA_BEFORE" ;; st) echo stterm ;; *) echo "$1" ;; esac; }

# The terminal in a session of its own, so that it and its helpers can be
# found (and stopped) by its session id.
launch() {
  term_cmd "$1"
  setsid "${cmd[@]}" >"$work/log.$1" 2>&1 &
  pid=$!
}
stop_term() {
  kill -TERM -- "-$pid" 2>/dev/null
  for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}
wait_file() {   # FILE SECONDS
  local i
  for i in $(seq 1 $(( $2 * 20 ))); do [ -s "$1" ] && return 0; sleep 0.05; done
  return 1
}
# Runs $work/rc in terminal $1, or in the raw pty, until FILE $2 appears
# (at most $3 seconds).
run_rc() {
  if [ "$1" = raw ]; then
    "$tool" pty-read 24 80 -- "${shell[@]}" >/dev/null
  else
    launch "$1"
    wait_file "$2" "$3"
    stop_term
  fi
}
median() { sort -g | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]; else print "-"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (a=="-"||b=="-"||b==0) print "-"; else printf "%.2f", a/b}'; }
res=$work/res
mkdir -p "$res"

echo "Terminal benchmarks on $(nproc) cores, display $disp; inputs: ${mib} MiB text, ${mib} MiB SGR colour"
echo "(ours/it: our figure divided by the terminal's; below 1 means ours is faster or smaller)"

note() { echo "terminals: $*" >&2; }

# --- start-up: exec to the first prompt painted, then SIGTERM and reaped ------
# Rounds of starts: each round starts every terminal once (our program, its
# "-e" window and the pane's view alone beside the peers) in an order that
# turns by one each round, so a spell of load falls on all of them alike.
# Ratios are taken inside a round, between starts made moments apart; the
# table quotes their median beside the medians of the times. Round 0 warms
# the caches and is not counted.
write_rc "$prompt" </dev/null
terms=(plexa)
[ -n "$PLEXA_BEFORE" ] && terms+=(plexa-before)
for t in $PEERS; do
  if command -v "$(bin_of "$t")" >/dev/null; then terms+=("$t"); else echo "$t: not installed; skipped"; fi
done
# What starts NAME for the start-up figure: a terminal as term_cmd has it,
# or one of ours shown another way ("paneonly": the pane's view alone in a
# bare Qt window, what Qt itself costs; "plexa-e": "plexa -e" with the
# peers' shell, a terminal window alone).
start_cmd() {
  case $1 in
    paneonly) cmd=(env HOME="$work/home" SHELL=/bin/bash QT_QPA_PLATFORM=xcb
                   "$BUILD/termpane_latency" hold "$work/flood.go") ;;
    pane-before) cmd=(env HOME="$work/home" SHELL=/bin/bash QT_QPA_PLATFORM=xcb
                      "$BEFORE" hold "$work/flood.go") ;;
    plexa-e) cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb "$BUILD/plexa" -e "${shell[@]}") ;;
    plexa-e-before) cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb "$PLEXA_BEFORE" -e "${shell[@]}") ;;
    *) term_cmd "$1" ;;
  esac
}
starters=("${terms[@]}" paneonly ${BEFORE:+pane-before} plexa-e ${PLEXA_BEFORE:+plexa-e-before})
if want startup; then
note "start-up: $STARTS rounds of ${#starters[@]} starts"
start_t0=$(date +%s)
for round in $(seq 0 "$STARTS"); do
  for i in "${!starters[@]}"; do
    t=${starters[$(( (i + round) % ${#starters[@]} ))]}
    start_cmd "$t"
    out=$("$BUILD/x_probe" startup -- "${cmd[@]}")
    # A start that printed nothing still holds its round's line.
    [ "$round" -gt 0 ] && echo "${out:-- -}" >>"$res/start.$t"
  done
done
start_secs=$(( $(date +%s) - start_t0 ))
fi
started=()
for t in "${terms[@]}"; do
  if ! want startup; then started+=("$t"); continue; fi
  if awk '$1!="-"{ok=1} END{exit !ok}' "$res/start.$t"; then started+=("$t"); else echo "$t: did not start under Xvfb; skipped"; fi
done
peers_ok=()
for t in "${started[@]}"; do [ "$t" != plexa ] && [ "$t" != plexa-before ] && peers_ok+=("$t"); done

# --- throughput: cat timed by the shell inside each terminal -------------------
if want throughput; then
for rep in $(seq 1 "$REPEATS"); do
  note "throughput, run $rep of $REPEATS"
  for f in text sgr; do
    for t in raw "${started[@]}"; do
      # A terminal that took over 20 s is not run again: its one figure
      # stands, and the whole run stays short.
      if [ "$rep" -gt 1 ] && awk '$1 > 20 {slow=1} END{exit !slow}' "$res/thr.$t.$f" 2>/dev/null; then
        continue
      fi
      rm -f "$work/out" "$work/size"
      write_rc "$prompt" <<EOF
sleep 0.5
stty size >$work/size
t0=\$(date +%s%N); cat $work/$f.txt; t1=\$(date +%s%N)
echo \$(( (t1 - t0) / 1000 )) >$work/out
exit
EOF
      run_rc "$t" "$work/out" 300
      [ -s "$work/out" ] && awk '{print $1/1e6}' "$work/out" >>"$res/thr.$t.$f"
      [ -s "$work/size" ] && [ "$rep" = 1 ] && [ "$f" = text ] && cp "$work/size" "$res/size.$t"
    done
  done
done
"$BUILD/term_emulator_bench" "$work/text.txt" "$work/sgr.txt" >"$res/emu"
fi

# --- workloads: each stream at each size, timed by the shell inside the terminal
# Every size of BENCH_SIZES in turn; there BENCH_REPEATS rounds, each
# starting every terminal once, in an order that turns by one each round.
# A start runs every workload twice, the first time to warm the terminal
# up; the second is timed. The clock stops when the terminal has answered a
# cursor position report sent after the stream, so what it still had to
# read is counted. The streams are made for the size (frames fill the
# screen, regions end on its last row). Each peer starts at the size
# through its own option, qterminal (which has none) is resized until its
# shell's pty has it; the pane's view alone in a bare Qt window ("pane")
# takes it on its command line and stands for ours; the program's own
# window keeps its pane at its own size and is shown beside it.
if want workloads; then
# The same symbols with every font file under a noto directory hidden: a
# desktop without CJK or emoji fonts.
bare=""
if fc-list : file | grep -qi '/noto/'; then
  cat >"$work/fonts-bare.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/noto/*</glob></rejectfont></selectfont>
</fontconfig>
EOF
fi
for size in $SIZES; do
  mkdir -p "$work/wl/$size"
  names=$("$tool" workloads "$work/wl/$size" "$WORKLOAD_KIB" "$size" | tr '\n' ' ') || exit 1
  if [ -n "${BENCH_WORKLOADS:-}" ]; then
    keep=""
    for w in $names; do case " $BENCH_WORKLOADS " in *" $w "*) keep="$keep $w" ;; esac; done
    names=$keep
  fi
  case " $names " in *" glyphs "*)
    if [ -s "$work/fonts-bare.conf" ]; then
      cp "$work/wl/$size/glyphs.vt" "$work/wl/$size/glyphs-bare.vt"
      bare=glyphs-bare
    fi ;;
  esac
  echo "$names" >"$work/wl/$size/names"
done
wl_terms=(raw pane)
[ -n "$BEFORE" ] && wl_terms+=(before)
wl_terms+=("${started[@]}")
# qterminal takes no size in cells: its window is resized (a cell's pixels
# learnt from the sizes seen) until its shell's pty has COLS x ROWS.
fit_window() {   # COLS ROWS
  local win="" tty="" i w h r c w0="" c0="" h0="" r0="" cw=8 ch=17 WIDTH HEIGHT
  for i in $(seq 1 100); do
    win=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1)
    # The shell is the terminal's child, in a session of its own.
    tty=$(ps -o tty= --ppid "$pid" 2>/dev/null | grep -m1 pts | tr -d ' ')
    [ -n "$win" ] && [ -n "$tty" ] && break
    sleep 0.1
  done
  [ -n "$win" ] && [ -n "$tty" ] || return 1
  for i in $(seq 1 10); do
    # The window first mapped may be gone by now: the one shown last counts.
    win=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | tail -1)
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    w=$WIDTH h=$HEIGHT
    read -r r c <<<"$(stty -F "/dev/$tty" size 2>/dev/null)"
    # The shell gone: it saw the size and ran (the size it ran at is kept).
    [ -n "$c" ] || return 0
    [ "$c" = "$1" ] && [ "$r" = "$2" ] && return 0
    # A cell's pixels from a change of many cells, rounded; a step keeps the
    # pixels past the last whole cell, so a right cell size lands on the size.
    if [ -n "$c0" ] && [ $(( c - c0 )) -ge 8 -o $(( c0 - c )) -ge 8 ]; then
      cw=$(( (2 * (w - w0) + (c - c0)) / (2 * (c - c0)) ))
    fi
    if [ -n "$r0" ] && [ $(( r - r0 )) -ge 8 -o $(( r0 - r )) -ge 8 ]; then
      ch=$(( (2 * (h - h0) + (r - r0)) / (2 * (r - r0)) ))
    fi
    [ "$cw" -gt 0 ] || cw=8
    [ "$ch" -gt 0 ] || ch=17
    w0=$w c0=$c h0=$h r0=$r
    xdotool windowsize "$win" $(( w + ($1 - c) * cw )) $(( h + ($2 - r) * ch )) 2>/dev/null
    sleep 0.5
  done
  return 1
}
# run_workloads TERMINAL SIZE ROUND SUFFIX NAMES: one start of the terminal
# through the workloads named, its figures appended to $res/wl.SIZE.TERMINAL
# as "ROUND WORKLOAD MICROSECONDS".
run_workloads() {
  local t=$1 size=$2 round=$3 dsr=1 wait_size=1
  TCOLS=${2%x*} TROWS=${2#*x}
  note "workloads: $size round $round: $t $4"
  rm -f "$work/wl.out" "$work/wl.tmp" "$work/size"
  [ "$t" = raw ] && dsr=0
  case $t in raw | plexa | plexa-before) wait_size=0 ;; esac
  write_rc "$prompt" <<EOF
sleep 0.5
for i in \$(seq 1 100); do [ $wait_size = 0 ] || [ "\$(stty size)" = "$TROWS $TCOLS" ] && break; sleep 0.1; done
stty size >$work/size
stty -icanon -echo min 1 time 0
for rep in 0 1; do   # the first pass warms the terminal up and is not counted
  for w in $5; do
    t0=\$(date +%s%N); cat $work/wl/$size/\$w.vt
    [ $dsr = 1 ] && { printf '\033[6n'; IFS= read -r -d R _; }
    t1=\$(date +%s%N)
    printf '\033[r\033[0m\033[2J\033[H'
    [ \$rep -gt 0 ] && echo "$round \$w \$(( (t1 - t0) / 1000 ))" >>$work/wl.tmp
  done
done
mv $work/wl.tmp $work/wl.out
exit
EOF
  if [ "$t" = raw ]; then
    "$tool" pty-read "$TROWS" "$TCOLS" -- "${shell[@]}" >/dev/null
  else
    launch "$t"
    if [ "$t" = qterminal ] && ! fit_window "$TCOLS" "$TROWS"; then note "qterminal: not resized to $size"; fi
    wait_file "$work/wl.out" 600
    stop_term
  fi
  unset TCOLS TROWS
  [ -s "$work/wl.out" ] && cat "$work/wl.out" >>"$res/wl.$size.$t"
  [ -s "$work/size" ] && [ -z "$4" ] && awk '{print $2 "x" $1}' "$work/size" >"$res/wlsize.$size.$t"
}
for size in $SIZES; do
  names=$(cat "$work/wl/$size/names")
  n=${#wl_terms[@]}
  for round in $(seq 1 "$REPEATS"); do
    for k in $(seq 0 $((n - 1))); do
      t=${wl_terms[$(( (k + round - 1) % n ))]}
      run_workloads "$t" "$size" "$round" "" "$names"
      if [ -n "$bare" ]; then
        FONTCONFIG_FILE=$work/fonts-bare.conf run_workloads "$t" "$size" "$round" bare "$bare"
      fi
    done
  done
  BENCH_REPEATS=$REPEATS BENCH_SIZE=$size "$BUILD/term_emulator_bench" \
    $(for w in $names $bare; do echo "$work/wl/$size/$w.vt"; done) >"$res/wlemu.$size"
done
fi

# --- memory: PSS idle, after 100 MB went through the scrollback, and after -----
# 32 MiB of heavy rows (every cell a letter under seven combining marks,
# which the scrollback's byte budget rather than its row limit bounds).
# kB summed over the terminal's session (the shell has its own): PSS, then
# the anonymous memory (heap, stacks, library data written), then RSS.
# PSS splits a library's pages among the processes mapping them, so a Qt
# program's figure falls while other Qt programs run; the other two do not
# depend on what else runs.
mem() {
  local p pss=0 anon=0 rss=0 a b c
  for p in $(ps -o pid= -s "$pid" 2>/dev/null); do
    read -r a b c <<<"$(awk '/^Pss:/{p=$2} /^Anonymous:/{a=$2} /^Rss:/{r=$2}
                             END{print p+0, a+0, r+0}' "/proc/$p/smaps_rollup" 2>/dev/null)"
    pss=$((pss + ${a:-0})); anon=$((anon + ${b:-0})); rss=$((rss + ${c:-0}))
  done
  echo "$pss $anon $rss"
}
if want memory; then
note "memory"
printf 'e\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85\xcc\x86\xcc\x87' >"$work/marks.txt"
for i in $(seq 1 21); do cat "$work/marks.txt" "$work/marks.txt" >"$work/marks.2" && mv "$work/marks.2" "$work/marks.txt"; done
heavy_mib=$(( $(stat -c %s "$work/marks.txt") >> 20 ))
for t in "${started[@]}"; do
  rm -f "$work/go" "$work/done" "$work/go2" "$work/done2" "$work/size"
  write_rc "$prompt" <<EOF
stty size >$work/size
{ while [ ! -e $work/go ]; do sleep 0.1; done
  for i in 1 2 3 4 5; do cat $work/text.txt; done; echo done >$work/done
  while [ ! -e $work/go2 ]; do sleep 0.1; done
  cat $work/marks.txt; printf '\033[0m\r\n'; echo done >$work/done2; } &
EOF
  launch "$t"
  if wait_file "$work/size" 30; then
    sleep 2
    idle=$(mem) after="- - -" heavy="- - -"
    echo go >"$work/go"
    if wait_file "$work/done" 300; then
      sleep 1
      after=$(mem)
      echo go >"$work/go2"
      if wait_file "$work/done2" 300; then
        sleep 1
        heavy=$(mem)
      fi
    fi
    echo "$idle $after $heavy" >"$res/mem.$t"
  fi
  stop_term
done
fi

# --- keystroke to screen, from outside (every terminal alike) ------------------
flood_rc() {
  write_rc '\[\e[99;1H\]'"$prompt" <<EOF
stty size >$work/size
{ while [ ! -e $work/flood.go ]; do sleep 0.05; done; exec $tool flood 60; } &
EOF
}
# Typed into beside the terminals: "plexa -e" with the peers' shell (the
# terminal window alone), the pane's view alone in a bare Qt window
# ("pane"), an earlier build's ("before"), and the least a Qt program does
# from a key to its echo: a line showing what the same shell writes on a
# pty ("floor"), and keys echoed into the line itself ("floor-qt", no pty).
# The floors take the idle keys only.
key_terms=("${started[@]}" plexa-e)
[ -n "$PLEXA_BEFORE" ] && key_terms+=(plexa-e-before)
key_terms+=(pane)
[ -n "$BEFORE" ] && key_terms+=(before)
key_terms+=(floor floor-qt)
key_launch() {
  case $1 in
    plexa-e | plexa-e-before)
      local bin=$BUILD/plexa
      [ "$1" = plexa-e-before ] && bin=$PLEXA_BEFORE
      cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb "$bin" -e "${shell[@]}") ;;
    floor) cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb "$BUILD/key_floor" "${shell[@]}") ;;
    floor-qt) cmd=(env HOME="$work/peerhome" QT_QPA_PLATFORM=xcb "$BUILD/key_floor") ;;
    *) term_cmd "$1" ;;
  esac
  setsid "${cmd[@]}" >"$work/log.$1" 2>&1 &
  pid=$!
}
# Rounds: every terminal once per round, the order turned by one each round
# (none always follows the same one); the ratios are taken inside a round.
if want keys; then
for round in $(seq 1 "$KEY_ROUNDS"); do
  note "keystrokes, round $round of $KEY_ROUNDS"
  n=${#key_terms[@]}
  for i in $(seq 0 $(( n - 1 ))); do
    t=${key_terms[$(( (i + round - 1) % n ))]}
    rm -f "$work/flood.go" "$work/size"
    flood_rc
    flood=$work/flood.go
    case $t in floor | floor-qt) flood=- ;; esac
    key_launch "$t"
    if [ "$t" = floor-qt ] || wait_file "$work/size" 30; then
      sleep 2
      "$BUILD/x_probe" keys "$KEYS" "$flood" >"$res/keys.$t.$round" 2>>"$work/log.probe"
    fi
    stop_term
  done
done

# --- keystroke to frame, inside the pane (instrumented) ------------------------
rm -f "$work/flood.go"
flood_rc
env HOME="$work/home" SHELL=/bin/bash QT_QPA_PLATFORM=xcb \
  "$BUILD/termpane_latency" "$KEYS" "$work/flood.go" >"$res/inproc" 2>>"$work/log.probe"
fi

# --- tables ----------------------------------------------------------------------
field() { awk -v k="$2" '{print $k}' "$1" 2>/dev/null | median; }
if want throughput; then
echo
echo "== Throughput: cat of a ${mib} MiB file, timed by the shell inside the terminal (seconds, median of $REPEATS; 1 run past 20 s)"
printf '%-12s %-7s %9s %9s %9s %9s\n' terminal size text "ours/it" sgr "ours/it"
ot=$(median <"$res/thr.plexa.text" 2>/dev/null); os=$(median <"$res/thr.plexa.sgr" 2>/dev/null)
for t in raw "${started[@]}"; do
  tt=$(median <"$res/thr.$t.text" 2>/dev/null); ts=$(median <"$res/thr.$t.sgr" 2>/dev/null)
  size=$( [ "$t" = raw ] && echo 24x80 || awk '{print $1 "x" $2}' "$res/size.$t" 2>/dev/null)
  name=$t; [ "$t" = raw ] && name="raw pty"
  printf '%-12s %-7s %9.3f %9s %9.3f %9s\n' "$name" "${size:--}" "${tt:-0}" "$(ratio "$ot" "$tt")" "${ts:-0}" "$(ratio "$os" "$ts")"
done
rt=$(median <"$res/thr.raw.text"); rs=$(median <"$res/thr.raw.sgr")
et=$(awk '$1=="text.txt" && $2=="ttysw_output"{print $3}' "$res/emu")
es=$(awk '$1=="sgr.txt" && $2=="ttysw_output"{print $3}' "$res/emu")
printf '%-12s %-7s %9.3f %9s %9.3f %9s\n' "pane alone" "24x80" "$et" "$(ratio "$et" "$rt")" "$es" "$(ratio "$es" "$rs")"
echo "  (pane alone: TermPane::ttysw_output without pty or window; its ratio is against the raw pty)"
echo "  our share of the raw pty's throughput: text $(ratio "$rt" "$ot"), sgr $(ratio "$rs" "$os") (goal: at least 0.90)"
fastest_peer() {   # FILE-KIND: the best peer's seconds
  for t in "${peers_ok[@]}"; do median <"$res/thr.$t.$1" 2>/dev/null; done | grep -v '^-$' | sort -g | head -1
}
echo "  against the fastest peer: text $(ratio "$ot" "$(fastest_peer text)"), sgr $(ratio "$os" "$(fastest_peer sgr)") (goal: below 1)"
echo "  emulator alone:"; sed 's/^/    /' "$res/emu"
fi

if want workloads; then
for size in $SIZES; do
names=$(cat "$work/wl/$size/names")
[ -n "$bare" ] && names="$names $bare"
echo
echo "== Workloads at $size (${WORKLOAD_KIB} KiB each), timed inside the terminal to its answer after the stream"
echo "   (ms, median of $REPEATS rounds; pane/best: the pane over the round's fastest peer, median and worst round)"
# One awk over every terminal's figures: "ROUND WORKLOAD MICROSECONDS" lines.
for t in "${wl_terms[@]}"; do
  awk -v t="$t" '{print t, $1, $2, $3}' "$res/wl.$size.$t" 2>/dev/null
done | awk -v terms="${wl_terms[*]}" -v peers="${peers_ok[*]}" -v names="$names" -v res="$res" -v size="$size" '
  function med(list,   n, a, i, j, x) {
    n = split(list, a, " "); if (!n) return "-"
    for (i = 2; i <= n; ++i) { x = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
    return a[int((n + 1) / 2)]
  }
  { ms[$1, $3] = ms[$1, $3] " " $4 / 1000; at[$2, $1, $3] = $4 / 1000; rounds[$2] = 1 }
  END {
    nt = split(terms, T, " "); np = split(peers, P, " "); nw = split(names, W, " ")
    printf "%-14s", "workload"; for (i = 1; i <= nt; ++i) printf " %9s", T[i]
    printf " %9s %9s %6s\n", "best peer", "pane/best", "worst"
    printf "%-14s", "size"
    for (i = 1; i <= nt; ++i) {
      s = "-"; f = res "/wlsize." size "." T[i]
      if (T[i] == "raw") s = size; else if ((getline s < f) <= 0) s = "-"
      printf " %9s", s
    }
    printf "\n"
    for (k = 1; k <= nw; ++k) {
      w = W[k]; printf "%-14s", w
      for (i = 1; i <= nt; ++i) { m[i] = med(ms[T[i], w]); printf " %9s", m[i] }
      best = ""; bname = "-"
      for (i = 1; i <= nt; ++i) for (j = 1; j <= np; ++j)
        if (T[i] == P[j] && m[i] != "-" && (best == "" || m[i] + 0 < best + 0)) { best = m[i]; bname = T[i] }
      list = ""; worst = ""
      for (r in rounds) {
        if (!((r, "pane", w) in at)) continue
        b = ""
        for (j = 1; j <= np; ++j) if ((r, P[j], w) in at && (b == "" || at[r, P[j], w] < b)) b = at[r, P[j], w]
        if (b == "" || b <= 0) continue
        q = at[r, "pane", w] / b; list = list " " q
        if (worst == "" || q > worst) worst = q
      }
      q = med(list)
      if (q == "-") printf " %9s %9s %6s\n", bname, "-", "-"
      else { printf " %9s %9.2f %6.2f\n", bname, q, worst; lsum += log(q); nq++; if (worst >= 1) slow++ }
    }
    if (nq) printf "  geometric mean of pane/best over %d workloads: %.2f; workloads with a round at or above 1: %d (goal: none)\n", nq, exp(lsum / nq), slow + 0
  }'
if [ -n "$BEFORE" ]; then
  wl_ms() { awk -v w="$2" '$2==w{print $3/1000}' "$res/wl.$size.$1" 2>/dev/null | median; }
  for w in $names; do ratio "$(wl_ms pane "$w")" "$(wl_ms before "$w")"; echo; done |
    awk '$1!="-"{s+=log($1); n++; printf "%s ", $1} END{if (n) printf "\n  pane/before per workload (above); geometric mean %.2f\n", exp(s/n)}'
fi
echo "  (raw pty: the bytes read and thrown away, no cursor report; pane: the pane's view alone at $size;"
echo "   plexa: the whole program, whose window keeps its pane at the size shown)"
case " $names " in *" glyphs "*)
  echo "  (glyphs: twice the size of the others, on the alternate screen;"
  echo "   glyphs-bare: the same with the fonts under */noto/* hidden from fontconfig)" ;;
esac
echo "  emulator alone on the same streams, at $size:"; sed 's/^/    /' "$res/wlemu.$size"
done
fi

if want startup; then
echo
echo "== Start-up: exec to the first prompt painted; exit after SIGTERM ($STARTS rounds, ${start_secs}s)"
echo "   (ms: medians of the times; ours/it: median of the per-round ratios of plexa to it)"
# The median over the rounds of A's field K divided by B's, each ratio taken
# inside one round.
round_ratio() {   # A B K
  paste -d' ' "$res/start.$1" "$res/start.$2" 2>/dev/null |
    awk -v k="$3" '{a=$k; b=$(k+2)} a!="-" && b!="-" && b>0 {print a/b}' | median |
    awk '{if ($1=="-") print "-"; else printf "%.2f", $1}'
}
printf '%-15s %9s %9s %9s %9s\n' terminal painted "ours/it" exited "ours/it"
shown_starts=("${started[@]}" paneonly ${BEFORE:+pane-before} plexa-e ${PLEXA_BEFORE:+plexa-e-before})
for t in "${shown_starts[@]}"; do
  [ -s "$res/start.$t" ] || continue
  name=$t; [ "$t" = paneonly ] && name="pane in Qt"
  printf '%-15s %9s %9s %9s %9s\n' "$name" "$(field "$res/start.$t" 1)" "$(round_ratio plexa "$t" 1)" \
    "$(field "$res/start.$t" 2)" "$(round_ratio plexa "$t" 2)"
done
echo "  (pane in Qt: the pane's view alone in a bare Qt window, no other window of the program;"
echo "   plexa-e: \"plexa -e\" running the peers' shell, a terminal window alone)"
if [ -s "$res/start.st" ]; then
  echo "  to st, median of the per-round ratios (painted, exited):"
  for t in plexa plexa-e paneonly plexa-before plexa-e-before pane-before; do
    [ -s "$res/start.$t" ] || continue
    goal=""
    case $t in plexa) goal="   goal: painted at most 1.0" ;; plexa-e) goal="   goal: painted at most 0.9" ;; esac
    printf '    %-18s %6s %6s%s\n' "$t/st" "$(round_ratio "$t" st 1)" "$(round_ratio "$t" st 2)" "$goal"
  done
fi
fi

if want memory; then
echo
echo "== Memory: PSS of the terminal's processes (MiB), idle, after $((mib * 5)) MiB of text through a 10,000-line scrollback"
echo "   and after $heavy_mib MiB more of heavy rows (a letter under seven combining marks in every cell)"
mib_of() { awk -v v="$1" 'BEGIN{if (v=="-"||v=="") print "-"; else printf "%.1f", v/1024}'; }
# Columns k, k+3 and k+6 of mem.* (idle, after, heavy) as one table.
mem_table() {
  printf '%-12s %9s %9s %9s %9s %9s %9s\n' terminal idle "ours/it" after "ours/it" heavy "ours/it"
  local o i
  read -r -a o 2>/dev/null <"$res/mem.plexa" || o=()
  for t in "${started[@]}"; do
    read -r -a i 2>/dev/null <"$res/mem.$t" || i=()
    local ii=${i[$1]:--} ia=${i[$1 + 3]:--} ih=${i[$1 + 6]:--}
    local oi=${o[$1]:--} oa=${o[$1 + 3]:--} oh=${o[$1 + 6]:--}
    printf '%-12s %9s %9s %9s %9s %9s %9s\n' "$t" "$(mib_of "$ii")" "$(ratio "$oi" "$ii")" \
      "$(mib_of "$ia")" "$(ratio "$oa" "$ia")" "$(mib_of "$ih")" "$(ratio "$oh" "$ih")"
  done
}
mem_table 0
echo "  goal: idle at most 1.5x xterm's (ours/xterm at most 1.5; st keeps no scrollback)"
read -r -a o 2>/dev/null <"$res/mem.plexa" || o=()
if [ -n "${o[7]:-}" ] && [ "${o[7]}" != - ]; then
  echo "  plexa's own memory after the heavy rows, above idle: $(mib_of $(( o[7] - o[1] ))) MiB, after the text: \
$(mib_of $(( o[4] - o[1] ))) MiB (goal: within the scrollback's budget of 64 MiB)"
fi
echo "  (PSS shares a library's pages among the programs mapping them: ours falls while other Qt"
echo "   programs run, and a peer's while programs on its libraries run; the tables below do not)"
echo
echo "== Memory of its own: anonymous memory of the terminal's processes (MiB: heap, stacks, library data written)"
mem_table 1
echo
echo "== Resident memory: RSS of the terminal's processes (MiB), every page it maps counted whole"
mem_table 2
fi

if want keys; then
echo
echo "== Keystroke to screen, from outside: XTEST key press to the echo's pixels (ms; median of $KEYS keys in each of $KEY_ROUNDS interleaved rounds, then the median over the rounds)"
printf '%-14s %7s %7s %9s %9s %7s %7s %9s\n' terminal idle p90 "plexa/it" "-e/it" flood p90 "plexa/it"
# One line per terminal and round: name round idle p90 seen flood p90 seen.
for t in "${key_terms[@]}"; do
  for round in $(seq 1 "$KEY_ROUNDS"); do
    read -r _ i ip ic <<<"$(grep '^idle' "$res/keys.$t.$round" 2>/dev/null || echo 'idle - - 0/0')"
    read -r _ f fp fc <<<"$(grep '^flood' "$res/keys.$t.$round" 2>/dev/null || echo 'flood - - 0/0')"
    echo "$t $round $i $ip $ic $f $fp $fc"
  done
done >"$res/keys.all"
awk -v order="${key_terms[*]}" '
  function med(list,   n, v, i, j, x) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] + 0 > x + 0; j--) v[j + 1] = v[j]; v[j + 1] = x }
    return n ? v[int((n + 1) / 2)] : "-"
  }
  function add(a, k, x) { if (x != "-" && x != "") a[k] = a[k] " " x }
  function seen(a, k, s,   p) { split(s, p, "/"); a[k, "n"] += p[1]; a[k, "of"] += p[2] }
  function ok(x) { return x != "-" && x != "" && x > 0 }
  { t = $1; r = $2; idle[t, r] = $3; fl[t, r] = $6
    add(I, t, $3); add(IP, t, $4); add(F, t, $6); add(FP, t, $7); seen(S, t, $5); seen(SF, t, $8)
    rounds[r] = 1 }
  END {
    n = split(order, ts, " ")
    for (k = 1; k <= n; k++) {
      t = ts[k]; ri = ""; re = ""; rf = ""
      for (r in rounds) {
        if (ok(idle[t, r]) && ok(idle["plexa", r])) ri = ri " " idle["plexa", r] / idle[t, r]
        if (ok(idle[t, r]) && ok(idle["plexa-e", r])) re = re " " idle["plexa-e", r] / idle[t, r]
        if (ok(fl[t, r]) && ok(fl["plexa", r])) rf = rf " " fl["plexa", r] / fl[t, r]
      }
      printf "%-14s %7s %7s %9s %9s %7s %7s %9s   (%d/%d, %d/%d seen)\n", t, med(I[t]), med(IP[t]),
        ri == "" ? "-" : sprintf("%.2f", med(ri)), re == "" ? "-" : sprintf("%.2f", med(re)),
        med(F[t]), med(FP[t]), rf == "" ? "-" : sprintf("%.2f", med(rf)),
        S[t, "n"], S[t, "of"], SF[t, "n"], SF[t, "of"]
    }
  }' "$res/keys.all"
echo "  (plexa -e: the terminal window alone; pane: the pane's view alone in a bare Qt window${BEFORE:+; before: the same of the earlier build};"
echo "   floor: a Qt line showing what the same shell echoes on a pty; floor-qt: a Qt line echoing keys itself)"
echo "  goal: plexa and plexa -e idle at most 1.25 x xterm's, near the floor; under a flood the fastest"
echo
echo "== Keystroke to frame, inside the pane: key event to the frame showing the echo flushed (ms)"
printf '%-8s %8s %8s %8s %8s\n' phase median p90 max seen
awk '$1=="idle"||$1=="flood"{printf "%-8s %8s %8s %8s %8s\n", $1, $2, $3, $4, $5} $1=="note:"{print "  " $0}' "$res/inproc"
echo "  goal: within one display frame (16.7 ms at 60 Hz)"
if [ -s "$work/log.probe" ]; then echo "  probe notes:"; sort -u "$work/log.probe" | sed 's/^/    /'; fi
fi
exit 0
