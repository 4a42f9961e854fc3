/*
 * Tests the Linux locator for the default .docx application. Each test points the XDG variables at
 * a fresh temporary tree. One test installs a shell script as a desktop entry, names it the
 * default for the Word MIME type in mimeapps.list, opens a path and waits for the script to log
 * it. The other installs nothing and expects Unavailable.
 */
#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>

#include "platform/word_application.h"

namespace tessary {
namespace {

// A private set of XDG folders in which a recording program is (or is not) the default for .docx.
// GIO reads these folders once per process; CTest runs every test in a process of its own.
class DefaultDocxApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    char* dir = g_dir_make_tmp("word-app-XXXXXX", nullptr);
    root_ = dir;
    g_free(dir);
    g_setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), TRUE);
    // The system-wide lists point at a folder that does not exist, so applications installed on
    // the machine cannot become the default.
    g_setenv("XDG_DATA_DIRS", (root_ + "/none").c_str(), TRUE);
    g_setenv("XDG_CONFIG_DIRS", (root_ + "/none").c_str(), TRUE);
    g_mkdir_with_parents((root_ + "/data/applications").c_str(), 0700);
    g_mkdir_with_parents((root_ + "/config").c_str(), 0700);
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }

  void install_recorder() {
    const auto script = root_ + "/record.sh";
    // The script appends its first argument to the log, one per line.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log() << "'\n";
    g_chmod(script.c_str(), 0700);
    // %f gives the program one local file path as a single argument.
    std::ofstream(root_ + "/data/applications/recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script << " %f\n"
        << "MimeType=application/vnd.openxmlformats-officedocument.wordprocessingml.document;\n";
    std::ofstream(root_ + "/config/mimeapps.list")
        << "[Default Applications]\n"
        << "application/vnd.openxmlformats-officedocument.wordprocessingml.document=recorder.desktop\n";
  }

  std::string log() const { return root_ + "/opened.log"; }
  std::string root_;
};

TEST_F(DefaultDocxApplication, OpensTheCopyWithTheDesktopsDefault) {
  install_recorder();
  auto application = platform::make_word_application_locator()->find();
  ASSERT_TRUE(application.ok());
  // The copy need not exist, since the recorder only writes its name; the name contains a space.
  const std::string copy = root_ + "/a copy.docx";
  ASSERT_TRUE(application.value()->open(copy).ok());
  std::string recorded;
  // Opening does not wait for the program, so the log is polled up to 100 times, 50 ms apart
  // (about 5 seconds).
  for (int i = 0; i < 100 && recorded.empty(); ++i) {
    g_usleep(50'000);
    std::ifstream in(log());
    std::getline(in, recorded);
  }
  EXPECT_EQ(recorded, copy);
}

TEST_F(DefaultDocxApplication, NoDefaultIsUnavailable) {
  auto application = platform::make_word_application_locator()->find();
  ASSERT_FALSE(application.ok());
  EXPECT_EQ(application.error().kind, platform::WordApplicationError::Kind::Unavailable);
}

}  // namespace
}  // namespace tessary
