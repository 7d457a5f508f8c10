#!/usr/bin/env bash
# The main paths of the program by the keyboard alone, under a window manager on a virtual
# screen (run through xvfb-run -a): xdotool types into whatever window has the focus, so a
# key that lands in the wrong window or field shows in the ledger, the detail file or the
# export at the end.
#   keyboard_run_test.sh VORNBOOK VORNBOOK-CLI
set -euo pipefail
app=$1 cli=$2
work=$(mktemp -d)
dir=$work/program out=$work/out
mkdir -p "$dir" "$out"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "windows:" >&2
  xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
  exit 1
}

# The visible window whose title matches, waited for.
wait_window() {
  for _ in $(seq 1 60); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "no window '$1'"
}
wait_gone() {
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  fail "window '$1' still open"
}
# Keys for the window that has the focus, with the time a user leaves between them.
keys() {
  for k in "$@"; do
    if [[ $k == type:* ]]; then xdotool type --delay 30 "${k#type:}"; else xdotool key --clearmodifiers "$k"; fi
    sleep 0.3
  done
}
# The window that has the focus, waited for: the window manager hands it over in its time.
active_is() {
  local name=""
  for _ in $(seq 1 40); do
    name=$(xdotool getactivewindow getwindowname 2>/dev/null || true)
    [[ $name == "$1" ]] && return 0
    sleep 0.2
  done
  fail "active window is '$name', not '$1'"
}
# Waits for a message box, answers it with the key and waits until it has gone.
answer() {
  local box=""
  for _ in $(seq 1 60); do
    box=$(xdotool search --onlyvisible --name '^Vornbook$' 2>/dev/null | head -n 1 || true)
    [[ -n $box ]] && break
    sleep 0.2
  done
  [[ -n $box ]] || fail "no message box to answer with $1"
  active_is 'Vornbook'
  keys "$1"
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name '^Vornbook$' 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.2
  done
  fail "the message box stays after $1"
}

openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5
"$app" --dir "$dir" >"$work/app.log" 2>&1 & pids+=($!)
wait_window '^Vornbook for Quolan$'
active_is 'Vornbook for Quolan'
sleep 1

# Register two IDs; clearing every field puts the focus back into the ID.
keys type:PCA00001 Tab type:taro alt+f r
keys alt+e a type:PCA00002 Tab type:hanako alt+f r
# Out of the menus with Esc: the focus is where it was (the ID after clearing).
keys alt+e a alt+e Escape alt+s Escape Escape
keys type:PCA00003 Tab type:jiro alt+f r

# The detail window takes the typed text at once; Esc closes it once saved.
keys alt+f e
wait_window '～詳細～'
active_is 'Vornbook ～詳細～'
keys type:hello alt+f s Escape
wait_gone '～詳細～'
active_is 'Vornbook for Quolan'

# The list window: a listing gives the grid the focus, the arrows pick row 2, and the
# delete question and its notice give the focus back to the list window.
keys alt+f l
wait_window 'データリスト'
active_is 'Vornbook ～データリスト～'
keys alt+f d a
answer Return
keys Down alt+e d
answer Return
answer Return
active_is 'Vornbook ～データリスト～'

# The keyword search: text, Enter for OK, Enter for the count's OK.
keys alt+f s
wait_window 'リスト検索'
active_is 'Vornbook ～リスト検索～'
keys type:jiro Return
answer Return
wait_gone 'リスト検索'

# Export by a typed full path and Enter.
keys alt+f t
wait_window 'テキストファイル出力'
active_is 'Vornbook ～テキストファイル出力～'
keys type:"$out/hits.txt" Return
wait_gone 'テキストファイル出力'

# Help, closed by Esc.
keys alt+h h
wait_window 'ヘルプ'
active_is 'Vornbook ヘルプ'
keys Escape
wait_gone 'ヘルプ'

[[ -f $out/hits.txt ]] || fail "no export written"
grep -q 'PCA00003' "$out/hits.txt" || fail "export lacks the hit: $(cat "$out/hits.txt")"
[[ $(grep -c PCA "$out/hits.txt") -eq 1 ]] || fail "export holds more than the hit: $(cat "$out/hits.txt")"
ids=$("$cli" --dir "$dir" export --format csv | cut -d, -f3 | tr '\n' ' ')
[[ $ids == "PCA00001 PCA00003 " ]] || fail "ledger holds '$ids'"
grep -q '^hello' "$dir/vorn/PCA00003.TXT" || fail "detail text: $(cat "$dir/vorn/PCA00003.TXT" 2>&1)"
echo "keyboard run: ok"
