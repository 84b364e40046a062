#!/bin/sh
# cellcheck for testing systems that read exit 0 ok, 4 presentation error, 5 wrong answer,
# 6 check failed and 7 partial. Arguments: INPUT OUTPUT ANSWER, further ones are the system's own
# and not passed on. The report line reaches standard error.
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
[ $# -le 3 ] || set -- "$1" "$2" "$3"
"$checker" "$@"
case $? in 0) exit 0 ;; 1) exit 7 ;; 2) exit 5 ;; 3) exit 4 ;; *) exit 6 ;; esac
