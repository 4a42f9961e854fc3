#pragma once
// Strict semantic versions ("1.2.3", "1.2.3-rc.1+build.5") and their precedence order. Build metadata
// is kept for display but never takes part in ordering.
#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tessary::updater {

struct SemanticVersion {
  // Numeric parts are kept as their decimal text (no leading zeros), so any length compares exactly.
  std::string major, minor, patch;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
  std::string build;                     // after "+", or empty

  static Result<SemanticVersion> parse(std::string_view text);
  std::string to_string() const;
};

// Precedence: core numbers, then a release above any of its pre-releases, then pre-release
// identifiers left to right (numeric below alphanumeric, numbers by value, text in ASCII order,
// a longer list above its own prefix).
std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace tessary::updater
