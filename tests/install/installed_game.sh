#!/usr/bin/env bash
# Installs the build under a temporary prefix and plays from there: the installed executable
# finds the game's files beside itself; moved away from them it says in one line where it
# looked; ESCAPADE_HOME points it at them again.
# usage: installed_game.sh CMAKE BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
cmake=$1 build=$2 source=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset ESCAPADE_HOME ESCAPADE_SCENES ESCAPADE_SETTINGS ESCAPADE_ASSETS
fail() { echo "FAILED: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in bin/escapade share/escapade/scenes/TheGame.json share/escapade/scenes/MainMenu.json \
            share/escapade/settings/escapade.json share/escapade/assets/audio/GunShot.wav; do
  [ -f "$prefix/$file" ] || fail "the install holds no $file"
done

installed=$prefix/bin/escapade
"$installed" --version | grep -qx 'escapade [0-9][0-9.]*' || fail "--version is not one line with the version"

# A playtest of a shipped scene and the example arena, run by the installed executable.
cat > "$prefix/shipped.scenario" <<'SCENARIO'
load TheGame
expect scene TheGame
expect exists HUD true
SCENARIO
"$installed" run "$prefix/shipped.scenario" | grep -qx '2 passed, 0 failed' || fail "the installed game does not load its scenes"
"$installed" run "$source/examples/arena/Arena.scenario" >/dev/null || fail "the installed game does not play the arena"

# Moved away from its files.
mkdir -p "$prefix/moved/bin"
cp "$installed" "$prefix/moved/bin/"
set +e
output=$("$prefix/moved/bin/escapade" run "$prefix/shipped.scenario" 2>&1)
status=$?
set -e
[ "$status" -eq 2 ] || fail "a moved executable gave exit status $status, not 2"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "a moved executable said more than one line: $output"
case $output in
  *"\"$prefix/moved/share/escapade\""*ESCAPADE_HOME*) ;;
  *) fail "a moved executable does not name where it looked: $output" ;;
esac
ESCAPADE_HOME=$prefix/share/escapade "$prefix/moved/bin/escapade" run "$prefix/shipped.scenario" >/dev/null ||
  fail "ESCAPADE_HOME does not lead a moved executable to the game's files"
echo "the installed game plays"
