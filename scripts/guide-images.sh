#!/usr/bin/env bash
# guide-images.sh [BUILD_DIR]: copies the screenshots that docs/USER-GUIDE.md
# shows from the screenshot folder of a test run (BUILD_DIR/screenshots,
# default build/win) into docs/images/, without their metadata.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
shots=${1:-build/win}/screenshots
images=(TavWin-panel panel_osd_brightness_80 panel_display_setting TavBat target)
mkdir -p docs/images
status=0
for name in "${images[@]}"; do
  if [ -f "$shots/$name.png" ]; then
    convert "$shots/$name.png" -strip "docs/images/$name.png"
  else
    echo "guide-images: no $name.png in $shots (run the tests first)" >&2
    status=1
  fi
done
exit $status
