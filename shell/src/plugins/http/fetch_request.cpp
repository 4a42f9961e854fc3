/*
 * Checks the `clientConfig` object of a fetch command and builds a FetchRequest from it.
 * read_fetch_request hands the object to a ConfigReader, which holds it by reference and prefixes
 * every message with the argument and command names. Fields are checked in a fixed order: `danger`
 * first, then method, url, headers, data, bodyStream, maxRedirections, connectTimeout and `proxy`
 * last, and the first failure is returned. Bounds limit every string and the header total.
 * is_token and is_header_value are also used on their own elsewhere.
 */
#include "fetch_request.h"

#include <limits>

#include "framework/args.h"

namespace tessary::http {
namespace {

constexpr std::string_view kKey = "clientConfig";

// Far above what any real request needs, far below what would let a page pin memory with one call.
constexpr std::size_t kMaxMethod = 64;
constexpr std::size_t kMaxUrl = std::size_t{64} * 1024;
constexpr std::size_t kMaxHeaderName = 1024;
constexpr std::size_t kMaxHeaderValue = std::size_t{64} * 1024;
constexpr std::size_t kMaxHeaderBytes = std::size_t{256} * 1024;
constexpr std::size_t kMaxHeaders = 256;

// Holds `config_` by reference, so a reader must not outlive the Json it was built from.
class ConfigReader {
 public:
  // The prefix reads like "invalid args `clientConfig` for command `name`: ".
  ConfigReader(const framework::InvokeRequest& request, const Json& config)
      : prefix_("invalid args `" + std::string(kKey) + "` for command `" +
                std::string(framework::command_short_name(request.command)) + "`: "),
        config_(config) {}

  std::string error(std::string_view detail) const { return prefix_ + std::string(detail); }

  std::string wrong_type(std::string_view field, const Json& value, std::string_view expected) const {
    return error("invalid type: " + framework::json_type_name(value) + ", expected " + std::string(expected) +
                 " for `" + std::string(field) + "`");
  }

  // Absent and null read as nothing.
  const Json* optional(const Json& object, std::string_view field) const {
    // Absent and null fields give nullptr alike, so callers treat both as not given.
    auto it = object.find(field);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  Result<std::string> required_string(std::string_view field) const {
    auto it = config_.find(field);
    // A missing field fails here, and a present null fails the string check as a wrong type.
    if (it == config_.end()) return fail(error("missing field `" + std::string(field) + "`"));
    if (!it->is_string()) return fail(wrong_type(field, *it, "a string"));
    return it->get<std::string>();
  }

  Result<std::optional<std::string>> optional_string(const Json& object, std::string_view field) const {
    const Json* value = optional(object, field);
    if (!value) return std::optional<std::string>();
    if (!value->is_string()) return fail(wrong_type(field, *value, "a string"));
    return std::optional<std::string>(value->get<std::string>());
  }

  Result<std::optional<std::uint64_t>> optional_count(std::string_view field) const {
    const Json* value = optional(config_, field);
    if (!value) return std::optional<std::uint64_t>();
    // Accepts unsigned values and signed ones of zero or more; -1 and 2.5 are refused.
    if (!value->is_number_unsigned() && !(value->is_number_integer() && value->get<std::int64_t>() >= 0)) {
      return fail(wrong_type(field, *value, "a non-negative integer"));
    }
    return std::optional<std::uint64_t>(value->get<std::uint64_t>());
  }

  Result<HeaderList> headers() const {
    HeaderList out;
    const Json* value = optional(config_, "headers");
    if (!value) return out;
    if (!value->is_array()) return fail(wrong_type("headers", *value, "a list of [name, value] pairs"));
    // The count is checked before any entry is read, so an oversized list costs no work.
    if (value->size() > kMaxHeaders) return fail(error("more than " + std::to_string(kMaxHeaders) + " headers"));
    std::size_t total = 0;
    for (const auto& pair : *value) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return fail(error("every entry of `headers` must be a [name, value] pair of strings"));
      }
      const auto& name_ref = pair[0].get_ref<const std::string&>();
      const auto& text_ref = pair[1].get_ref<const std::string&>();
      if (name_ref.size() > kMaxHeaderName)
        return fail(error("a header name is longer than " + std::to_string(kMaxHeaderName) + " bytes"));
      if (text_ref.size() > kMaxHeaderValue) {
        return fail(error("the value of header `" + name_ref + "` is longer than " + std::to_string(kMaxHeaderValue) +
                          " bytes"));
      }
      // The total counts names and values: 256 headers with 1024-byte names and empty values reach
      // 262144 bytes, exactly the bound, which still passes.
      total += name_ref.size() + text_ref.size();
      if (total > kMaxHeaderBytes)
        return fail(error("the headers are larger than " + std::to_string(kMaxHeaderBytes) + " bytes"));
      // The strings are copied only after the size bounds have held.
      auto name = name_ref;
      auto text = text_ref;
      if (!is_token(name)) return fail(error("invalid header name `" + name + "`"));
      if (!is_header_value(text)) return fail(error("invalid value for header `" + name + "`"));
      out.emplace_back(std::move(name), std::move(text));
    }
    return out;
  }

  Result<std::optional<Bytes>> body() const {
    const Json* value = optional(config_, "data");
    if (!value) return std::optional<Bytes>();
    if (!value->is_array()) return fail(wrong_type("data", *value, "a list of byte values or null"));
    Bytes bytes;
    bytes.reserve(value->size());
    for (const auto& byte : *value) {
      // Only integers 0 to 255 pass; 256, -1 and 1.0 are refused.
      if (!byte.is_number_integer() || byte.get<std::int64_t>() < 0 || byte.get<std::int64_t>() > 255) {
        return fail(error("`data` must hold byte values from 0 to 255"));
      }
      bytes.push_back(static_cast<std::uint8_t>(byte.get<std::int64_t>()));
    }
    return std::optional<Bytes>(std::move(bytes));
  }

  // The scope decides where a request goes, and a proxy would receive the request (its headers
  // and all) wherever it listens: a page cannot pick one. The environment's proxy settings apply.
  Status proxy() const {
    // Any non-null `proxy` is refused; an absent or null one passes.
    if (!optional(config_, "proxy")) return {};
    return fail(error("the `proxy` option is refused: requests use the system's proxy settings"));
  }

  // TLS checks are never turned off; a `danger` that asks for it is refused outright.
  Status danger() const {
    const Json* value = optional(config_, "danger");
    if (!value) return {};
    if (!value->is_object()) return fail(wrong_type("danger", *value, "an object"));
    for (const auto& [name, flag] : value->items()) {
      // Null flags are ignored; an object whose flags are all false or null passes.
      if (!flag.is_boolean() && !flag.is_null()) return fail(wrong_type(name, flag, "a boolean"));
      if (flag.is_boolean() && flag.get<bool>()) {
        return fail("the `danger` option is refused: TLS certificate and host name verification cannot be turned off");
      }
    }
    return {};
  }

 private:
  std::string prefix_;
  const Json& config_;
};

}  // namespace

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  // Accepts only ASCII letters, digits and the listed punctuation, so space, ':' and bytes of 128
  // and above make it false.
  for (unsigned char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

bool is_header_value(std::string_view text) {
  // The explicit length of 3 keeps the NUL in the set, since a plain literal would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

Result<FetchRequest> read_fetch_request(const framework::InvokeRequest& request) {
  auto config_arg = framework::read_object(request, kKey);
  if (!config_arg) return fail(std::move(config_arg).error());
  const Json& config = *config_arg;
  ConfigReader reader(request, config);

  // `danger` is checked before anything else, so a request that asks to skip TLS checks fails on
  // that alone.
  if (auto refused = reader.danger(); !refused) return fail(refused.error());

  FetchRequest out;
  auto method = reader.required_string("method");
  if (!method) return fail(method.error());
  // Length is checked before syntax, so a very long method fails with the length message.
  if (method->size() > kMaxMethod)
    return fail(reader.error("the HTTP method is longer than " + std::to_string(kMaxMethod) + " bytes"));
  if (!is_token(*method)) return fail(reader.error("invalid HTTP method `" + *method + "`"));
  out.method = *method;

  auto url = reader.required_string("url");
  if (!url) return fail(url.error());
  // The URL is only bounded in length here; its form is not checked by this code.
  if (url->size() > kMaxUrl) return fail(reader.error("the URL is longer than " + std::to_string(kMaxUrl) + " bytes"));
  out.url = *url;

  auto headers = reader.headers();
  if (!headers) return fail(headers.error());
  out.headers = std::move(*headers);

  auto body = reader.body();
  if (!body) return fail(body.error());
  out.body = std::move(*body);

  auto stream = reader.optional_count("bodyStream");
  if (!stream) return fail(stream.error());
  if (*stream) {
    if (out.body) return fail(reader.error("`data` and `bodyStream` cannot both be given"));
    // Zero is refused, and so is any value above Rid's maximum, so the cast below cannot truncate.
    if (**stream == 0 || **stream > std::numeric_limits<framework::Rid>::max())
      return fail(reader.error("`bodyStream` is not an upload body"));
    out.body_stream_rid = static_cast<framework::Rid>(**stream);
  }

  auto redirects = reader.optional_count("maxRedirections");
  if (!redirects) return fail(redirects.error());
  out.max_redirections = *redirects;

  auto timeout = reader.optional_count("connectTimeout");
  if (!timeout) return fail(timeout.error());
  out.connect_timeout_ms = *timeout;

  // `proxy` is checked last, so every other field's error is reported before this refusal.
  if (auto refused = reader.proxy(); !refused) return fail(refused.error());
  return out;
}

}  // namespace tessary::http
