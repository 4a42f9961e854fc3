// Start-up failures as the user meets them: the real program, started without a WebView2 Runtime (Wine
// has none), shows its message box, writes its start-up log and ends with status 101; so does any other
// start-up failure. And the loader comes from the program's own folder only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/startup_failure.h"
#include "framework/win32/startup_failure.h"
#include "framework/win32/webview2_loader.h"
#include "platform/known_folders.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "support/scratch_folder.h"

namespace tessary::framework::win32 {
namespace {

using platform::windows::to_utf8;
using platform::windows::to_wide;

// What the test read from the box: its title, the text of all its Static children joined in
// enumeration order, and the exit status; all stay empty or 0 when the process could not be
// started.
struct MessageBoxSeen {
  std::wstring title, text;
  DWORD status = 0;
};

// The top-level dialog of process `id`, once it has one.
HWND dialog_of(DWORD id) {
  // The callback is a captureless lambda, so the process id goes in and the found window comes out
  // through this struct, passed as the LPARAM.
  struct Search {
    DWORD id;
    HWND found = nullptr;
  } search{id};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // Skips windows of other processes, any class other than the standard dialog class, and
        // dialogs not yet shown; returning TRUE keeps the enumeration going, and returning FALSE
        // below stops it at the first match.
        if (owner != s->id || std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Stays nullptr until the process shows a visible dialog, which the caller's polling loop relies
  // on.
  return search.found;
}

std::wstring window_text(HWND window) {
  // GetWindowTextLengthW does not count the terminator, hence the +1; the string is then cut to
  // the count actually copied, so an empty title gives an empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Starts `program`, reads its message box, answers it and waits for the end.
MessageBoxSeen start_and_read_box(const std::wstring& program) {
  MessageBoxSeen seen;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program path, quoted in case it holds spaces, is also the command line; CreateProcessW may
  // write into that buffer, so it is passed as a mutable std::wstring.
  std::wstring command = L"\"" + program + L"\"";
  const BOOL started =
      CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  EXPECT_TRUE(started) << GetLastError();
  if (!started) return seen;
  const platform::windows::Handle owned_process(process.hProcess), owned_thread(process.hThread);
  HWND dialog = nullptr;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 50 ms until the dialog appears, 60 seconds pass, or the process has already ended
  // (a zero wait returns at once); an exit without a box then fails the expectation below.
  while (!(dialog = dialog_of(process.dwProcessId)) && std::chrono::steady_clock::now() < limit &&
         WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(dialog) << "no message box";
  if (dialog) {
    seen.title = window_text(dialog);
    // Collects the message text from the dialog's Static controls, appending each in the order the
    // enumeration returns them.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(child, name, 16);
          if (std::wstring(name) == L"Static") *reinterpret_cast<std::wstring*>(data) += window_text(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen.text));
    // Posting IDOK dismisses the box as the OK button would, without waiting on the other process,
    // so the program can go on to end.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  // If the process has not ended within 60 seconds, GetExitCodeProcess reports STILL_ACTIVE (259)
  // and the status check fails.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  GetExitCodeProcess(process.hProcess, &seen.status);
  return seen;
}

std::string read_log() {
  // Reads the whole start-up log; a missing file yields an empty string, so the find checks fail
  // rather than throw.
  std::ifstream in(std::filesystem::path(startup_log_path("com.tessary.desktop")));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

TEST(StartupFailure, WithoutTheRuntimeTheProgramSaysWhatIsMissingAndWhatToDo) {
  // A log left by an earlier run would otherwise satisfy the log checks below.
  std::filesystem::remove(std::filesystem::path(startup_log_path("com.tessary.desktop")));
  // The real program; with no WebView2 Runtime present its start fails at creating the
  // environment.
  const auto seen = start_and_read_box(program_folder() + L"tessary-desktop.exe");
  EXPECT_EQ(seen.status, static_cast<DWORD>(kStartupFailureStatus));
  EXPECT_EQ(seen.title, L"Tessary Desktop");
  EXPECT_TRUE(contains(seen.text, L"WebView2 Runtime")) << to_utf8(seen.text);
  EXPECT_TRUE(contains(seen.text, L"错误代码：0x8007")) << to_utf8(seen.text);  // hexadecimal, for support
  // Any 0x8007xxxx code printed as unsigned decimal starts with these digits: 0x80070002 is
  // 2147942402.
  EXPECT_FALSE(contains(seen.text, L"21479")) << to_utf8(seen.text);            // never the decimal form
  // The box names the log's path, so the user can find the full detail there.
  EXPECT_TRUE(contains(seen.text, startup_log_path("com.tessary.desktop"))) << to_utf8(seen.text);
  const auto log = read_log();
  EXPECT_NE(log.find("the WebView2 Runtime could not be started"), std::string::npos) << log;
  // The log carries the code in hexadecimal, inside parentheses.
  EXPECT_NE(log.find("(0x8007"), std::string::npos) << log;
}

// Any other start-up failure (COM, window "main", the context, the environment), as the program reports it.
TEST(StartupFailure, AnyOtherFailureReachesTheUserTheSameWay) {
  std::filesystem::remove(std::filesystem::path(startup_log_path("com.tessary.desktop")));
  // The probe ends its start with a StartFailure whose detail names window "main"; this test
  // checks that the detail reaches the log and that the box shows the general text.
  const auto seen = start_and_read_box(program_folder() + L"startup_failure_probe.exe");
  EXPECT_EQ(seen.status, static_cast<DWORD>(kStartupFailureStatus));
  EXPECT_EQ(seen.title, L"Tessary Desktop");
  EXPECT_TRUE(contains(seen.text, L"Tessary Desktop 无法启动。")) << to_utf8(seen.text);
  EXPECT_TRUE(contains(seen.text, startup_log_path("com.tessary.desktop"))) << to_utf8(seen.text);
  EXPECT_NE(read_log().find("failed to run Tessary Desktop: cannot create window \"main\""), std::string::npos)
      << read_log();
}

TEST(WebView2Loader, ComesFromTheProgramsFolderAndNowhereElse) {
  // planted holds a loader where the system's own search would look; program is the folder handed
  // to load_webview2_loader, empty at first.
  testing::ScratchFolder planted("tessary-planted"), program("tessary-program");
  const auto folder_of = [](const testing::ScratchFolder& scratch) {
    // Native separators plus a trailing backslash, so file names can be appended directly, as the
    // concatenations below do.
    return std::filesystem::path(to_wide(scratch.path())).make_preferred().wstring() + L"\\";
  };
  const std::filesystem::path sdk_loader(to_wide(TESSARY_TEST_WEBVIEW2_LOADER));
  std::filesystem::copy_file(sdk_loader, folder_of(planted) + L"WebView2Loader.dll");
  // A copy in the current folder and on PATH: the system's search would find it there.
  wchar_t previous_folder[MAX_PATH] = {};
  // The current folder and PATH are saved here and restored at the end, since both are
  // process-wide and would carry over into later tests.
  GetCurrentDirectoryW(MAX_PATH, previous_folder);
  SetCurrentDirectoryW(folder_of(planted).c_str());
  // 32767 characters is the largest value an environment variable can hold; the string is then cut
  // to the length returned.
  std::wstring path(32767, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
  SetEnvironmentVariableW(L"PATH", (folder_of(planted) + L";" + path).c_str());

  // With the program's folder still empty this must fail even though a loader sits in the current
  // folder and first on PATH.
  auto missing = load_webview2_loader("Tessary Desktop", folder_of(program));
  EXPECT_FALSE(missing);
  if (!missing) {
    // The failure's detail names the folder that was searched, and its message is the user-facing
    // text.
    EXPECT_NE(missing.error().detail.find(to_utf8(folder_of(program))), std::string::npos) << missing.error().detail;
    EXPECT_NE(missing.error().message.find("WebView2Loader.dll 缺失或已损坏"), std::string::npos);
  }

  std::filesystem::copy_file(sdk_loader, folder_of(program) + L"WebView2Loader.dll");
  auto loaded = load_webview2_loader("Tessary Desktop", folder_of(program));
  ASSERT_TRUE(loaded) << loaded.error().detail;
  std::wstring loaded_from(MAX_PATH, L'\0');
  // GetModuleFileNameW reports where the module was actually mapped from, which is the thing under
  // test.
  loaded_from.resize(GetModuleFileNameW(loaded->module.get(), loaded_from.data(), MAX_PATH));
  // Ordinal comparison ignoring case (the final TRUE), since file system paths may differ only in
  // letter case; -1 marks both strings as null-terminated.
  EXPECT_EQ(
      CompareStringOrdinal(loaded_from.c_str(), -1, (folder_of(program) + L"WebView2Loader.dll").c_str(), -1, TRUE),
      CSTR_EQUAL)
      << to_utf8(loaded_from);

  SetEnvironmentVariableW(L"PATH", path.c_str());
  SetCurrentDirectoryW(previous_folder);
  loaded->module.reset();  // before its folder goes
}

}  // namespace
}  // namespace tessary::framework::win32
