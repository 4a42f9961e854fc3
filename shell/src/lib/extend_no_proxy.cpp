#include "extend_no_proxy.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "base/white_space.h"
#include "platform/environment.h"

namespace tessary {
namespace {

// `text` is valid UTF-8 here.
std::string_view trim(std::string_view text) {
  // begin starts past the end and end starts at zero, so text that is all white space leaves begin
  // >= end and yields an empty view.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (!is_white_space(*next_code_point(text, i))) {
      begin = std::min(begin, start);
      // i has already moved past the code point, so end marks the end of the last non-space one; "
      // a b " gives begin 1 and end 4, which is "a b".
      end = i;
    }
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  // Only A to Z are folded; the bytes of any other character must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string build_no_proxy_list(const std::optional<std::string>& upper, const std::optional<std::string>& lower) {
  std::vector<std::string> entries;
  auto keep = [&entries](std::string_view piece) {
    for (const auto& kept : entries) {
      if (equals_ascii_case_insensitive(kept, piece)) return;
    }
    entries.emplace_back(piece);
  };
  for (const auto* value : {&upper, &lower}) {
    if (!*value || !is_valid_utf8(**value)) continue;
    std::string_view rest(**value);
    while (true) {
      const auto comma = rest.find(',');
      // With no comma left, substr takes the rest as the last piece; "a,,b" gives "a", "" and "b",
      // and the empty piece is skipped.
      const auto piece = trim(rest.substr(0, comma));
      if (!piece.empty()) keep(piece);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  bool has_loopback = false;
  // The loopback address must match exactly, while localhost is matched ignoring case, so
  // "LOCALHOST" counts and keeps its spelling.
  for (const auto& entry : entries) has_loopback = has_loopback || entry == "127.0.0.1";
  if (!has_loopback) entries.emplace_back("127.0.0.1");
  bool has_localhost = false;
  for (const auto& entry : entries) has_localhost = has_localhost || equals_ascii_case_insensitive(entry, "localhost");
  if (!has_localhost) entries.emplace_back("localhost");

  std::string joined;
  for (const auto& entry : entries) {
    if (!joined.empty()) joined += ',';
    joined += entry;
  }
  return joined;
}

Status extend_no_proxy() {
  const auto joined = build_no_proxy_list(platform::read_unicode_environment("NO_PROXY"),
                                          platform::read_unicode_environment("no_proxy"));
  // Both variables get the same list. The first failed write returns at once, so a failure on
  // NO_PROXY leaves no_proxy unwritten.
  for (const char* name : {"NO_PROXY", "no_proxy"}) {
    if (auto written = platform::write_environment(name, joined); !written) {
      return fail("failed to set environment variable `" + std::string(name) + "` to `" + joined +
                  "`: " + written.error());
    }
  }
  return {};
}

}  // namespace tessary
