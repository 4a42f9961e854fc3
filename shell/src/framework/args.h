#pragma once
// Reading a command's arguments with the framework's refusal texts:
//   missing key:  invalid args `{key}` for command `{name}`: command {name} missing required key {key}
//   wrong type:   invalid args `{key}` for command `{name}`: invalid type: {actual}, expected {expected}
//   bytes body:   invalid args `{key}` for command `{name}`: command {name} expected a value for key {key}
//                 but the IPC call used a bytes payload
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "ipc.h"
#include "resource_table.h"

namespace tessary::framework {

// The name used in argument texts: the command as sent, without the "plugin:<name>|" prefix.
std::string_view command_short_name(std::string_view command);

// The JSON type name used in mismatch texts ("null", "boolean", "number", "string", "array", "object").
std::string json_type_name(const Json& value);

std::string missing_key_text(std::string_view command, std::string_view key);
std::string wrong_type_text(std::string_view command, std::string_view key, const Json& value,
                            std::string_view expected);
std::string bytes_payload_text(std::string_view command, std::string_view key);

// The raw value of `key`, or the missing-key / bytes-payload text. Arguments that are not an object
// have no keys.
Result<const Json*> arg_value(const InvokeRequest& request, std::string_view key);

Result<std::string> read_string(const InvokeRequest& request, std::string_view key);
Result<bool> read_bool(const InvokeRequest& request, std::string_view key);
Result<std::uint64_t> read_u64(const InvokeRequest& request, std::string_view key);
// A handle number: a non-negative integer inside the handle table's range (larger ones are refused,
// never cut down to some other handle).
Result<Rid> read_rid(const InvokeRequest& request, std::string_view key);
Result<Json> read_object(const InvokeRequest& request, std::string_view key);

// Optional members: absent or null give nullopt; a present value of the wrong type is an error.
Result<std::optional<std::string>> read_optional_string(const InvokeRequest& request, std::string_view key);
Result<std::optional<std::uint64_t>> read_optional_u64(const InvokeRequest& request, std::string_view key);

}  // namespace tessary::framework
