// Which installer an update is, and how the system is asked to start it.
#include "installer_handoff.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace tessary::updater {
namespace {

// The cases expect the kind to come from the address's path alone, without regard to letter case.
// A query or fragment naming the other extension changes nothing, and a last segment of just
// "msi", with no dot, counts as an executable.
TEST(InstallerHandoff, TheKindComesFromThePackagesAddress) {
  struct Case {
    const char* url;
    InstallerKind kind;
  };
  for (const auto& c : {
           Case{"https://updates.example/v2/tessary-desktop_0.2.0_x64-setup.exe", InstallerKind::executable},
           Case{"https://updates.example/v2/tessary-desktop_0.2.0_x64_en-US.msi",
                InstallerKind::windows_installer_package},
           Case{"https://updates.example/v2/PACKAGE.MSI?sig=abc.exe", InstallerKind::windows_installer_package},
           Case{"https://updates.example/v2/setup.exe?name=x.msi", InstallerKind::executable},
           Case{"https://updates.example/v2/setup.exe#x.msi", InstallerKind::executable},
           Case{"https://updates.example/msi", InstallerKind::executable},
       }) {
    // Streaming the address names the failing case in the report.
    EXPECT_EQ(installer_kind(c.url), c.kind) << c.url;
  }
}

// The executable is started as it is, with "/P". The package goes through msiexec.exe with its
// path in quotes, so the space in "u 2" stays inside one argument.
TEST(InstallerHandoff, EachKindStartsInItsPassiveMode) {
  const auto setup = installer_start(InstallerKind::executable, R"(C:\Temp\u\tessary-desktop-setup.exe)");
  EXPECT_EQ(setup.file, R"(C:\Temp\u\tessary-desktop-setup.exe)");
  EXPECT_EQ(setup.parameters, "/P");
  const auto package = installer_start(InstallerKind::windows_installer_package, R"(C:\Temp\u 2\tessary-desktop.msi)");
  EXPECT_EQ(package.file, "msiexec.exe");
  EXPECT_EQ(package.parameters, R"(/i "C:\Temp\u 2\tessary-desktop.msi" /passive /promptrestart AUTOLAUNCHAPP=True)");
}

// The lambda stands in for asking the system to start the installer. It keeps the InstallerStart
// it gets, so the test can read back the file that hand_over_to_installer wrote.
TEST(InstallerHandoff, ThePackageIsWrittenWholeAndAFailedStartLeavesNothing) {
  testing::ScratchFolder scratch("tessary-installer");
  const std::vector<std::uint8_t> package = {'M', 'Z', 0, 1, 2, 3};
  // The "updates" folder does not exist yet, so this test passes only if the call creates it.
  const auto folder = scratch.file("updates");
  InstallerStart seen;
  auto opened = hand_over_to_installer(package, InstallerKind::executable, folder, [&](const InstallerStart& start) {
    seen = start;
    return Status{};
  });
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(seen.parameters, "/P");
  auto written = platform::read_small_file(seen.file, 1024);
  // read_small_file gives an outer result and an inner optional. Both must be set here, meaning
  // the file was read and exists.
  ASSERT_TRUE(written && *written);
  EXPECT_EQ(**written, std::string(package.begin(), package.end()));

  // Again, over the earlier file, and the system refuses: no file is left.
  auto refused = hand_over_to_installer(package, InstallerKind::executable, folder,
                                        [](const InstallerStart&) -> Status { return fail("no"); });
  // The second call writes over the earlier file before the starter refuses. The refusal's text
  // must reach the error.
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("no"), std::string::npos);
  auto left = platform::read_small_file(seen.file, 1024);
  ASSERT_TRUE(left);
  // The read itself succeeds but finds no file, so the failed start removed what it had written.
  EXPECT_FALSE(*left);
}

}  // namespace
}  // namespace tessary::updater
