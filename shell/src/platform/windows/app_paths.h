#pragma once
// Where Word registers itself: the App Paths key, looked up in a fixed order of hives and registry views.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/word_application.h"

namespace tessary::platform::windows {

struct RegistryPlace {
  HKEY hive;
  REGSAM access;
  std::wstring key;
};

// The user's registration before the machine's; within each, the 64-bit view, the 32-bit view, then the
// process's own view.
std::vector<RegistryPlace> word_registry_places();

// Tests give places of their own (a 64-bit-only prefix does not redirect the 32-bit view).
std::unique_ptr<WordApplicationLocator> make_app_paths_locator(std::vector<RegistryPlace> places);

// The key's default value as text: REG_SZ and REG_EXPAND_SZ as stored, REG_MULTI_SZ joined by line feeds,
// trailing zeros removed; nothing for another type or a failed read.
std::optional<std::wstring> read_default_text(HKEY key);

}  // namespace tessary::platform::windows
