#!/usr/bin/env bash
# Draws the images of the log pages and the CSV export dialog with ImageMagick (listed in
# logpages.qrc). The PNGs are committed; run this only to redraw them.
set -euo pipefail
cd "$(dirname "$0")"
IM=convert
mkdir -p images-log

D='#3B4B54'
# Refresh: an open circle with an arrow head.
$IM -size 16x16 xc:none -stroke "$D" -strokewidth 2 -fill none -draw "arc 2,2 13,13 20,320" \
    -stroke none -fill "$D" -draw "polygon 10,1 15,4 10,7" images-log/refresh_btn_16px.png
# Download: an arrow into a tray.
$IM -size 16x16 xc:none -stroke "$D" -strokewidth 2 -fill none -draw "line 8,1 8,9 polyline 2,10 2,14 14,14 14,10" \
    -stroke none -fill "$D" -draw "polygon 4,7 12,7 8,12" images-log/dwonload_btn_16px.png
# Open folder for the dialog's title bar (white on the dark bar).
$IM -size 16x16 xc:none -stroke white -strokewidth 1 -fill none \
    -draw "polyline 1,13 1,3 6,3 7,5 13,5 13,7" -draw "polygon 1,13 4,7 15,7 12,13" images-log/folder-open.png
# Desktop: a screen on a foot.
$IM -size 16x16 xc:none -stroke "$D" -strokewidth 1 -fill '#D5DEE3' -draw "rectangle 1,2 14,11" \
    -fill none -draw "line 8,11 8,14 line 4,14 12,14" images-log/desktop.png
