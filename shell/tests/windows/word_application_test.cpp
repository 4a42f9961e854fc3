// Finding Word through App Paths, with registry places of the test's own: a 64-bit-only prefix does not
// redirect the 32-bit view, so the real places cannot show the order of the views.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/app_paths.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "windows/test_names.h"

namespace tessary::platform::windows {
namespace {

namespace fs = std::filesystem;

// Each test gets its own key under HKCU\Software\TessaryTests and its own temporary folder, both
// named by unique_suffix so that parallel runs do not collide; TearDown removes both and ignores
// failures.
class AppPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    root = L"Software\\TessaryTests\\" + to_wide(testing::unique_suffix());
    folder = fs::temp_directory_path() / ("tessary-word-" + testing::unique_suffix());
    fs::create_directories(folder);
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // A place whose default value is `value` of `type`; an empty `key` suffix with no value is a place
  // that does not exist.
  RegistryPlace place(const std::wstring& suffix, DWORD type, const std::wstring& value) {
    const auto key_path = root + L"\\" + suffix;
    HKEY raw = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    Key key(raw);
    // The byte count includes the terminating null: L"abc" gives (3 + 1) * 2 = 8 bytes.
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    // A null value name writes the key's default value, which is the value the locator reads.
    EXPECT_EQ(RegSetValueExW(key.get(), nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()), size),
              ERROR_SUCCESS);
    // Places made here read with plain KEY_READ, with no 32-bit or 64-bit view flag.
    return {HKEY_CURRENT_USER, KEY_READ, key_path};
  }

  fs::path program(const std::string& name) {
    auto path = folder / name;
    std::ofstream(path) << "stand-in";
    return path;
  }

  std::wstring root;
  fs::path folder;
};

TEST_F(AppPaths, TakesTheFirstPlaceNamingAnExistingWinword) {
  const auto word = program("WinWord.exe");
  // Only the last place qualifies: the first key is never created, the second names word.exe, and
  // the third names a file that does not exist. The found file is WinWord.exe, so the name match
  // ignores case.
  auto locator = make_app_paths_locator({
      {HKEY_CURRENT_USER, KEY_READ, root + L"\\missing"},
      place(L"other-program", REG_SZ, (folder / "word.exe").wstring()),
      place(L"missing-file", REG_SZ, (folder / "absent" / "WINWORD.EXE").wstring()),
      place(L"found", REG_EXPAND_SZ, word.wstring()),
  });
  auto found = locator->find();
  ASSERT_TRUE(found) << found.error().detail;
}

TEST_F(AppPaths, AnswersUnavailableWhenNoPlaceQualifies) {
  program("word.exe");
  auto locator = make_app_paths_locator({
      place(L"wrong-name", REG_SZ, (folder / "word.exe").wstring()),
      place(L"wrong-type", REG_DWORD, L""),
  });
  auto found = locator->find();
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().kind, WordApplicationError::Kind::Unavailable);
}

TEST_F(AppPaths, ReadsTextValuesAsStoredWithoutExpandingOrTrailingZeros) {
  const std::vector<std::pair<DWORD, std::wstring>> cases = {
      {REG_SZ, L"C:\\Office\\WINWORD.EXE"},
      {REG_EXPAND_SZ, L"%ProgramFiles%\\WINWORD.EXE"},
  };
  for (const auto& [type, value] : cases) {
    // Both cases write the same subkey, so the second case overwrites the first one's default
    // value.
    auto where = place(L"text", type, value);
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(where.hive, where.key.c_str(), 0, KEY_READ, &raw), ERROR_SUCCESS);
    Key key(raw);
    EXPECT_EQ(read_default_text(key.get()), value);
  }
  // Two strings in a multi-string value are joined by a line feed.
  const wchar_t multi[] = L"first\0second\0";
  const auto key_path = root + L"\\multi";
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  Key key(raw);
  ASSERT_EQ(RegSetValueExW(key.get(), nullptr, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
            ERROR_SUCCESS);
  EXPECT_EQ(read_default_text(key.get()), L"first\nsecond");
}

TEST(WordRegistryPlaces, LookInTheUsersHiveBeforeTheMachinesAndEachViewInOrder) {
  const auto places = word_registry_places();
  ASSERT_EQ(places.size(), 6u);
  // Places 0 to 2 are in the user's hive and 3 to 5 in the machine's, each cycling through the
  // 64-bit view, the 32-bit view and the default; place 4, for example, is HKLM with the 32-bit
  // view.
  const REGSAM views[] = {KEY_READ | KEY_WOW64_64KEY, KEY_READ | KEY_WOW64_32KEY, KEY_READ};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].hive, i < 3 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    EXPECT_EQ(places[i].access, views[i % 3]);
    EXPECT_EQ(places[i].key, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WINWORD.EXE");
  }
}

}  // namespace
}  // namespace tessary::platform::windows
