#include "extend_no_proxy.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/white_space.h"

namespace tessary {
namespace {

// `text` is valid UTF-8 here.
std::string_view trim(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_white_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* previous = g_utf8_find_prev_char(begin, end);
    if (!previous || !is_white_space(g_utf8_get_char(previous))) break;
    end = previous;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  }
  return true;
}

std::optional<std::string> read_unicode_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !g_utf8_validate(value, -1, nullptr)) return std::nullopt;
  return std::string(value);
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
    if (!*value || !g_utf8_validate((*value)->data(), static_cast<gssize>((*value)->size()), nullptr)) continue;
    std::string_view rest(**value);
    while (true) {
      const auto comma = rest.find(',');
      const auto piece = trim(rest.substr(0, comma));
      if (!piece.empty()) keep(piece);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  bool has_loopback = false;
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
  const auto joined = build_no_proxy_list(read_unicode_variable("NO_PROXY"), read_unicode_variable("no_proxy"));
  for (const char* name : {"NO_PROXY", "no_proxy"}) {
    if (setenv(name, joined.c_str(), 1) != 0) {
      return fail("failed to set environment variable `" + std::string(name) + "` to `" + joined +
                  "`: " + std::strerror(errno));
    }
  }
  return {};
}

}  // namespace tessary
