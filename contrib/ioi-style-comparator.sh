#!/bin/sh
# cellcheck for testing systems of the IOI style, which run their checker as
#   checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT
# where the correct output is cellcheck's answer file (the number of cells). A judged verdict
# prints the score on standard output (1.0 for ok, 0.0 for every rejection) and one line on
# standard error, the verdict name and comment in UTF-8, and exits 0. A checker failure prints no
# score, the reason on standard error, and exits 1, which such a system takes for a judge error;
# so does a run stopped by SIGHUP, SIGINT or SIGTERM, which ends the checker with it, and a
# system program it needs that is missing, which it names.
# Further arguments are the system's own and not passed on.
# The checker: the one installed beside this wrapper (share/cellcheck/contrib/ -> bin/), or the one
# of the build folder that holds this copy (contrib/ -> the folder itself), else cellcheck on PATH.
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(CDPATH='' cd -- "$here" 2>/dev/null && pwd) || here=
case $here in
  */share/cellcheck/contrib) checker=${here%/share/cellcheck/contrib}/bin/cellcheck ;;
  */contrib) checker=${here%/contrib}/cellcheck ;;
  *) checker= ;;
esac
[ -f "$checker" ] && [ -x "$checker" ] || checker=cellcheck

judge_error() {
  printf '%s\n' "$1" >&2
  exit 1
}

[ $# -ge 3 ] || judge_error "usage: ${0##*/} INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT"
command -v "$checker" >/dev/null 2>&1 || judge_error "cellcheck: not found"
# The system programs it needs besides the checker: one that is missing is named, never taken for
# a checker that wrote no result file.
for tool in mktemp iconv tr awk rm; do
  command -v "$tool" >/dev/null 2>&1 || judge_error "cellcheck: $tool: not found"
done

# The result file in a folder of this run's own, removed when the run ends, also on a hang-up,
# an interrupt or a termination signal.
folder=$(mktemp -d "${TMPDIR:-/tmp}/cellcheck.XXXXXX" 2>/dev/null) ||
  judge_error "cellcheck: cannot make a private folder in ${TMPDIR:-/tmp}"
trap 'rm -rf -- "$folder"' EXIT

# The checker runs in the background and is waited for: a shell takes a trap only once the
# command in the foreground has ended, but a trapped signal ends a wait at once. The run then ends
# the checker with it, waits for it to go (so the folder is removed after its last write), and
# says why it stopped.
checker_pid=
stop() {
  if [ -n "$checker_pid" ]; then
    kill -TERM "$checker_pid" 2>/dev/null
    wait "$checker_pid" 2>/dev/null
  fi
  judge_error "cellcheck: stopped by SIG$1"
}
trap 'stop HUP' HUP
trap 'stop INT' INT
trap 'stop TERM' TERM

# With a result file named, the checker gives the console nothing but a line end (and, for a
# failure, the tone): none of it belongs in the message.
"$checker" "$1" "$3" "$2" "$folder/result" >/dev/null 2>&1 &
checker_pid=$!
wait "$checker_pid"
status=$?
checker_pid=
case $status in
  0 | 4) ;;
  *) judge_error "cellcheck: ended with exit code $status" ;;
esac

# The result file is code page 866 with CR LF line ends. Its first line gives the verdict number,
# the second the name, the rest the comment; a comment can hold bytes of the contestant's output
# (a malformed token), so control bytes are shown as the terminal shows them (^X, ^? for delete)
# and the message stays one line. NUL becomes byte 255 first, which UTF-8 never holds.
iconv -f CP866 -t UTF-8 "$folder/result" >"$folder/result.utf-8" 2>/dev/null ||
  judge_error "cellcheck: no result file (exit code $status)"
LC_ALL=C tr '\000' '\377' <"$folder/result.utf-8" | LC_ALL=C awk '
  BEGIN {
    for (c = 1; c < 32; c++) caret[sprintf("%c", c)] = "^" sprintf("%c", c + 64)
    caret["\177"] = "^?"
    caret["\377"] = "^@"
  }
  function visible(text,   out, i, ch) {
    out = ""
    for (i = 1; i <= length(text); i++) {
      ch = substr(text, i, 1)
      out = out ((ch in caret) ? caret[ch] : ch)
    }
    return out
  }
  function after(prefix, line) {
    return index(line, prefix) == 1 ? substr(line, length(prefix) + 1) : ""
  }
  NR == 1 { sub(/\r$/, ""); number = after(".Quorvex Result Number = ", $0) }
  NR == 2 { sub(/\r$/, ""); name = after(".Result name (optional) = ", $0) }
  NR == 3 { comment = after(".Check Comments = ", $0) }
  NR > 3 { comment = comment "\n" $0 }
  END {
    sub(/\r$/, "", comment)
    comment = visible(comment)
    print number
    print name (comment == "" ? "" : " " comment)
  }' >"$folder/report"
{ read -r number; IFS= read -r message; } <"$folder/report"

case $status:$number in
  0:0) printf '1.0\n' ;;
  0:1 | 0:2 | 0:3) printf '0.0\n' ;;
  4:4) judge_error "$message" ;;
  *) judge_error "cellcheck: no verdict in its result file (exit code $status)" ;;
esac
printf '%s\n' "$message" >&2
