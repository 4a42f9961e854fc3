#pragma once
// The `clientConfig` of "plugin:http|fetch", read and checked before anything is sent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "framework/body_stream.h"
#include "framework/ipc.h"

namespace tessary::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct FetchRequest {
  std::string method;
  std::string url;
  HeaderList headers;
  std::optional<Bytes> body;
  // A body the page sends in pieces while the request runs (uploads); the rid it was opened under.
  framework::Rid body_stream_rid = 0;
  std::shared_ptr<framework::BodyStream> body_stream;
  std::optional<std::uint64_t> max_redirections;
  std::optional<std::uint64_t> connect_timeout_ms;
};

// Reads {clientConfig: {...}}; failures are the texts the page receives.
Result<FetchRequest> read_fetch_request(const framework::InvokeRequest& request);

// Header names are HTTP tokens; values carry no CR, LF or NUL (no header can be smuggled in).
bool is_token(std::string_view text);
bool is_header_value(std::string_view text);

}  // namespace tessary::http
