/*
 * Reads typed command arguments from an InvokeRequest and builds the framework's refusal texts.
 * Each required reader goes through arg_value, then checks the JSON type and converts the value.
 * arg_value tells apart a bytes payload (no JSON arguments), arguments that are not an object, and
 * a missing key. read_rid narrows the result of read_u64. The optional readers repeat the lookup
 * themselves, so absent, null or non-object arguments give nullopt instead of an error. Every text
 * names the command through command_short_name.
 */
#include "args.h"

#include <limits>

namespace tessary::framework {

std::string_view command_short_name(std::string_view command) {
  // Example: "plugin:fs|read_file" gives "read_file". A "plugin:" command without '|' stays whole,
  // as does any other command.
  if (command.starts_with("plugin:")) {
    if (auto bar = command.find('|'); bar != std::string_view::npos) return command.substr(bar + 1);
  }
  return command;
}

std::string json_type_name(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    // Signed, unsigned and float values all report "number"; any other value kind falls to
    // "value".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    default: return "value";
  }
}

static std::string prefix(std::string_view command, std::string_view key) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_short_name(command)) + "`: ";
}

// Example: a missing "path" on "plugin:x|save" gives "invalid args `path` for command `save`:
// command save missing required key path".
std::string missing_key_text(std::string_view command, std::string_view key) {
  const auto name = std::string(command_short_name(command));
  return prefix(command, key) + "command " + name + " missing required key " + std::string(key);
}

std::string wrong_type_text(std::string_view command, std::string_view key, const Json& value,
                            std::string_view expected) {
  return prefix(command, key) + "invalid type: " + json_type_name(value) + ", expected " + std::string(expected);
}

std::string bytes_payload_text(std::string_view command, std::string_view key) {
  const auto name = std::string(command_short_name(command));
  return prefix(command, key) + "command " + name + " expected a value for key " + std::string(key) +
         " but the IPC call used a bytes payload";
}

Result<const Json*> arg_value(const InvokeRequest& request, std::string_view key) {
  const Json* args = request.json_args();
  // A null json_args means the call carried bytes. Non-object arguments, such as an array, have no
  // keys and are reported as missing.
  if (!args) return fail(bytes_payload_text(request.command, key));
  if (!args->is_object()) return fail(missing_key_text(request.command, key));
  auto it = args->find(key);
  if (it == args->end()) return fail(missing_key_text(request.command, key));
  // The pointer refers into the request's arguments and is valid only while the request lives
  // unchanged.
  return &*it;
}

Result<std::string> read_string(const InvokeRequest& request, std::string_view key) {
  auto value = arg_value(request, key);
  if (!value) return fail(std::move(value).error());
  if (!(*value)->is_string()) return fail(wrong_type_text(request.command, key, **value, "a string"));
  return (*value)->get<std::string>();
}

Result<bool> read_bool(const InvokeRequest& request, std::string_view key) {
  auto value = arg_value(request, key);
  if (!value) return fail(std::move(value).error());
  if (!(*value)->is_boolean()) return fail(wrong_type_text(request.command, key, **value, "a boolean"));
  return (*value)->get<bool>();
}

Result<std::uint64_t> read_u64(const InvokeRequest& request, std::string_view key) {
  auto value = arg_value(request, key);
  if (!value) return fail(std::move(value).error());
  // Unsigned values pass; a signed integer passes only when it is not negative. Example: -1 is
  // refused with "invalid type: number, expected a non-negative integer".
  if (!(*value)->is_number_unsigned() && !((*value)->is_number_integer() && (*value)->get<std::int64_t>() >= 0)) {
    return fail(wrong_type_text(request.command, key, **value, "a non-negative integer"));
  }
  return (*value)->get<std::uint64_t>();
}

Result<Rid> read_rid(const InvokeRequest& request, std::string_view key) {
  auto value = read_u64(request, key);
  if (!value) return fail(std::move(value).error());
  // A value above Rid's maximum is refused here instead of being narrowed by the cast below.
  if (*value > std::numeric_limits<Rid>::max()) {
    return fail(prefix(request.command, key) + "handle " + std::to_string(*value) + " is out of range");
  }
  return static_cast<Rid>(*value);
}

Result<Json> read_object(const InvokeRequest& request, std::string_view key) {
  auto value = arg_value(request, key);
  if (!value) return fail(std::move(value).error());
  if (!(*value)->is_object()) return fail(wrong_type_text(request.command, key, **value, "an object"));
  // The object is returned as a copy, so it stays valid after the request is gone.
  return **value;
}

Result<std::optional<std::string>> read_optional_string(const InvokeRequest& request, std::string_view key) {
  const Json* args = request.json_args();
  if (!args) return fail(bytes_payload_text(request.command, key));
  // Unlike arg_value, arguments that are not an object give nullopt here, while a bytes payload
  // still fails.
  if (!args->is_object()) return std::optional<std::string>();
  auto it = args->find(key);
  if (it == args->end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(wrong_type_text(request.command, key, *it, "a string"));
  return std::optional<std::string>(it->get<std::string>());
}

Result<std::optional<std::uint64_t>> read_optional_u64(const InvokeRequest& request, std::string_view key) {
  const Json* args = request.json_args();
  if (!args) return fail(bytes_payload_text(request.command, key));
  if (!args->is_object()) return std::optional<std::uint64_t>();
  auto it = args->find(key);
  if (it == args->end() || it->is_null()) return std::optional<std::uint64_t>();
  // The same integer rule as read_u64: unsigned values pass, signed ones only when not negative.
  if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    return fail(wrong_type_text(request.command, key, *it, "a non-negative integer"));
  }
  return std::optional<std::uint64_t>(it->get<std::uint64_t>());
}

}  // namespace tessary::framework
