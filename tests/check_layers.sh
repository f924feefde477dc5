#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a room (folder) its room
# may not include, naming the file, the line and the include. Rooms are the
# folders of src/. ui/windows holds the window records (headers that
# include only ui/); windows/ holds the wiring that builds each window and
# binds its controls to their handlers, so it may include the subsystems'
# headers, and nothing below it may include it.
# A room may always include its own headers; <...> includes are not ours.
# A new folder fails until it has its row.
set -u
root=${1:-.}
cd "$root/src" || exit 2

# room            rooms it may include (lowest layers first)
table='
text
files
term
desktop         text files
ui              term files
ui/qt           ui term
ui/windows      ui
core            ui/windows ui term desktop text files
settings        core ui/windows ui term desktop text files
filelist        settings core ui/windows ui term desktop text files
filetree        filelist settings core ui/windows ui term desktop text files
subversion      filetree filelist settings core ui/windows ui term desktop text files
menus           subversion filetree filelist settings core ui/windows ui term desktop text files
command         menus subversion filetree filelist settings core ui/windows ui term desktop text files
tools           command menus subversion filetree filelist settings core ui/windows ui term desktop text files
windows         tools command menus subversion filetree filelist settings core ui/windows ui term desktop text files
app             windows tools command menus subversion filetree filelist settings core ui/windows ui term desktop text files
main            app ui/qt ui desktop
'

declare -A allowed
while read -r room rest; do
  [ -n "$room" ] && allowed[$room]=" $room ${rest} "
done <<<"$table"

room_of() {  # file path under src/ -> its room, in $room
  case $1 in
    main.cpp) room=main ;;
    */*) room=${1%/*} ;;
    *) room="?" ;;
  esac
}

status=0
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS= read -r -d '' file; do
  file=${file#./}
  room_of "$file"
  if [ -z "${allowed[$room]+x}" ]; then
    echo "src/$file: room '$room' is not in the layering table (tests/check_layers.sh)"
    status=1
    continue
  fi
  n=0
  while IFS= read -r text || [ -n "$text" ]; do
    n=$((n + 1))
    [[ $text =~ $include_re ]] || continue
    inc=${BASH_REMATCH[1]}
    case $inc in */*) ;; *) continue ;; esac
    target=${inc%/*}
    if [ -z "${allowed[$target]+x}" ]; then
      echo "src/$file:$n: includes \"$inc\" of unknown room '$target'"
      status=1
    elif [[ "${allowed[$room]}" != *" $target "* ]]; then
      echo "src/$file:$n: includes \"$inc\": $room may not include $target"
      status=1
    fi
  done <"$file"
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ $status -eq 0 ] && echo "Layering holds"
exit $status
