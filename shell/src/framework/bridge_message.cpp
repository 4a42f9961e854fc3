/*
 * Checks the text carried by a page message before any command sees it. parse_checked runs the
 * JSON parser with a callback that drops containers reaching kMaxArgumentDepth and non-finite
 * floats, and it turns those notes, or a parser exception, into a failure text. parse_arguments
 * and parse_body_headers are built on it. decode_base64_body uses libsodium's strict decoder. The
 * text helpers keep oversized command names out of answers.
 */
#include "bridge_message.h"

#include "capability.h"
#include "plugin.h"

#include <sodium.h>

#include <cmath>

namespace tessary::framework {
namespace {

constexpr std::string_view kNotJson = "invalid args: the command's arguments are not valid JSON: ";

// Parses without a recursive copy anywhere: the parser keeps its own stack, and a value nested too deep
// or a number out of range is noted and dropped while parsing goes on.
Result<Json> parse_checked(std::string_view text) {
  bool too_deep = false;
  bool not_finite = false;
  // Returning false discards that value while parsing goes on, so the flags are what carry the
  // reason out.
  const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        static_cast<std::size_t>(depth) >= kMaxArgumentDepth) {
      too_deep = true;
      return false;
    }
    if (event == Json::parse_event_t::value && parsed.is_number_float() && !std::isfinite(parsed.get<double>())) {
      not_finite = true;
      return false;
    }
    return true;
  };
  Json value;
  try {
    // Malformed text throws. The handler below turns that into a failure carrying the parser's own
    // message.
    value = Json::parse(text.begin(), text.end(), check);
  } catch (const Json::exception& error) {
    return fail(std::string(kNotJson) + error.what());
  }
  // Depth is reported before range when a text has both faults.
  if (too_deep) {
    return fail("invalid args: the command's arguments are nested deeper than " + std::to_string(kMaxArgumentDepth) +
                " levels");
  }
  if (not_finite) return fail(std::string(kNotJson) + "a number is out of range");
  return value;
}

}  // namespace

Result<Json> parse_arguments(std::string_view text) { return parse_checked(text); }

Result<Bytes> decode_base64_body(std::string_view text) {
  // The static local runs sodium_init only once, and C++ makes that first call thread-safe.
  static const bool ready = sodium_init() >= 0;
  if (!ready) return fail("the byte body could not be decoded");
  // Every 4 characters decode to at most 3 bytes, so 8 characters get a 9-byte buffer for at most
  // 6 bytes. The extra 3 bytes are slack.
  Bytes bytes(text.size() / 4 * 3 + 3);
  std::size_t size = 0;
  const char* end = nullptr;
  // Requiring `end` to reach the end of the text refuses trailing characters the decoder stopped
  // before. With no ignore set, no character is skipped.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return fail("invalid byte body: the payload is not valid base64");
  }
  // The buffer is shrunk from its upper bound to the bytes actually decoded.
  bytes.resize(size);
  return bytes;
}

Result<std::map<std::string, std::string>> parse_body_headers(std::string_view text) {
  auto parsed = parse_checked(text);
  if (!parsed) return fail(std::move(parsed).error());
  std::map<std::string, std::string> headers;
  // Valid JSON that is not an object, such as an array, gives an empty map instead of a failure.
  // Empty text is not JSON, so it is refused.
  if (!parsed->is_object()) return headers;
  for (const auto& [name, value] : parsed->items()) {
    if (value.is_string()) headers.emplace(name, value.get<std::string>());
  }
  return headers;
}

namespace {
// Answers name the command, but never echo an oversized name back into the page.
std::string shown_command(std::string_view command) {
  constexpr std::size_t kLongest = 128;
  // For example, a 200-byte name is shown as "(a command name of 200 bytes)".
  if (command.size() <= kLongest) return std::string(command);
  return "(a command name of " + std::to_string(command.size()) + " bytes)";
}
}  // namespace

std::string command_not_found_text(std::string_view command) {
  return "Command " + shown_command(command) + " not found";
}

std::string not_allowed_text(std::string_view command, std::string_view window_label) {
  return shown_command(command) + " not allowed on window \"" + std::string(window_label) +
         "\": the capability grants no such command";
}

}  // namespace tessary::framework
