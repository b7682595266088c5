#!/usr/bin/env bash
# `--data` naming a file, or a folder that cannot be made or written, is refused with exit
# status 1 and one line before anything runs; a missing folder is made.
# usage: data_folder.sh ESCAPADE
set -euo pipefail
escapade=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
printf 'load MainMenu\nexpect scene MainMenu\n' > "$work/menu.scenario"
touch "$work/a-file"
mkdir "$work/read-only"
chmod a-w "$work/read-only"

# case | --data | the line's end
cases=(
  "a file|$work/a-file|is not a folder"
  "a folder inside a file|$work/a-file/data|cannot be made: Not a directory"
  "a folder that cannot be made|/proc/escapade-data|cannot be made: "
)
# Whoever may write anywhere cannot be refused a folder by its permission bits.
[ "$(id -u)" -ne 0 ] && cases+=("a read-only folder|$work/read-only|cannot be written: Permission denied")

for entry in "${cases[@]}"; do
  IFS='|' read -r name folder expected <<< "$entry"
  for command in "run $work/menu.scenario" "demo"; do
    set +e
    output=$("$escapade" --data "$folder" $command 2>&1)
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "$name, $command: exit status $status, not 1: $output"
    [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$name, $command: more than one line: $output"
    case $output in
      "escapade: --data \"$folder\" "*"$expected"*) ;;
      *) fail "$name, $command: $output" ;;
    esac
  done
done

"$escapade" --data "$work/new/data" run "$work/menu.scenario" | grep -qx '1 passed, 0 failed' || fail "a missing folder is not made"
[ -d "$work/new/data" ] || fail "the missing folder was not made"
echo "${#cases[@]} refusals"
