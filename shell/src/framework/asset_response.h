#pragma once
// What the app scheme answers for a request path: an out-of-band byte answer, a file of the asset
// table (HTML with the content security policy), or nothing. The toolkit's host only turns the
// response into its own objects.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "framework/asset_table.h"

namespace tessary::framework {

// Where byte answers are fetched from; the rest of the path is the token.
inline constexpr std::string_view kByteReplyPath = "/__bridge/reply/";

struct AssetResponse {
  int status = 200;
  std::string reason = "OK";
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type, Cache-Control, CSP for HTML
  Bytes body;
};

// What a request path names. Only for requests of the app origin: the host checks that first.
struct AppSchemeTarget {
  enum class Kind { ByteReply, Asset, NotFound };
  Kind kind = Kind::NotFound;
  std::string_view token;             // ByteReply
  const AssetEntry* asset = nullptr;  // Asset
};
AppSchemeTarget resolve_app_request(const AssetTable& assets, std::string_view path);

// A byte answer: opaque bytes, never cached.
AssetResponse byte_reply_response(Bytes body);

// A file of the asset table, decompressed (blocking work: for a worker thread). HTML is never taken
// from the cache unchecked and carries `content_security_policy`; everything else is not stored.
Result<AssetResponse> asset_response(const AssetEntry& entry, const std::string& content_security_policy);

// For hosts that answer a missing file with a status rather than an error.
AssetResponse not_found_response();

}  // namespace tessary::framework
