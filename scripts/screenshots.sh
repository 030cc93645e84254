#!/usr/bin/env bash
# Takes a picture of every level (0-29, the game scene in 3D), of every screen (menu, shop, a
# chest's pop-up, skins, pause menu, the editor and its list of levels) and of the openings of the
# game and the menu, frame by frame, through the window's --script under SDL's offscreen driver,
# with a fixed frame time and a fresh data folder, so two builds can be compared pixel for pixel
# (scripts/pixel-diff.py).
# Usage: scripts/screenshots.sh [BINARY] [OUT_DIR] [WxH]   (default build/dimroll shots 540x1170)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(realpath "${1:-build/dimroll}")
OUT=${2:-shots}
SCREEN=${3:-540x1170}
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# shoot NAME 'COMMANDS' [OPTIONS...]: runs the commands (one per line) from a fresh data folder.
shoot() {
  local name=$1 commands=$2
  shift 2
  rm -rf "$WORK/data" && mkdir -p "$WORK/data"
  if [ -n "${SEED:-}" ]; then cp "$SEED" "$WORK/data/levels.txt"; fi
  printf '%s\nscreenshot %s\nquit\n' "$commands" "$OUT/$name.png" >"$WORK/script"
  if ! "$BIN" --script "$WORK/script" --data "$WORK/data" --seed 1 --screen "$SCREEN" "$@" \
      >"$WORK/answers" 2>"$WORK/log"; then
    echo "screenshots: $name failed" >&2
    cat "$WORK/answers" "$WORK/log" >&2
    return 1
  fi
  if grep -q '"error"' "$WORK/answers"; then
    echo "screenshots: $name: a command was refused" >&2
    cat "$WORK/answers" >&2
    return 1
  fi
}

for level in $(seq 0 29); do
  shoot "level$(printf %02d "$level")" 'wait 3' --scene SampleScene --level "$level"
done
shoot menu 'wait 2'
shoot shop 'wait 2' --scene Shop
shoot shop-popup $'wait 2\nclick OpenPopUp0\nwait 1' --scene Shop
shoot skins 'wait 2' --scene Skins
shoot pause $'wait 3\nclick pauseButton\nwait 1' --scene SampleScene --level 1
# The editor on a level of the player's own (level 13, kept on the device under a name), its list,
# its link shown for sending, and the level tried in the game.
LEVELS=$WORK/levels.txt
{
  printf 'dimroll-levels 1\nlevel 2 Spin the bridge\nRotators 1\n'
  grep -v '^#' "$ROOT/scenes/levels/13.level"
  printf 'end\nlevel 1 First steps\n'
  grep -v '^#' "$ROOT/scenes/levels/00.level"
  printf 'end\n'
} >"$LEVELS"
SEED=$LEVELS shoot editor $'wait 1.5\nclick ChooseTool3\nwait 0.3' --scene Editor
SEED=$LEVELS shoot editor-levels $'wait 1.5\nclick OpenLevels\nwait 0.5' --scene Editor
SEED=$LEVELS shoot editor-share $'wait 1.5\nclick ShareLevel\nwait 0.5' --scene Editor
SEED=$LEVELS shoot editor-tried $'wait 1.5\nclick Play\nwait 3' --scene Editor
shoot editor-new 'wait 1.5' --scene Editor
# The openings, frame by frame: the covers that hide the scene as a screen comes up and fade away.
for frames in 1 2 8 30; do
  shoot "game-open-$frames" "step $frames" --scene SampleScene --level 1
  shoot "menu-open-$frames" "step $frames"
done
shoot menu-play $'wait 2\nclick playBtn\nwait 0.6'
shoot menu-to-game $'wait 2\nclick playBtn\nwait 1.1'
echo "screenshots: $(ls "$OUT" | wc -l) pictures in $OUT"
