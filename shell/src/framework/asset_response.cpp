/*
 * Builds toolkit-neutral responses for the app scheme. resolve_app_request sorts a path into a
 * byte reply, an asset or not-found. byte_reply_response and asset_response both go through
 * ok_response, where the presence of a content security policy pointer sets both the cache header
 * and the policy header. not_found_response is a fixed 404.
 */
#include "framework/asset_response.h"

namespace tessary::framework {
namespace {

AssetResponse ok_response(Bytes body, std::string type, const std::string* content_security_policy) {
  AssetResponse response;
  response.content_type = type;
  response.headers.emplace_back("Content-Type", std::move(type));
  // Example: an HTML asset gets "no-cache" plus its policy, while a script or a byte reply gets
  // "no-store" and no policy.
  response.headers.emplace_back("Cache-Control", content_security_policy ? "no-cache" : "no-store");
  if (content_security_policy) response.headers.emplace_back("Content-Security-Policy", *content_security_policy);
  response.body = std::move(body);
  return response;
}

}  // namespace

AppSchemeTarget resolve_app_request(const AssetTable& assets, std::string_view path) {
  AppSchemeTarget target;
  if (path.starts_with(kByteReplyPath)) {
    target.kind = AppSchemeTarget::Kind::ByteReply;
    // The token is a view into `path`, so it is valid only as long as the caller's path string is.
    target.token = path.substr(kByteReplyPath.size());
    return target;
  }
  // Paths outside the byte-reply prefix go to the asset table, and a path with no entry there
  // becomes NotFound.
  target.asset = resolve_asset(assets, path);
  target.kind = target.asset ? AppSchemeTarget::Kind::Asset : AppSchemeTarget::Kind::NotFound;
  return target;
}

AssetResponse byte_reply_response(Bytes body) {
  return ok_response(std::move(body), "application/octet-stream", nullptr);
}

Result<AssetResponse> asset_response(const AssetEntry& entry, const std::string& content_security_policy) {
  auto body = decompress_asset(entry);
  if (!body) return fail(std::move(body).error());
  // Only HTML passes the policy pointer; every other file passes null and so is never stored.
  return ok_response(std::move(body).value(), std::string(mime_type_for(entry.path)),
                     is_html(entry.path) ? &content_security_policy : nullptr);
}

AssetResponse not_found_response() {
  AssetResponse response;
  response.status = 404;
  response.reason = "Not Found";
  response.content_type = "text/plain";
  response.headers.emplace_back("Content-Type", "text/plain");
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

}  // namespace tessary::framework
