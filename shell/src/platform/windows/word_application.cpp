/*
 * Finds winword.exe through its App Paths registration and starts it on a document. The locator
 * walks a list of registry places in order. It takes the first place whose default value names
 * winword.exe and points at an existing regular file. It then returns an InstalledWord holding the
 * canonical program path with the long-path prefix. read_default_text reads a key's default string
 * value at any length.
 */
#include <filesystem>
#include <system_error>

#include "platform/windows/app_paths.h"
#include "platform/windows/command_line.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform::windows {
namespace {

constexpr const wchar_t* kAppPathsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WINWORD.EXE";

// Compares only the file name and folds ASCII capitals, so "C:\Office\WINWORD.EXE" matches and
// "winword.exe.bak" does not.
bool names_winword(const std::wstring& path) {
  const auto name = std::filesystem::path(path).filename().wstring();
  constexpr std::wstring_view expected = L"winword.exe";
  if (name.size() != expected.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    wchar_t c = name[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != expected[i]) return false;
  }
  return true;
}

class InstalledWord final : public WordApplication {
 public:
  explicit InstalledWord(std::wstring program) : program_(std::move(program)) {}

  // The program path is repeated as the first argument, followed by the document path in UTF-16.
  Result<void, WordApplicationError> open(const std::string& path) override {
    if (auto started = start_detached(program_, {program_, to_wide(path)}); !started) {
      return fail(WordApplicationError{WordApplicationError::Kind::LaunchFailed, system_message(started.error())});
    }
    return {};
  }

 private:
  std::wstring program_;
};

class AppPathsLocator final : public WordApplicationLocator {
 public:
  explicit AppPathsLocator(std::vector<RegistryPlace> places) : places_(std::move(places)) {}

  // A place is skipped if it cannot be opened, has no string default, names another program or
  // points at no regular file. Only a failure to canonicalise an existing file stops the search,
  // with Inaccessible.
  Result<std::unique_ptr<WordApplication>, WordApplicationError> find() override {
    for (const auto& place : places_) {
      HKEY raw = nullptr;
      if (RegOpenKeyExW(place.hive, place.key.c_str(), 0, place.access, &raw) != ERROR_SUCCESS) continue;
      Key key(raw);
      auto text = read_default_text(key.get());
      if (!text || !names_winword(*text)) continue;
      std::error_code error;
      if (!std::filesystem::is_regular_file(*text, error)) continue;
      auto canonical = std::filesystem::canonical(*text, error);
      if (error) {
        return fail(WordApplicationError{WordApplicationError::Kind::Inaccessible, error.message()});
      }
      auto program = canonical.wstring();
      if (!program.starts_with(L"\\\\?\\")) program.insert(0, L"\\\\?\\");
      return std::unique_ptr<WordApplication>(std::make_unique<InstalledWord>(std::move(program)));
    }
    return fail(WordApplicationError{WordApplicationError::Kind::Unavailable, {}});
  }

 private:
  std::vector<RegistryPlace> places_;
};

}  // namespace

// Six places, in order: the current user before the machine, and within each the 64-bit view, then
// the 32-bit view, then the process's default view.
std::vector<RegistryPlace> word_registry_places() {
  std::vector<RegistryPlace> places;
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (REGSAM access : {static_cast<REGSAM>(KEY_READ | KEY_WOW64_64KEY),
                          static_cast<REGSAM>(KEY_READ | KEY_WOW64_32KEY), static_cast<REGSAM>(KEY_READ)}) {
      places.push_back({hive, access, kAppPathsKey});
    }
  }
  return places;
}

std::unique_ptr<WordApplicationLocator> make_app_paths_locator(std::vector<RegistryPlace> places) {
  return std::make_unique<AppPathsLocator>(std::move(places));
}

std::optional<std::wstring> read_default_text(HKEY key) {
  DWORD type = 0, size = 0;
  // The first query passes no buffer, so it learns only the type and the size in bytes.
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return std::nullopt;
  // Values of any length: read again while the value grew in between.
  std::wstring text;
  for (;;) {
    // One unit beyond the reported bytes leaves room for a terminator the stored value may lack;
    // for example, 40 bytes give 21 units.
    text.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD room = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &room);
    // The value grew after it was measured; room now holds the new size, so the loop tries again.
    if (status == ERROR_MORE_DATA) {
      size = room;
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    // room now holds the bytes actually written; for example, 42 bytes become 21 units.
    text.resize(room / sizeof(wchar_t));
    break;
  }
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  // After the trailing nulls are removed, the strings of a multi-string value are joined with line
  // breaks.
  if (type == REG_MULTI_SZ) {
    for (auto& c : text) {
      if (c == L'\0') c = L'\n';
    }
  }
  return text;
}

}  // namespace tessary::platform::windows

namespace tessary::platform {

// Built once, on first use, and kept for the life of the program.
const WordApplicationTexts& word_application_texts() {
  static const WordApplicationTexts texts{"未在 Windows App Paths 注册信息中找到可用的 Microsoft Word。",
                                          "Microsoft Word 启动失败："};
  return texts;
}

std::unique_ptr<WordApplicationLocator> make_word_application_locator() {
  return windows::make_app_paths_locator(windows::word_registry_places());
}

}  // namespace tessary::platform
