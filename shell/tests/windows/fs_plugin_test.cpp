// The file-writing command on Windows: only a path the save dialog chose, in the drive-letter form, replaced
// whole, with the failure said in Chinese.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugins/fs/fs_plugin.h"
#include "plugins/fs/write_file_path.h"
#include "support/command_harness.h"
#include "windows/test_names.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Every UTF-8 byte except ASCII letters, digits, '.', '-' and '_' becomes %XX in upper-case hex.
// For example, a space becomes %20, '#' becomes %23 and '%' becomes %25. Each Chinese character
// becomes three escapes, because isalnum on bytes of 0x80 and above is false in the C locale.
std::string percent_encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// This builds the write_file request as the page would send it: the content is the raw body, the
// encoded path goes in the "path" header, and the options are an empty JSON object. It then runs
// the request through the command harness against a fake app handle.
testing::CommandOutcome write(framework::Plugin& plugin, const std::string& path, std::string content) {
  framework::RawBody body{Bytes(content.begin(), content.end()), {{"path", percent_encode(path)}, {"options", "{}"}}};
  framework::InvokeRequest request{"plugin:fs|write_file", std::move(body)};
  testing::FakeAppHandle app;
  return testing::run_command([&plugin](auto& request, auto& responder,
                                        auto& app) { return plugin.invoke("write_file", request, responder, app); },
                              std::move(request), app);
}

TEST(WindowsWriteFile, WritesOnlyAChosenPathAndSaysAFailureInChinese) {
  const auto root = fs::temp_directory_path() / ("tessary fs " + testing::unique_suffix());
  fs::create_directories(root / fs::path(u8"已有文件夹"));
  auto chosen = std::make_shared<ChosenPaths>();
  auto plugin = make_fs_plugin(chosen);

  // The '#', the '%' and the space in the name test that the path survives percent-encoding and
  // decoding.
  const auto path = utf8(root / fs::path(u8"论文 #1 100%.docx"));
  // A path that the save dialog did not choose is refused, and no file is created.
  EXPECT_FALSE(write(*plugin, path, "body").reply->ok) << "not chosen in the dialog";
  EXPECT_FALSE(fs::exists(fs::u8path(path)));

  chosen->allow(path);
  const auto written = write(*plugin, path, "body");
  ASSERT_TRUE(written.reply->ok) << written.reply->json;
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), "body");

  const auto folder = utf8(root / fs::path(u8"已有文件夹"));
  // Even an allowed path is refused when it names an existing folder. The reply is a JSON string
  // whose Chinese message is followed by the detail in parentheses.
  chosen->allow(folder);
  const auto refused = write(*plugin, folder, "body");
  ASSERT_FALSE(refused.reply->ok);
  const auto text = Json::parse(refused.reply->json).get<std::string>();
  EXPECT_TRUE(text.starts_with("这个名称已是一个文件夹，请换一个名称。（")) << text;
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// Only absolute Windows paths are accepted: a drive letter with a backslash, or a UNC share. A
// bare name, a rooted path with no drive, a drive-relative "C:a.txt", a POSIX path and an embedded
// NUL (%00) are all rejected.
TEST(WindowsWriteFile, APathMustCarryItsDriveOrShare) {
  EXPECT_EQ(decode_write_path("C%3A%5CUsers%5C%E6%8A%A5%E5%91%8A.md").value(), "C:\\Users\\报告.md");
  EXPECT_TRUE(decode_write_path("%5C%5Cserver%5Cshare%5Ca.txt").ok());
  for (const char* bad : {"a.txt", "%5Ca.txt", "C%3Aa.txt", "/tmp/a.txt", "C%3A%5Ca%00b"}) {
    EXPECT_FALSE(decode_write_path(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace tessary
