#pragma once
// The options of "save" as the page sends them: {defaultPath?, title?, filters?: [{name, extensions}]}.
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "framework/ipc.h"

namespace tessary {

struct SaveDialogFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct SaveDialogOptions {
  std::optional<std::string> title;
  // Only the file name of `defaultPath` is used; the dialog opens in the download folder.
  std::optional<std::string> suggested_name;
  std::vector<SaveDialogFilter> filters;
};

Result<SaveDialogOptions> read_save_dialog_options(const framework::InvokeRequest& request);

// A case-insensitive glob for one extension ("docx" -> "*.[dD][oO][cC][xX]").
std::string extension_pattern(const std::string& extension);

}  // namespace tessary
