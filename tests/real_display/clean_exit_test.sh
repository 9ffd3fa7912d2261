#!/bin/sh
# clean_exit_test.sh PROGRAM
# The program started on the X server (run_on_xvfb gives it one, with openbox) in a
# folder with an entries file, then closed from the window manager as a user closes it
# (Alt+F4): it ends with status 0 and prints nothing, under AddressSanitizer too, whose
# leak check the libraries' own leftovers (tests/lsan.supp) do not fail.
program=$1
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
chmod 700 "$run"
printf -- '-10 10 $ $ sin(x) &@ ' >"$run/Graph.dat"
cd "$run" || exit 1
XDG_RUNTIME_DIR=$run XDG_CACHE_HOME=$run/cache "$program" 2>"$run/stderr" &
pid=$!
window=$(timeout 60 xdotool search --sync --pid $pid --name '^QUORVANE$' | head -1)
if [ -z "$window" ]; then
  echo "FAIL: the main window did not appear"
  kill $pid
  exit 1
fi
sleep 1
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
waited=0
while kill -0 $pid 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
if kill -0 $pid 2>/dev/null; then
  echo "FAIL: the program did not end when its window was closed"
  kill $pid
  exit 1
fi
wait $pid
status=$?
failures=0
[ $status -eq 0 ] || { echo "FAIL: the program ended with $status"; failures=1; }
if [ -s "$run/stderr" ]; then
  echo "FAIL: the program printed:"
  cat "$run/stderr"
  failures=1
fi
[ $failures -eq 0 ] && echo "the program ended cleanly"
exit $failures
