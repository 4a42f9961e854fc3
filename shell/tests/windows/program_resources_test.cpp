// The icon and version resources the program carries: what Explorer shows and the updater compares.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_version.h"
#include "platform/windows/wide_text.h"

namespace tessary {
namespace {

std::wstring own_path() {
  std::wstring path(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the number of characters copied, so the resize drops the unused
  // tail of the MAX_PATH buffer.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

TEST(ProgramResources, CarryTheProjectVersionAndTheIcon) {
  const auto path = own_path();
  DWORD ignored = 0;
  // A size of zero means there is no version resource, which leaves the buffer empty and stops the
  // test.
  std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\080404b0\\ProductVersion", &value, &length));
  EXPECT_EQ(platform::windows::to_utf8(static_cast<const wchar_t*>(value)), config::kVersion);

  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // Only three fields are compared: major and minor from the high pair of words, then the high
  // word of the low pair; for example 0x00010002 and 0x00030000 give "1.2.3".
  const auto dotted = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                      std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                      std::to_string(HIWORD(fixed->dwProductVersionLS));
  EXPECT_EQ(dotted, config::kVersion);

  // Resource id 1 must load as a 32 by 32 icon from the running program itself.
  EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0), nullptr);
}

}  // namespace
}  // namespace tessary
