#!/usr/bin/env bash
# Records the emulation corpus: the byte streams that real programs write to a terminal of
# 24 rows and 80 columns, taken from a tmux pane with pipe-pane, and the manifest that
# names each stream's emulation, size and encoding. Run by hand when the corpus changes,
# never by CI. Needs tmux, vim, nano, less, procps (top), coreutils and vttest.
#
# Each program runs in a neutral temporary folder with neutral file names, a bare
# environment (no prompt, no history files, no settings of this machine), so that the
# streams hold nothing personal. An interactive recording has checkpoints: the manifest
# lists a stream per checkpoint, made of the file's first bytes up to that point.
set -euo pipefail

corpus=$(cd "$(dirname "$0")" && pwd)
socket=ondrel-record-$$
work=$(mktemp -d)
rows=24
cols=80

tm() { tmux -L "$socket" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Neutral files to show.
files=$work/files
mkdir -p "$files/docs" "$files/src" "$work/home"
printf '%s\n' "The quick brown fox jumps over the lazy dog." \
  "Pack my box with five dozen liquor jugs." \
  "How vexingly quick daft zebras jump." \
  "Sphinx of black quartz, judge my vow." \
  "Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e, na\xc3\xafve Stra\xc3\x9fe." >"$files/notes.txt"
for i in $(seq 1 60); do printf 'Line %02d of a plain text file for the pager.\n' "$i"; done \
  >"$files/long.txt"
touch "$files/alpha.txt" "$files/beta.txt" "$files/data.csv" "$files/image.png" \
  "$files/archive.tar.gz" "$files/src/main.c"
printf '#!/bin/sh\n' >"$files/run.sh"
chmod 755 "$files/run.sh"
ln -s alpha.txt "$files/link.txt"
ln -s missing.txt "$files/broken.txt"

{
  echo "# The recorded streams: name, file, TERM of the recording, our emulation, rows,"
  echo "# columns, encoding, and the bytes of the file that make the stream (all, or a"
  echo "# count for a checkpoint of an interactive recording). Written by record.sh."
} >"$corpus/manifest.txt"

tm -f /dev/null new-session -d -s keep -x "$cols" -y "$rows" sleep 3600
tm set-option -g status off
tm set-option -g remain-on-exit on

# start NAME TERM COMMAND...: a pane of the corpus size running COMMAND in the files folder
# with TERM, its output piped to NAME.bin from the command's first byte on.
start() {
  local name=$1 term=$2
  shift 2
  rm -f "$corpus/$name.bin"
  tm new-session -d -s "$name" -x "$cols" -y "$rows" -c "$files" \
    env -i HOME="$work/home" PATH=/usr/bin:/bin TERM="$term" LANG=C.UTF-8 LESSHISTFILE=- \
    sh -c 'socket=$1 name=$2; shift 2; tmux -L "$socket" wait-for "go-$name"; "$@";
           tmux -L "$socket" wait-for -S "end-$name"; exec sleep 600' \
    sh "$socket" "$name" "$@"
  tm pipe-pane -O -t "$name" "cat >'$corpus/$name.bin'"
  sleep 0.2
  tm wait-for -S "go-$name"
}

# settle NAME: waits until the stream has not grown for half a second.
settle() {
  local file=$corpus/$1.bin last=-1 size
  for _ in $(seq 1 40); do
    sleep 0.5
    size=$(stat -c %s "$file")
    [[ $size == "$last" ]] && return
    last=$size
  done
}

# checkpoint NAME STREAM EMULATION [all]: a manifest line for the stream so far.
checkpoint() {
  local name=$1 stream=$2 emulation=$3 length
  settle "$name"
  length=$(stat -c %s "$corpus/$name.bin")
  [[ ${4:-} == all ]] && length=all
  printf '%-16s %-16s %-7s %-8s %2d %3d utf-8 %s\n' "$stream" "$name.bin" "$term" "$emulation" \
    "$rows" "$cols" "$length" >>"$corpus/manifest.txt"
}

# finish NAME: waits for the program to end and closes the recording.
finish() {
  timeout 20 tmux -L "$socket" wait-for "end-$1"
  settle "$1"
  tm pipe-pane -t "$1"
  tm kill-session -t "$1"
}

keys() {
  tm send-keys -t "$@"
  sleep 0.3
}

# ls with colours.
term=xterm
start ls_color "$term" ls --color=always
finish ls_color
checkpoint ls_color ls_color Xterm all

# Plain UTF-8 text.
start cat_utf8 "$term" cat notes.txt
finish cat_utf8
checkpoint cat_utf8 cat_utf8 Xterm all

# vim: open a file, edit it, write it and quit.
start vim_edit "$term" vim -u NONE -i NONE -N -n notes.txt
checkpoint vim_edit vim_open Xterm
keys vim_edit j j d d
keys vim_edit O "An inserted line." Escape
keys vim_edit G o "The end." Escape
checkpoint vim_edit vim_edited Xterm
keys vim_edit : w q Enter
finish vim_edit
checkpoint vim_edit vim_quit Xterm all

# nano under a VT220: open, edit, write and quit.
term=vt220
start nano_edit "$term" nano --ignorercfile notes.txt
checkpoint nano_edit nano_open VT220
keys nano_edit Down Down End " And more."
keys nano_edit Enter "A new line of text."
checkpoint nano_edit nano_edited VT220
keys nano_edit C-x
keys nano_edit y
keys nano_edit Enter
finish nano_edit
checkpoint nano_edit nano_quit VT220 all

# less under a VT102: a page, the next page, quit.
term=vt102
start less_pager "$term" less long.txt
checkpoint less_pager less_open VT102
keys less_pager Space
checkpoint less_pager less_next VT102
keys less_pager q
finish less_pager
checkpoint less_pager less_quit VT102 all

# top under the Linux console: one refresh of one neutral process.
term=linux
start top_once "$term" sh -c 'sleep 600 & top -n 1 -p $!; kill $!'
finish top_once
checkpoint top_once top_once Linux all

# vttest menus: each screen of a test is a checkpoint; the recording ends back at the
# main menu. vttest_run NAME EMULATION MENU-KEYS... (one argument per Enter).
vttest_run() {
  local name=$1 emulation=$2 screen=0
  shift 2
  start "$name" "$term" vttest
  settle "$name"
  for choice in "$@"; do
    keys "$name" "$choice" Enter
  done
  while ! tm capture-pane -p -t "$name" | grep -q 'Enter choice number (0 - 12)'; do
    screen=$((screen + 1))
    checkpoint "$name" "${name}_$screen" "$emulation"
    keys "$name" Enter
    ((screen < 30))
  done
  keys "$name" 0 Enter
  finish "$name"
}

term=vt100
vttest_run vttest_1 VT100 1
vttest_run vttest_2 VT100 2
vttest_run vttest_3 VT100 3
term=vt102
vttest_run vttest_8 VT102 8

# The VT220 screen-display tests: erase character and protected areas.
term=vt220
start vttest_11 "$term" vttest
settle vttest_11
for choice in 11 1 2 3; do keys vttest_11 "$choice" Enter; done
checkpoint vttest_11 vttest_11_ech VT220
keys vttest_11 Enter
keys vttest_11 4 Enter
checkpoint vttest_11 vttest_11_decsca VT220
keys vttest_11 Enter
for choice in 0 0 0 0; do keys vttest_11 "$choice" Enter; done
finish vttest_11
