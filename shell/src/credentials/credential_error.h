#pragma once
// The error record of the three credential commands and its texts.
#include <string>

#include "framework/json.h"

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

// "Couldn't access platform storage: <detail>" or "Platform failure: <detail>".
std::string store_error_text(bool unavailable, const std::string& detail);

}  // namespace tessary::credentials
