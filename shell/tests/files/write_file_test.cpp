/*
 * Drives the fs plugin's "write_file" command with raw-body requests, where the "path" header
 * carries a percent-encoded absolute path, and also tests decode_write_path alone. The tests check
 * that only paths recorded in ChosenPaths are written, that a symbolic link at the target is
 * replaced instead of followed, that a failed write leaves the old content, and that failures are
 * worded for the user with the system text kept as detail. Every test gets a fresh temporary
 * folder in SetUp, which TearDown removes.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <iterator>

#include "plugins/fs/fs_plugin.h"
#include "plugins/fs/write_file_path.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

using testing::FakeAppHandle;

// Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// With no reserved characters allowed, '/', space, '#' and '%' are all escaped, for example "/a b"
// becomes "%2Fa%20b".
std::string encode(const std::string& path) {
  gchar* escaped = g_uri_escape_string(path.c_str(), nullptr, FALSE);
  std::string out(escaped);
  g_free(escaped);
  return out;
}

class WriteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char* dir = g_dir_make_tmp("write-file-XXXXXX", nullptr);
    dir_ = dir;
    g_free(dir);
    chosen_ = std::make_shared<ChosenPaths>();
    plugin_ = make_fs_plugin(chosen_);
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  // Sends content as the request body and the path in the "path" header with empty options, in the
  // same shape write_file receives from the page.
  testing::CommandOutcome write(const std::string& path_header, std::string content) {
    framework::RawBody body{Bytes(content.begin(), content.end()), {{"path", path_header}, {"options", "{}"}}};
    framework::InvokeRequest request{"plugin:fs|write_file", std::move(body)};
    return testing::run_command([this](auto& request, auto& responder,
                                       auto& app) { return plugin_->invoke("write_file", request, responder, app); },
                                std::move(request), app_);
  }

  std::string dir_;
  std::shared_ptr<ChosenPaths> chosen_;
  std::unique_ptr<framework::Plugin> plugin_;
  FakeAppHandle app_;
};

TEST_F(WriteFile, WritesOnlyAPathTheDialogChose) {
  const auto path = dir_ + "/报告 #1 100%.md";
  // Before allow, the path is refused and no file is created.
  const auto refused = write(encode(path), "body");
  ASSERT_TRUE(refused.reply.has_value());
  EXPECT_FALSE(refused.reply->ok);
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));

  chosen_->allow(path);
  const auto written = write(encode(path), "body");
  ASSERT_TRUE(written.reply.has_value());
  EXPECT_TRUE(written.reply->ok) << written.reply->json;
  EXPECT_EQ(read_all(path), "body");

  // Encoded twice is another path: decoding happens once.
  const auto twice = write(encode(encode(path)), "other");
  // "%" in the once-encoded path is escaped again, so one decode yields a path that was never
  // allowed.
  EXPECT_FALSE(twice.reply->ok);
  EXPECT_EQ(read_all(path), "body");
}

TEST_F(WriteFile, ALinkAtTheTargetIsReplacedNotFollowed) {
  const auto outside = dir_ + "/outside.txt";
  std::ofstream(outside) << "keep";
  const auto path = dir_ + "/chosen.txt";
  // The chosen name is a link to another file in the same folder, which must come through
  // untouched.
  ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
  chosen_->allow(path);
  ASSERT_TRUE(write(encode(path), "new").reply->ok);
  EXPECT_EQ(read_all(outside), "keep");
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK));
  EXPECT_EQ(read_all(path), "new");
}

TEST_F(WriteFile, AFailedWriteKeepsTheOldFile) {
  const auto path = dir_ + "/kept.txt";
  std::ofstream(path) << "old";
  chosen_->allow(path);
  // A file-size limit makes the write fail part-way, even for root.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{1024, 1024};
  // The limit is 1 KiB while 64 KiB is written, so the write fails part-way.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto outcome = write(encode(path), std::string(64 * 1024, 'n'));
  ASSERT_TRUE(outcome.reply.has_value());
  EXPECT_FALSE(outcome.reply->ok);
  EXPECT_EQ(read_all(path), "old");
}

TEST_F(WriteFile, AFailureSaysInChineseWhatTheUserCanDoAndKeepsTheSystemTextAsDetail) {
  const auto folder = dir_ + "/已有文件夹";
  ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
  const struct {
    std::string path;
    std::string lead;
  } cases[] = {
      {dir_ + "/" + std::string(300, 'y') + ".docx", "名称太长，请换一个较短的名称。（"},
      {folder, "这个名称已是一个文件夹，请换一个名称。（"},
      {dir_ + "/不存在/a.txt", "保存位置已不存在，请重新选择位置。（"},
  };
  // The three cases are a 300-character name, a path that is an existing folder, and a parent
  // folder that does not exist. Each answer is a JSON string whose Chinese lead ends in "（" and
  // whose last character is "）", with the system's detail between them.
  for (const auto& c : cases) {
    chosen_->allow(c.path);
    const auto outcome = write(encode(c.path), "body");
    ASSERT_TRUE(outcome.reply.has_value());
    EXPECT_FALSE(outcome.reply->ok);
    const auto text = Json::parse(outcome.reply->json).get<std::string>();
    EXPECT_TRUE(text.starts_with(c.lead)) << text;
    EXPECT_TRUE(text.ends_with("）")) << text;
  }
  // The failed write left the folder in place.
  EXPECT_TRUE(g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR));
}

TEST_F(WriteFile, RefusesJsonArgumentsAndAMissingPath) {
  // write_file expects a raw body, so JSON arguments are refused even when they carry a path.
  auto json = testing::run_command([this](auto& request, auto& responder,
                                          auto& app) { return plugin_->invoke("write_file", request, responder, app); },
                                   testing::json_request("plugin:fs|write_file", {{"path", "/tmp/x"}}), app_);
  EXPECT_FALSE(json.reply->ok);
  // An empty path header is refused as well.
  EXPECT_FALSE(write("", "x").reply->ok);
}

TEST(WriteFilePath, DecodesOnceAndRefusesWhatIsNotAnAbsolutePath) {
  // "%2F" decodes to '/' and "%25" to '%', so "%2Ftmp%2Fa%20b%25.txt" becomes "/tmp/a b%.txt".
  EXPECT_EQ(decode_write_path("%2Ftmp%2Fa%20b%25.txt").value(), "/tmp/a b%.txt");
  EXPECT_EQ(decode_write_path("/tmp/%E6%8A%A5%E5%91%8A.md").value(), "/tmp/报告.md");
  // Refused inputs are relative names, a bad escape, a cut-off escape, an escaped NUL byte and the
  // empty string.
  for (const char* bad : {"relative/a.txt", "a.txt", "%zz", "/tmp/%2", "/tmp/a%00b", ""}) {
    EXPECT_FALSE(decode_write_path(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace tessary
