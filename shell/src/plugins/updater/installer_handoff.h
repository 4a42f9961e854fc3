#pragma once
// Handing a verified update to its installer on Windows: the package is written to a file of its own and
// opened by the system, the installer in its passive mode (progress shown, nothing asked); the installer
// starts the program again when it is done.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary::updater {

enum class InstallerKind { executable, windows_installer_package };

// ".msi" at the end of the package address's path names a Windows Installer package; anything else is a
// setup program.
InstallerKind installer_kind(std::string_view package_url);

// What the system's "open" action is given: the file and its parameters as one command-line text.
struct InstallerStart {
  std::string file;
  std::string parameters;
};
InstallerStart installer_start(InstallerKind kind, const std::string& package_path);

using SystemOpen = std::function<Status(const InstallerStart&)>;

// Writes `package` as a new file in `folder` (named for its kind) and opens it; the caller exits once this
// succeeds. A failure leaves no file behind.
Status hand_over_to_installer(std::span<const std::uint8_t> package, InstallerKind kind, const std::string& folder,
                              const SystemOpen& open);

}  // namespace tessary::updater
