#!/usr/bin/env bash
# The installer under Wine (run by CTest inside scripts/windows/test.sh, with its prefix): a passive
# install puts the program, its loader and the Start-menu entry in the user's folders; the installed
# program starts (without a WebView2 Runtime under Wine it ends with its start-up message, written to
# its log), as does a copy without its loader; a package of a later version replaces it (one product, the new version); removal leaves nothing.
# Usage: msi-test.sh <wixl> <package.msi> <tessary.wxs> <folder of the package's files> <version>
set -euo pipefail
wixl=$1 msi=$2 wxs=$3 stage=$4 version=$5
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
user_folder=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
local_app_data=$("$wine" winepath -u "$user_folder" 2>/dev/null)
installed="$local_app_data/Programs/Tessary Desktop"
start_menu=$("$wine" winepath -u "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)"/Microsoft/Windows/Start Menu/Programs"
product_versions() {  # the versions of "Tessary Desktop" the system lists as installed (Wine lists a
  # per-user product under HKLM too)
  for hive in HKCU HKLM; do
    "$wine" reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r' |
      awk '/DisplayName/ && /Tessary Desktop/ {found=1} /DisplayVersion/ && found {print $NF; found=0}' || true
  done
}
fail() { echo "msi-test: $*" >&2; exit 1; }

echo "install $(basename "$msi")"
timeout 300 "$wine" msiexec /i "$(windows_path "$msi")" /passive >/dev/null 2>&1 || fail "msiexec /i failed"
[ -f "$installed/tessary-desktop.exe" ] || fail "no program in $installed"
[ -f "$installed/WebView2Loader.dll" ] || fail "no WebView2Loader.dll beside the program"
[ -f "$start_menu/Tessary Desktop.lnk" ] || fail "no Start-menu entry in $start_menu"

echo "start the installed program"
log="$local_app_data/com.tessary.desktop/startup.log"
rm -f "$log"
"$wine" "$installed/tessary-desktop.exe" >/dev/null 2>&1 &
for _ in $(seq 300); do [ -s "$log" ] && break; sleep 0.1; done
[ -s "$log" ] || fail "the program wrote no start-up message to $log"
grep -q "WebView2" "$log" || fail "the start-up message does not name WebView2: $(cat "$log")"
"$wine" taskkill /f /im tessary-desktop.exe >/dev/null 2>&1 || true
wait || true

echo "start a copy without its loader"
mkdir -p "$work/alone"
cp "$installed/tessary-desktop.exe" "$work/alone/"
rm -f "$log"
"$wine" "$work/alone/tessary-desktop.exe" >/dev/null 2>&1 &
for _ in $(seq 300); do [ -s "$log" ] && break; sleep 0.1; done
grep -q "WebView2Loader.dll" "$log" 2>/dev/null || fail "no start-up message naming the missing loader: $(cat "$log" 2>/dev/null)"
"$wine" taskkill /f /im tessary-desktop.exe >/dev/null 2>&1 || true
wait || true

echo "upgrade to a later version"
IFS=. read -r major minor patch <<<"$version"
later="$major.$minor.$((patch + 1))"
(cd "$stage" && "$wixl" -a x64 -D Version="$later" -D ProgramFile=tessary-desktop.exe \
  -D LoaderFile=WebView2Loader.dll -D IconFile=icon.ico -o "$work/later.msi" "$wxs")
timeout 300 "$wine" msiexec /i "$(windows_path "$work/later.msi")" /passive >/dev/null 2>&1 || fail "msiexec /i (upgrade) failed"
versions=$(product_versions)
[ "$versions" = "$later" ] || fail "after the upgrade the installed versions are: ${versions:-none}"
[ -f "$installed/tessary-desktop.exe" ] || fail "the upgrade removed the program"

echo "remove"
timeout 300 "$wine" msiexec /x "$(windows_path "$work/later.msi")" /passive >/dev/null 2>&1 || fail "msiexec /x failed"
[ ! -e "$installed/tessary-desktop.exe" ] || fail "the program is still installed"
[ ! -e "$start_menu/Tessary Desktop.lnk" ] || fail "the Start-menu entry is still there"
[ -z "$(product_versions)" ] || fail "still listed as installed"
echo "1 passed, 0 failed"
