#!/usr/bin/env bash
# Makes the demo player's icons from ffmpeg's expression filter: the pause indicator, two white bars
# on a translucent dark disc, 100 x 100 with a soft edge.
#
#   Tools/make-demo-icons.sh [OUTDIR]    (default: Examples/TutoriaDemo/Content/Tutoria/UI)
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OutDir=${1:-$Root/Examples/TutoriaDemo/Content/Tutoria/UI}
mkdir -p "$OutDir"
command -v ffmpeg >/dev/null || { echo "$0: ffmpeg is not installed" >&2; exit 1; }

# 1 on the bars, 0 elsewhere; the disc's cover fades over its last pixel.
Bars='(between(X,32,43)+between(X,57,68))*between(Y,28,71)'
Disc='clip(48.5-hypot(X+0.5-50,Y+0.5-50),0,1)'
ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i "color=c=black:s=100x100:d=1,format=rgba" \
	-frames:v 1 -vf "geq=r='255*$Bars':g='255*$Bars':b='255*$Bars':a='255*max($Bars,0.6*$Disc)'" \
	-map_metadata -1 -fflags +bitexact -flags +bitexact "$OutDir/PausedIcon.png"
