#!/usr/bin/env bash
# Collects every qsTr()/tr()/translate() string of the app into translations/pantrova_ar.ts.
# New strings arrive as "unfinished"; fill in their Arabic in Qt Linguist or by hand.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -locations none -no-obsolete -extensions cpp,h,qml src tools -ts translations/pantrova_ar.ts
