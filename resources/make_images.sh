#!/usr/bin/env bash
# Draws the console's images with ImageMagick. The PNGs are committed; run this only to redraw them.
set -euo pipefail
cd "$(dirname "$0")"
IM=convert
T='xc:none'

mkdir -p images/shadow images/button images-files

# Shadow band: dark at the body, fading out to the window edge.
S='rgba(0,0,0,0.28)'; Z='rgba(0,0,0,0)'
$IM -size 6x1 gradient:"$Z-$S" -rotate 0 images/shadow/tmp.png
$IM -size 1x6 gradient:"$Z-$S" -rotate -90 images/shadow/shadow-left.png
$IM -size 1x6 gradient:"$Z-$S" -rotate 90 images/shadow/shadow-right.png
$IM -size 1x6 gradient:"$Z-$S" images/shadow/shadow-top.png
$IM -size 1x6 gradient:"$S-$Z" images/shadow/shadow-bottom.png
rm -f images/shadow/tmp.png
$IM -size 12x12 radial-gradient:"$S-$Z" images/shadow/corner.png
$IM images/shadow/corner.png -crop 6x6+0+0 +repage images/shadow/shadow-left-top.png
$IM images/shadow/corner.png -crop 6x6+6+0 +repage images/shadow/shadow-right-top.png
$IM images/shadow/corner.png -crop 6x6+0+6 +repage images/shadow/shadow-left-bottom.png
$IM images/shadow/corner.png -crop 6x6+6+6 +repage images/shadow/shadow-right-bottom.png
rm -f images/shadow/corner.png

# Title-bar buttons, 23x25: normal on the bar colour, hover lighter, pressed darker (close: red).
titlebtn() {  # name draw
    local name=$1 draw=$2
    $IM -size 23x25 xc:none -stroke white -strokewidth 2 -fill none -draw "$draw" images/button/${name}_normal.png
    $IM -size 23x25 xc:'#4F6673' -stroke white -strokewidth 2 -fill none -draw "$draw" images/button/${name}_hover.png
    local p='#263035'; [ "$name" = close_btn ] && p='#C0392B'
    $IM -size 23x25 xc:"$p" -stroke white -strokewidth 2 -fill none -draw "$draw" images/button/${name}_pressed.png
}
titlebtn close_btn "line 7,8 16,17 line 16,8 7,17"
titlebtn mini_btn "line 7,16 16,16"
titlebtn maximize_btn "rectangle 7,8 16,17"
titlebtn show_normal_btn "rectangle 6,10 14,18 polyline 9,10 9,7 17,7 17,15 14,15"

# Scroll-bar arrows, 7x7.
arrow() {  # name points
    $IM -size 7x7 xc:none -fill '#708C9A' -draw "polygon $2" images/button/$1.png
    $IM -size 7x7 xc:none -fill '#3B4B54' -draw "polygon $2" images/button/$1-hover.png
    $IM -size 7x7 xc:none -fill '#263035' -draw "polygon $2" images/button/$1-pressed.png
}
arrow up-arrow "0,5 3,1 6,5"
arrow drop-arrow "0,1 3,5 6,1"
arrow left-arrow "5,0 1,3 5,6"
arrow right-arrow "1,0 5,3 1,6"

# Combo and date drop-down arrows, 9x9.
$IM -size 9x9 xc:none -fill '#5E7582' -draw "polygon 0,2 4,7 8,2" images/drop-down.png
$IM -size 9x9 xc:none -fill '#5D8B9E' -draw "polygon 0,2 4,7 8,2" images/drop-down-hover.png
$IM -size 9x9 xc:none -fill '#3B4B54' -draw "polygon 0,2 4,7 8,2" images/drop-down-pressed.png

# Dialog icons.
info() {  # size file
    local s=$1 r=$(( $1 / 2 - 1 )) c=$(( $1 / 2 ))
    $IM -size ${s}x${s} xc:none -fill '#3A8EDB' -draw "circle $c,$c $c,1" \
        -fill white -draw "rectangle $((c-1)),$((c-1)) $((c)),$((s-5))" \
        -draw "rectangle $((c-1)),$((s/4)) $((c)),$((s/4+1))" "$2"
}
info 18 images/info18x18.png
info 32 images/info32x32.png
$IM -size 20x20 xc:none -stroke white -strokewidth 3 -draw "line 4,16 15,5" -stroke '#F5C242' -draw "line 15,5 17,3" images/edit20x20.png

# Navigation icons (32x32) and page-button icons (24x24): simple pictograms.
icon() {  # file size colour draw
    $IM -size ${2}x${2} xc:none -stroke "$3" -strokewidth 2 -fill none -draw "$4" "$1"
}
W=white
icon images/top_task32px.png 32 $W "rectangle 6,5 26,27 line 10,11 22,11 line 10,16 22,16 line 10,21 18,21"
icon images/top_terminal32px.png 32 $W "rectangle 4,6 28,22 line 16,22 16,27 line 10,27 22,27"
icon images/top_setting32px.png 32 $W "circle 16,16 16,8 circle 16,16 16,13"
icon images/top_log32px.png 32 $W "rectangle 7,4 25,28 line 11,10 21,10 line 11,15 21,15 line 11,20 21,20"
icon images/top_record.png 32 $W "circle 16,16 16,6 circle 16,16 16,12"
icon images/top_terminal48px.png 48 $W "rectangle 6,9 42,33 line 24,33 24,40 line 15,40 33,40"
icon images/top_group48px.png 48 $W "circle 16,20 16,12 circle 32,20 32,12 line 6,40 42,40"
icon images/top_setting48px.png 48 $W "circle 24,24 24,12 circle 24,24 24,19"
C='#D5DEE3'
icon images/task_ss.png 24 $C "rectangle 4,3 20,21 line 8,8 16,8 line 8,12 16,12 line 8,16 13,16"
icon images/task_timer.png 24 $C "circle 12,12 12,3 line 12,12 12,7 line 12,12 16,14"
icon images/task_manual.png 24 $C "polygon 12,3 21,20 3,20 line 12,9 12,14"
icon images/task_sdk.png 24 $C "polyline 8,6 3,12 8,18 polyline 16,6 21,12 16,18"
icon images/player_term.png 24 $C "polygon 4,9 9,9 15,4 15,20 9,15 4,15"
icon images/server_mic.png 24 $C "roundrectangle 8,2 16,14 4,4 line 12,16 12,21 line 7,21 17,21"
icon images/call_mic.png 24 $C "roundrectangle 8,2 16,12 4,4 rectangle 4,15 20,21"
icon images/alarm_info.png 24 $C "circle 12,12 12,3 line 12,7 12,13 line 12,16 12,17"
icon images/plate_svr.png 24 $C "rectangle 3,5 21,19 line 7,10 17,10 line 7,14 17,14"
icon images/term_tts.png 24 $C "roundrectangle 3,4 21,16 3,3 polyline 7,16 7,21 12,16"
icon images/term_falarm.png 24 $C "polygon 12,2 18,12 15,21 9,21 6,12"
icon images/term_d62.png 24 $C "roundrectangle 7,2 17,22 2,2 line 11,19 13,19"
icon images/media_mgr.png 24 $C "rectangle 3,6 21,19 polyline 3,6 3,4 10,4 12,6"
icon images/server_group.png 24 $C "circle 8,9 8,5 circle 16,9 16,5 line 3,19 21,19"
icon images/region_mgr.png 24 $C "polygon 3,5 9,3 15,5 21,3 21,19 15,21 9,19 3,21"
icon images/parameter_setting.png 24 $C "line 4,7 20,7 line 4,12 20,12 line 4,17 20,17 circle 9,7 9,5 circle 15,12 15,10 circle 8,17 8,15"
icon images/userlog.png 24 $C "circle 12,8 12,4 polyline 4,21 6,15 18,15 20,21"
icon images/talklog.png 24 $C "rectangle 5,3 19,21 line 8,8 16,8 line 8,12 16,12"
icon images/termlog.png 24 $C "rectangle 3,4 21,16 line 8,20 16,20 line 12,16 12,20"
icon images/talk_record.png 24 $C "circle 12,12 12,3 circle 12,12 12,9"
$IM -size 20x20 xc:none -stroke '#5E7582' -strokewidth 3 -draw "line 5,10 15,10" images/volume_minus.png
$IM -size 20x20 xc:none -stroke '#5E7582' -strokewidth 3 -draw "line 5,10 15,10 line 10,5 10,15" images/volume_plus.png
$IM -size 1x24 gradient:'#F8FAFB-#DCE3E7' images/table_header.png

# Media browser row icons (24x24): a note on a page for an MP3 file, a yellow folder.
$IM -size 24x24 xc:none -stroke '#5E7582' -strokewidth 1.5 -fill white -draw "polygon 5,2 15,2 19,6 19,22 5,22" \
    -fill '#3A8EDB' -stroke none -draw "circle 10,17 10,15 rectangle 11,9 12,17 rectangle 11,9 15,10" images/file_mp3_24px.png
$IM -size 24x24 xc:none -stroke '#C9A227' -strokewidth 1.5 -fill '#F5C242' -draw "polygon 2,5 9,5 11,7 22,7 22,20 2,20" images/folder_24px.png

# Header pieces of the older dialog frame, loaded from ./images/ beside the program.
$IM -size 100x30 gradient:'#3F515B-#334148' images-files/dialog_header.png
$IM -size 8x30 xc:'#334148' images-files/lTop.png
$IM -size 9x30 xc:'#334148' images-files/rTop.png
cp images/info18x18.png images-files/window_icon_small.png
$IM -size 37x17 xc:none -stroke white -strokewidth 2 -draw "line 14,4 23,13 line 23,4 14,13" images-files/close.png
$IM -size 37x17 xc:'#4F6673' -stroke white -strokewidth 2 -draw "line 14,4 23,13 line 23,4 14,13" images-files/close_hover.png
$IM -size 37x17 xc:'#C0392B' -stroke white -strokewidth 2 -draw "line 14,4 23,13 line 23,4 14,13" images-files/close_pressed.png
