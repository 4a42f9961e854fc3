/*
 * Parses strict semantic versions and orders them. The parser first splits off build metadata
 * after the first '+', then pre-release identifiers after the first '-' in what is left, and
 * finally requires exactly three core numbers. Numbers stay as text and are compared by length
 * first, then by character.
 */
#include "semantic_version.h"

#include <algorithm>

namespace tessary::updater {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'; }
bool all_digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_digit); }
// "0" is valid and "01" is not.
bool valid_number(std::string_view s) { return all_digits(s) && (s.size() == 1 || s[0] != '0'); }

// Empty parts are kept: "1..2" gives {"1", "", "2"} and "" gives {""}, so callers can reject empty
// identifiers.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Numbers without leading zeros: the longer text is the larger number.
std::strong_ordering compare_numbers(std::string_view a, std::string_view b) {
  // "10" against "9": lengths 2 and 1 make "10" greater. With equal lengths the characters decide,
  // so "12" is less than "19".
  if (a.size() != b.size()) return a.size() <=> b.size();
  return a.compare(b) <=> 0;
}

std::strong_ordering compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) return compare_numbers(a, b);
  // A numeric identifier ranks below an alphanumeric one, so "1" is less than "alpha".
  if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  // This is byte order, so upper case ranks first: "Beta" is less than "alpha".
  return a.compare(b) <=> 0;
}

}  // namespace

Result<SemanticVersion> SemanticVersion::parse(std::string_view text) {
  const auto invalid = [&] { return fail("\"" + std::string(text) + "\" is not a semantic version"); };
  SemanticVersion version;

  std::string_view rest = text;
  // The build part is split off first so that a '-' inside it, as in "1.0.0+exp-1", is not read as
  // a pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    const auto build = rest.substr(plus + 1);
    for (auto identifier : split(build, '.')) {
      if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), is_identifier_char)) {
        return invalid();
      }
    }
    version.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  // Pre-release identifiers may hold '-' themselves: "1.0.0-rc-1" gives the single identifier
  // "rc-1".
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    for (auto identifier : split(rest.substr(dash + 1), '.')) {
      if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), is_identifier_char)) {
        return invalid();
      }
      // A numeric identifier with a leading zero, such as "rc.01", is rejected, while an
      // alphanumeric one like "0a" is allowed.
      if (all_digits(identifier) && !valid_number(identifier)) return invalid();
      version.pre_release.emplace_back(identifier);
    }
    rest = rest.substr(0, dash);
  }
  const auto core = split(rest, '.');
  if (core.size() != 3 || !std::all_of(core.begin(), core.end(), valid_number)) return invalid();
  version.major = std::string(core[0]);
  version.minor = std::string(core[1]);
  version.patch = std::string(core[2]);
  return version;
}

std::string SemanticVersion::to_string() const {
  std::string text = major + "." + minor + "." + patch;
  // The first identifier follows "-" and the others follow ".", so {"rc", "1"} gives "-rc.1".
  for (std::size_t i = 0; i < pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + pre_release[i];
  if (!build.empty()) text += "+" + build;
  return text;
}

std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  // The pairs hold pointers, so the strings are not copied.
  for (auto [x, y] : {std::pair{&a.major, &b.major}, {&a.minor, &b.minor}, {&a.patch, &b.patch}}) {
    if (auto order = compare_numbers(*x, *y); order != 0) return order;
  }
  // A release ranks above every pre-release of the same core.
  if (a.pre_release.empty() && b.pre_release.empty()) return std::strong_ordering::equal;
  if (a.pre_release.empty()) return std::strong_ordering::greater;
  if (b.pre_release.empty()) return std::strong_ordering::less;
  const auto common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) return order;
  }
  // When one list is a prefix of the other, the longer ranks higher: {"alpha"} ranks below
  // {"alpha", "1"}.
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace tessary::updater
