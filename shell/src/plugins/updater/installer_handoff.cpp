/*
 * Decides how a downloaded update is launched, and writes it to disk to be launched.
 * installer_kind picks the kind from the ending of the package URL's path. installer_start builds
 * the file and parameter text for the system's open action. hand_over_to_installer creates the
 * folder, removes any earlier file and writes the package. It then calls the injected open
 * function and removes the file again if opening fails.
 */
#include "installer_handoff.h"

#include <filesystem>

#include "base/ascii.h"
#include "platform/files.h"

namespace tessary::updater {
namespace {

// Converting through char8_t makes the filesystem read the bytes as UTF-8, whatever the narrow
// code page is.
std::filesystem::path as_path(const std::string& utf8) { return {std::u8string(utf8.begin(), utf8.end())}; }

std::string as_utf8(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace

InstallerKind installer_kind(std::string_view package_url) {
  auto path = package_url.substr(0, package_url.find_first_of("?#"));
  constexpr std::string_view kPackage = ".msi";
  const bool package = path.size() >= kPackage.size() &&
                       equals_ignoring_ascii_case(path.substr(path.size() - kPackage.size()), kPackage);
  return package ? InstallerKind::windows_installer_package : InstallerKind::executable;
}

InstallerStart installer_start(InstallerKind kind, const std::string& package_path) {
  // A setup program is run directly, with "/P" as its only parameter.
  if (kind == InstallerKind::executable) return {package_path, "/P"};
  // A Windows path holds no quotation mark, and a file's path never ends in a backslash: plain quoting holds.
  return {"msiexec.exe", "/i \"" + package_path + "\" /passive /promptrestart AUTOLAUNCHAPP=True"};
}

Status hand_over_to_installer(std::span<const std::uint8_t> package, InstallerKind kind, const std::string& folder,
                              const SystemOpen& open) {
  if (auto made = platform::create_folders(folder); !made) return made;
  // Each kind always uses the same file name, so a new hand-off lands on the previous one's file.
  const std::string name = kind == InstallerKind::executable ? "tessary-desktop-setup.exe" : "tessary-desktop.msi";
  const std::string path = as_utf8(as_path(folder) / name);
  // An earlier hand-off's file may still be there if its installer never removed it.
  std::error_code ignored;
  // Errors here are ignored; a problem that matters shows up when the file is written.
  std::filesystem::remove(as_path(path), ignored);
  if (auto written = platform::write_new_file(path, package); !written) {
    return fail("the installer could not be written to " + path + ": " + written.error());
  }
  // The open function's result alone decides success; the installer's own outcome is not awaited
  // here.
  if (auto opened = open(installer_start(kind, path)); !opened) {
    std::filesystem::remove(as_path(path), ignored);
    return fail("the installer could not be started: " + opened.error());
  }
  return {};
}

}  // namespace tessary::updater
