#!/usr/bin/env bash
# Makes the termcap test data from ncurses' terminal descriptions, so that the tests do not
# need ncurses when they run. Run by hand when the data should change, never by CI. Needs
# ncurses-bin (infocmp, tput).
#
#   termcap          the vt52, vt100, xterm and linux entries as `infocmp -C` writes them,
#                    one termcap file as the program reads it from its folder
#   cup.txt          ENTRY ROW COLUMN HEX: the bytes of `tput -T ENTRY cup ROW COLUMN`
#   vt52_stream.bin  a screen drawn with `tput -T vt52` sequences: clear, addressing,
#                    erases, cursor moves, tabs and line feeds that scroll
set -euo pipefail

data=$(cd "$(dirname "$0")" && pwd)

{
  echo "# The vt52, vt100, xterm and linux entries of ncurses, written by make_data.sh"
  echo "# with infocmp -C."
  for entry in vt52 vt100 xterm linux; do
    infocmp -C "$entry"
  done
} >"$data/termcap"

{
  echo "# ENTRY ROW COLUMN HEX: the bytes of tput -T ENTRY cup ROW COLUMN (make_data.sh)."
  for entry in vt52 vt100 xterm linux; do
    for position in "0 0" "5 10" "9 0" "23 79" "12 40"; do
      set -- $position
      printf '%s %s %s %s\n' "$entry" "$1" "$2" "$(tput -T "$entry" cup "$1" "$2" | od -An -tx1 | tr -d ' \n')"
    done
  done
} >"$data/cup.txt"

{
  t() { tput -T vt52 "$@"; }
  t clear
  printf 'VT52 termcap differential'
  t cup 2 4; printf 'Addressed at 2,4'
  t cup 4 0; printf 'Line to erase from column 8'
  t cup 4 8; t el
  t cup 6 0; printf 'Row six\r\nRow seven'
  t cup 10 10; t cuf1; t cuf1; t cuf1; printf 'R'
  t cuu1; printf 'U'; t cud1; t cud1; printf 'D'; t cub1; t cub1; printf 'L'
  t home; printf 'H'
  t cup 12 0; printf 'tab\tstops\there\tand\tmore'
  t cup 14 0; printf 'Erase below from here'
  t cup 14 12; t ed
  t cup 8 0; printf 'Kept above the erase'
  t cup 20 0
  for i in 1 2 3 4 5 6; do printf 'Scrolling line %d\n\r' "$i"; done
  printf 'Last line'
} >"$data/vt52_stream.bin"
