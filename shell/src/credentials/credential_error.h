#pragma once
// The error record of the three credential commands and its texts.
#include <string>

#include "base/json.h"

namespace tessary::credentials {

inline constexpr const char* kEmptyTokenText = "access token must not be empty";
inline constexpr const char* kNoDefaultStoreText = "No default store has been set, so cannot search or create entries";
inline constexpr const char* kTooLongText = "Value of 'secret' is longer than the platform limit of 2560 chars";
inline constexpr const char* kNotUtf8Text = "Password data is not valid UTF-8";

struct CredentialError {
  std::string operation;  // "read", "write" or "clear"
  std::string message;

  // Members sorted by name: {"message":…,"operation":…}.
  Json to_json() const { return Json{{"operation", operation}, {"message", message}}; }
};

// The store's two families: "Couldn't access platform storage: <detail>" when it is missing or
// locked, "Platform failure: <detail>" for anything else it reports.
inline std::string store_error_text(bool unavailable, const std::string& detail) {
  return (unavailable ? "Couldn't access platform storage: " : "Platform failure: ") + detail;
}

}  // namespace tessary::credentials
