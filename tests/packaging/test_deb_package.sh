#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a scratch root and runs
# what it installed from there, so a file missing from the package fails here. Then the
# desktop entry, the AppStream data and the package itself go through Debian's own checkers.
#
#   test_deb_package.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir=$1
app_id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$scratch/out" --config "$build_dir/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'ai-pantrova_*_amd64.deb' | head -n 1)
[ -n "$deb" ] || { ls -l "$scratch/out"; fail "no ai-pantrova_*_amd64.deb built"; }
echo "built $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$scratch/contents"
for wanted in \
  /usr/bin/ai-pantrova \
  /usr/bin/pantrova-cli \
  "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" \
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "/usr/share/icons/hicolor/16x16/apps/$app_id.png" \
  "/usr/share/icons/hicolor/32x32/apps/$app_id.png" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "/usr/share/icons/hicolor/64x64/apps/$app_id.png" \
  "/usr/share/icons/hicolor/128x128/apps/$app_id.png" \
  "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  /usr/share/man/man1/ai-pantrova.1.gz \
  /usr/share/man/man1/pantrova-cli.1.gz \
  /usr/share/doc/ai-pantrova/copyright; do
  grep -qxF "$wanted" "$scratch/contents" || fail "the package lacks $wanted"
done
grep -q '^/usr/lib/.*ai-pantrova/modules/libpantrova_pdf_unicode_map_module\.so$' "$scratch/contents" ||
  fail "the package lacks the report's character-map module"

# Dependencies: the libraries found by dpkg-shlibdeps and the QML modules loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6quick6 libqt6network6 libqcoro6core0 libgumbo1 libpcre2-16-0 libqpdf29 qml6-module-qtquick-controls qt6-qpa-plugins; do
  grep -q "$wanted" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done

# Run the unpacked programs. Nothing points them at the build tree: our libraries and QML
# modules are linked into the executables, Qt's own come from the system as on a real install.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/pantrova-cli" --version)
[ "$version" = "pantrova-cli $(dpkg-deb -f "$deb" Version)" ] || fail "pantrova-cli --version said '$version'"
"$root/usr/bin/pantrova-cli" --help | grep -q '^usage: pantrova-cli' || fail "pantrova-cli --help"
app_version=$("$root/usr/bin/ai-pantrova" --version)
[ "$app_version" = "ai-pantrova $(dpkg-deb -f "$deb" Version)" ] || fail "ai-pantrova --version said '$app_version'"
PANTROVA_DATA_DIR="$scratch/data" "$root/usr/bin/ai-pantrova" --self-test >"$scratch/self-test.log" 2>&1 ||
  { cat "$scratch/self-test.log"; fail "the unpacked app's --self-test"; }
tail -n 1 "$scratch/self-test.log"
# An Arabic report finds its character-map module where the package put it: its text reads
# back as the letters written.
cp "$root/usr/share/icons/hicolor/64x64/apps/$app_id.png" "$scratch/photo.png"
printf '{"id": "1", "dateTime": "2026-01-02T03:04:05.000000", "imagePath": "%s", "resultOverview": "سلطة خضراء", "questionsResults": [null, null, null, null]}' \
  "$scratch/photo.png" >"$scratch/scan.json"
PANTROVA_DATA_DIR="$scratch/data" PANTROVA_CONFIG_FILE="$scratch/settings.ini" \
  "$root/usr/bin/pantrova-cli" report --scan-json "$scratch/scan.json" --out "$scratch/report.pdf" --lang ar ||
  fail "the unpacked pantrova-cli report"
pdftotext "$scratch/report.pdf" - | grep -q "سلطة" || fail "the packaged report's Arabic text does not read back"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"

# Errors fail the test; warnings are printed for a person to judge.
lintian --fail-on error "$deb" ||
  fail "lintian found errors"
echo "package checks passed"
