#!/usr/bin/env bash
# Records the emulation corpus: the byte streams that real programs write to a terminal of
# 24 rows and 80 columns, taken from a tmux pane with pipe-pane, and the manifest that
# names each stream's emulation, size and encoding. Run by hand when the corpus changes,
# never by CI. Needs tmux, vim, nano, less, procps (top), coreutils, vttest, dialog and
# ncurses-term (the scoansi terminal description).
#
# Each program runs in a neutral temporary folder with neutral file names, a bare
# environment (no prompt, no history files, no settings of this machine), so that the
# streams hold nothing personal. An interactive recording has checkpoints: the manifest
# lists a stream per checkpoint, made of the file's first bytes up to that point.
#
# Streams that no reference emulator emulates (VT52 mode, SCO ANSI) have reviewed screens
# in expected/NAME.txt; after a new recording, the emulation tests run with
# ONDREL_UPDATE_FIXTURES=1 rewrite them, and each must be checked by hand again.
set -euo pipefail

corpus=$(cd "$(dirname "$0")" && pwd)
socket=ondrel-record-$$
work=$(mktemp -d)
rows=24
cols=80
# The locale of the recorded programs and the encoding the manifest gives their streams.
lang=C.UTF-8
encoding=utf-8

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
  $'Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e, na\xc3\xafve Stra\xc3\x9fe.' >"$files/notes.txt"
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
    env -i HOME="$work/home" PATH=/usr/bin:/bin TERM="$term" LANG="$lang" LESSHISTFILE=- \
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
  printf '%-16s %-16s %-7s %-8s %2d %3d %-5s %s\n' "$stream" "$name.bin" "$term" "$emulation" \
    "$rows" "$cols" "$encoding" "$length" >>"$corpus/manifest.txt"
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

# The VT52 mode of a VT100: vttest's VT52 screens (cursor moves, direct addressing, erase,
# graphics through ESC F and ESC G, identify) and the way back with ESC <.
term=vt100
vttest_run vttest_7 VT100 7

# The ANSI console: ls with colours, tput's clear, cursor addressing, colours, attributes
# and erases, and vim drawing, editing and quitting.
term=ansi
start ansi_ls "$term" ls --color=always
finish ansi_ls
checkpoint ansi_ls ansi_ls ANSI all

start ansi_tput "$term" sh -c '
  tput clear
  tput cup 0 2; printf "Colours and attributes"
  for i in 0 1 2 3 4 5 6 7; do
    tput cup $((i + 2)) 4; tput setaf "$i"; printf "foreground %d" "$i"; tput sgr0
    tput cup $((i + 2)) 30; tput setab "$i"; printf "background %d" "$i"; tput sgr0
  done
  tput cup 11 4; tput bold; printf bold; tput sgr0; printf " "
  tput smul; printf underline; tput sgr0; printf " "
  tput rev; printf reverse; tput sgr0; printf " "
  tput blink; printf blink; tput sgr0
  tput cup 13 4; printf "Erase the end of this line"; tput cup 13 13; tput el
  tput cup 14 4; printf "Erase three characters"; tput cup 14 10; tput ech 3
  tput cup 16 4; printf "First line"; tput cup 17 4; printf "Second line"
  tput cup 18 4; printf "Third line"
  tput cup 17 0; tput il 1; printf "    Inserted line"
  tput cup 16 0; tput dl 1
  tput cup 20 0'
finish ansi_tput
checkpoint ansi_tput ansi_tput ANSI all

start ansi_vim "$term" vim -u NONE -i NONE -N -n notes.txt
checkpoint ansi_vim ansi_vim_open ANSI
keys ansi_vim j d d
keys ansi_vim O "An inserted line." Escape
checkpoint ansi_vim ansi_vim_edited ANSI
keys ansi_vim : q ! Enter
finish ansi_vim
checkpoint ansi_vim ansi_vim_quit ANSI all

# The SCO ANSI console, an 8-bit terminal in the C locale: ls (without colours: ls knows
# none for this TERM, so it aligns with tabs); tput and the SCO sequences that terminfo
# does not name (form feed, SCO colours, SCO graphic characters, SCO cursor save and
# restore, the eager wrap of a full line); dialog drawing its boxes through the upper half
# of the font (SGR 12), moving the selection and quitting (its answer, written to standard
# error, is dropped).
term=scoansi
lang=C
encoding=ansi
start sco_ls "$term" ls --color=always
finish sco_ls
checkpoint sco_ls sco_ls SCOANSI all

start sco_tput "$term" sh -c '
  tput clear
  printf "First line\r\nSecond line\r\nThird line"
  printf "\f is now the top line"
  tput cup 2 2; printf "Colours: "; tput setaf 1; printf "red "; tput setab 4; printf "on blue"
  tput op; printf " \033[=1F\033[=4GSCO colours\033[=7F\033[=0G"; tput sgr0
  tput civis; tput cnorm
  tput cup 4 4; tput smacs; printf "ZDDDDDDDDDDDD?"; tput rmacs
  tput cup 5 4; tput smacs; printf 3; tput rmacs; printf " SCO box    "
  tput smacs; printf 3; tput rmacs
  tput cup 6 4; tput smacs; printf "@DDDDDDDDDDDDY"; tput rmacs
  tput cup 8 4; printf "Graphic characters: \033[219g\033[177g\033[254g"
  tput cup 10 4; printf "Saved here:"; printf "\033[s"; tput cup 11 4; printf "elsewhere"
  printf "\033[u<restored"
  tput cup 12 4; tput sc; tput cup 13 4; printf "and"; tput rc; printf "DECSC restored"
  tput cup 15 0; printf "%s" "0123456789012345678901234567890123456789"
  printf "%s\r\n" "0123456789012345678901234567890123456789"
  printf "After a full line and CR LF"
  tput cup 20 0'
finish sco_tput
checkpoint sco_tput sco_tput SCOANSI all

start sco_dialog "$term" sh -c 'dialog --title Fruit --menu "Choose a fruit" 12 40 4 \
  1 Apple 2 Banana 3 Cherry 4 Damson 2>/dev/null'
checkpoint sco_dialog sco_dialog_open SCOANSI
keys sco_dialog Down
checkpoint sco_dialog sco_dialog_down SCOANSI
keys sco_dialog Enter
finish sco_dialog
checkpoint sco_dialog sco_dialog_quit SCOANSI all
