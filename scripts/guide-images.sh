#!/usr/bin/env bash
# guide-images.sh [BUILD_DIR]: copies the screenshots that docs/USER-GUIDE.md
# shows from the screenshot folder of a test run (BUILD_DIR/screenshots,
# default build/win) into docs/images/, compressed, without metadata; the
# full-screen ones cut to what they show or at half size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
shots=${1:-build/win}/screenshots
# name, then what ImageMagick does to it
images=(
  "panel_controls_main"
  "panel_osd_brightness_80"
  "panel_display_setting"
  "panel_on_battery"
  "TavCam_preview -trim +repage"
  "TavTimer"
  "TavTimer-alarm-countdown"
  "TavFn"
  "TavFn-setting"
  "TavBat"
  "calibration_1024x600_target -resize 50%"
)
mkdir -p docs/images
status=0
for entry in "${images[@]}"; do
  read -r name operations <<<"$entry"
  if [ -f "$shots/$name.png" ]; then
    # shellcheck disable=SC2086  # the operations are words
    convert "$shots/$name.png" -strip ${operations:-} -define png:compression-level=9 "docs/images/$name.png"
  else
    echo "guide-images: no $name.png in $shots (run the tests first)" >&2
    status=1
  fi
done
exit $status
