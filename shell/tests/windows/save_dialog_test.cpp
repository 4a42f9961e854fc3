// The system's save dialog under Wine, on a display of its own: a second thread answers it as a user would
// (its OK or Cancel button), and the plugin answers the chosen path or nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/known_folders.h"
#include "platform/windows/wide_text.h"
#include "plugins/dialog/dialog_plugin.h"
#include "support/command_harness.h"
#include "windows/test_names.h"

namespace tessary {
namespace {

// Presses `button` in the window titled `title` once it appears.
std::thread press_when_shown(std::wstring title, int button, std::atomic<bool>& pressed) {
  return std::thread([title = std::move(title), button, &pressed] {
    for (int i = 0; i < 600 && !pressed; ++i) {
      if (HWND dialog = FindWindowW(nullptr, title.c_str())) {
        // Give the dialog its first paint and its folder before answering.
        Sleep(500);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        pressed = true;
        return;
      }
      Sleep(100);
    }
  });
}

testing::CommandOutcome save(framework::Plugin& plugin, Json options) {
  testing::FakeAppHandle app;
  return testing::run_command(
      [&plugin](auto& request, auto& responder, auto& app) { return plugin.invoke("save", request, responder, app); },
      testing::json_request("plugin:dialog|save", {{"options", std::move(options)}}), app, std::chrono::seconds(60));
}

TEST(WindowsSaveDialog, AnswersTheChosenPathInTheDownloadFolderAndAllowsOnlyIt) {
  const std::string title = "保存论文 " + testing::unique_suffix();
  auto chosen = std::make_shared<ChosenPaths>();
  auto plugin = make_dialog_plugin(chosen);
  std::atomic<bool> pressed = false;
  auto presser = press_when_shown(platform::windows::to_wide(title), IDOK, pressed);
  const auto outcome = save(*plugin, {{"title", title},
                                      {"defaultPath", "..\\secret\\论文 v1"},
                                      {"filters", Json::array({{{"name", "Word 文档"}, {"extensions", {"docx"}}}})}});
  presser.join();
  ASSERT_TRUE(pressed) << "the dialog never appeared";
  ASSERT_TRUE(outcome.reply.has_value());
  ASSERT_TRUE(outcome.reply->ok) << outcome.reply->json;
  const auto path = Json::parse(outcome.reply->json).get<std::string>();
  const auto expected = platform::download_folder_or_default() + "\\论文 v1.docx";
  EXPECT_EQ(std::filesystem::path(std::filesystem::u8path(path)), std::filesystem::u8path(expected)) << path;
  EXPECT_TRUE(chosen->allows(path));
}

TEST(WindowsSaveDialog, ACancelAnswersNothingAndAllowsNothing) {
  const std::string title = "取消 " + testing::unique_suffix();
  auto chosen = std::make_shared<ChosenPaths>();
  auto plugin = make_dialog_plugin(chosen);
  std::atomic<bool> pressed = false;
  auto presser = press_when_shown(platform::windows::to_wide(title), IDCANCEL, pressed);
  const auto outcome = save(*plugin, {{"title", title}, {"defaultPath", "a.docx"}});
  presser.join();
  ASSERT_TRUE(pressed);
  ASSERT_TRUE(outcome.reply.has_value());
  EXPECT_TRUE(outcome.reply->ok);
  EXPECT_EQ(outcome.reply->json, "null");
  EXPECT_FALSE(chosen->allows(platform::download_folder_or_default() + "\\a.docx"));
}

}  // namespace
}  // namespace tessary
