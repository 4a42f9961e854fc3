#!/usr/bin/env bash
# The installer under Wine (run by CTest inside scripts/windows/test.sh, with its prefix and display): a
# passive install puts the program, stripped, its loader and the Start-menu entry in the user's folders and
# starts nothing; the installed program starts (without a WebView2 Runtime under Wine it shows its start-up
# message, writes it to its log, and once the message is answered ends with status 101), as does a copy
# without its loader; a package of a later version replaces it (one product, the new version), and starts the
# program again only when asked to (AUTOLAUNCHAPP, as the updater asks); removal starts nothing and leaves
# nothing.
# Usage: msi-test.sh <wixl> <package.msi> <tessary.wxs> <folder of the package's files> <version>
set -euo pipefail
wixl=$1 msi=$2 wxs=$3 stage=$4 version=$5
here=$(cd "$(dirname "$0")/../.." && pwd)
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
user_folder=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
local_app_data=$("$wine" winepath -u "$user_folder" 2>/dev/null)
installed="$local_app_data/Programs/Tessary Desktop"
start_menu=$("$wine" winepath -u "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)"/Microsoft/Windows/Start Menu/Programs"
log="$local_app_data/com.tessary.desktop/startup.log"
product_versions() {  # the versions of "Tessary Desktop" the system lists as installed (Wine lists a
  # per-user product under HKLM too)
  for hive in HKCU HKLM; do
    "$wine" reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r' |
      awk '/DisplayName/ && /Tessary Desktop/ {found=1} /DisplayVersion/ && found {print $NF; found=0}' || true
  done
}
fail() { echo "msi-test: $*" >&2; exit 1; }
# Whether the program runs in this prefix (the prefix's own process list: Wine's tasklist lists nothing).
program_runs() { "$wine" winedbg --command "info proc" 2>/dev/null | tr -d '\r' | grep -q "'tessary-desktop.exe'"; }
# The visible window a process shows on this namespace's display, once it is shown.
window_of() { timeout 120 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
# Answers the start-up message as a user does: the Enter key on its button.
answer_message() {
  local window
  window=$(window_of "$1")
  [ -n "$window" ] || fail "no start-up message on the screen"
  xdotool windowfocus --sync "$window" key Return
}
msiexec() {  # msiexec <what for> <arguments...>
  local what=$1; shift
  timeout 300 "$wine" msiexec "$@" >/dev/null 2>&1 || fail "msiexec ($what) failed"
}
# A package of another version, from the same files.
package_of() {  # package_of VERSION -> its path
  (cd "$stage" && "$wixl" -a x64 -D Version="$1" -D ProgramFile=tessary-desktop.exe \
    -D LoaderFile=WebView2Loader.dll -D IconFile=icon.ico -o "$work/$1.msi" "$wxs")
  echo "$work/$1.msi"
}
# Starts a program, answers its start-up message and checks how it ended.
start_and_answer() {  # start_and_answer PROGRAM TEXT-THE-LOG-NAMES
  rm -f "$log"
  "$wine" "$1" >/dev/null 2>&1 &
  local pid=$! status=0
  answer_message "$pid"
  wait "$pid" || status=$?
  [ "$status" -eq 101 ] || fail "$1 ended with status $status, not 101"
  grep -q "$2" "$log" 2>/dev/null || fail "the start-up message does not name $2: $(cat "$log" 2>/dev/null)"
}

echo "install $(basename "$msi")"
msiexec install /i "$(windows_path "$msi")" /passive
[ -f "$installed/tessary-desktop.exe" ] || fail "no program in $installed"
[ -f "$installed/WebView2Loader.dll" ] || fail "no WebView2Loader.dll beside the program"
[ -f "$start_menu/Tessary Desktop.lnk" ] || fail "no Start-menu entry in $start_menu"
! program_runs || fail "an install the updater did not ask for started the program"

echo "the installed program carries no debug information and no build path"
! x86_64-w64-mingw32-objdump -h "$installed/tessary-desktop.exe" | grep -q ' \.debug_' ||
  fail "the installed program has debug sections"
! grep -q -F "$here" "$installed/tessary-desktop.exe" || fail "the installed program names $here"

echo "start the installed program"
start_and_answer "$installed/tessary-desktop.exe" "WebView2"

echo "start a copy without its loader"
mkdir -p "$work/alone"
cp "$installed/tessary-desktop.exe" "$work/alone/"
start_and_answer "$work/alone/tessary-desktop.exe" "WebView2Loader.dll"

IFS=. read -r major minor patch <<<"$version"
echo "upgrade to a later version, not asked to start the program"
later=$(package_of "$major.$minor.$((patch + 1))")
msiexec upgrade /i "$(windows_path "$later")" /passive
versions=$(product_versions)
[ "$versions" = "$major.$minor.$((patch + 1))" ] || fail "after the upgrade the installed versions are: ${versions:-none}"
[ -f "$installed/tessary-desktop.exe" ] || fail "the upgrade removed the program"
! program_runs || fail "an upgrade without AUTOLAUNCHAPP started the program"

echo "upgrade as the updater does: the installer starts the program again"
latest=$(package_of "$major.$minor.$((patch + 2))")
rm -f "$log"
msiexec "upgrade with AUTOLAUNCHAPP" /i "$(windows_path "$latest")" /passive /promptrestart AUTOLAUNCHAPP=True
versions=$(product_versions)
[ "$versions" = "$major.$minor.$((patch + 2))" ] || fail "after the upgrade the installed versions are: ${versions:-none}"
program_runs || fail "the installer did not start the program after the update"
# The window on this display is the started program's (Wine names its class after the program file); its
# process is the installed file.
window=$(timeout 120 xdotool search --sync --onlyvisible --classname '^tessary-desktop\.exe$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the started program shows nothing"
pid=$(xdotool getwindowpid "$window")
command_line=$(tr '\0' ' ' <"/proc/$pid/cmdline")
[[ "$command_line" == *'\Programs\Tessary Desktop\tessary-desktop.exe'* ]] ||
  fail "the program started is not the installed one: $command_line"
grep -q "WebView2" "$log" || fail "the started program wrote no start-up message: $(cat "$log" 2>/dev/null)"
xdotool windowfocus --sync "$window" key Return
timeout 120 tail --pid="$pid" -f /dev/null || fail "the started program did not end once its message was answered"
! program_runs || fail "the program still runs"

echo "remove"
msiexec remove /x "$(windows_path "$latest")" /passive AUTOLAUNCHAPP=True
[ ! -e "$installed/tessary-desktop.exe" ] || fail "the program is still installed"
[ ! -e "$start_menu/Tessary Desktop.lnk" ] || fail "the Start-menu entry is still there"
[ -z "$(product_versions)" ] || fail "still listed as installed"
! program_runs || fail "removal started the program"
echo "1 passed, 0 failed"
