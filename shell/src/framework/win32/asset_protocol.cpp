// The app scheme: the asset table served to the view. Bodies are decompressed on the runtime's workers;
// the answer is finished on the UI thread, through the request's deferral, completed once.
#include <shlwapi.h>

#include "framework/app.h"
#include "framework/asset_response.h"
#include "framework/navigation_policy.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using Microsoft::WRL::ComPtr;
using platform::windows::to_utf8;
using platform::windows::to_wide;

namespace {

// Joins the headers as "Name: value" lines separated by CRLF with none trailing, the form
// CreateWebResourceResponse takes; no headers gives an empty string.
std::string header_lines(const AssetResponse& response) {
  std::string lines;
  for (const auto& [name, value] : response.headers) {
    if (!lines.empty()) lines += "\r\n";
    lines += name;
    lines += ": ";
    lines += value;
  }
  return lines;
}

// "tessary://localhost/a/b?x#y" -> "/a/b"; only called for app pages.
std::string uri_path(std::string_view uri) {
  // Drops the origin's length without checking it, so the caller must have matched the origin
  // first.
  auto rest = uri.substr(std::string_view(kAppOrigin).size());
  return std::string(rest.substr(0, rest.find_first_of("?#")));
}

// Used when a worker's asset_response fails: a 500 with no body, marked no-store so the browser
// keeps no copy of it.
AssetResponse failed_response() {
  AssetResponse failed;
  failed.status = 500;
  failed.reason = "Internal Server Error";
  failed.headers = {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}};
  return failed;
}

}  // namespace

HRESULT WebViewHost::on_web_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  // A request that can't be read is left to the runtime's default handling.
  if (!args || FAILED(args->get_Request(&request)) || !request) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return request->get_Uri(out); }));
  if (!is_app_page_address(uri, kAppOrigin)) return S_OK;  // not ours: the runtime's own handling
  const auto target = resolve_app_request(*services_.context->assets, uri_path(uri));
  if (target.kind == AppSchemeTarget::Kind::ByteReply) {
    // The byte-reply token is taken, so a second request for it gets not found.
    auto bytes = byte_replies_.take(target.token);
    answer_resource(args, bytes ? byte_reply_response(std::move(*bytes)) : not_found_response());
    return S_OK;
  }
  if (target.kind == AppSchemeTarget::Kind::NotFound) {
    answer_resource(args, not_found_response());
    return S_OK;
  }
  // Asset bodies are built off the UI thread: the deferral keeps the request open until the posted
  // completion runs.
  auto pending = std::make_unique<PendingAsset>();
  pending->args = args;
  // Without a deferral the request cannot wait, so the handler reports failure.
  if (FAILED(args->GetDeferral(&pending->deferral)) || !pending->deferral) return E_FAIL;
  const std::uint64_t id = next_asset_++;
  pending_assets_.emplace(id, std::move(pending));
  Runtime::instance().spawn(
      [self = self_, id, entry = target.asset, csp = services_.context->content_security_policy]() {
        auto response = asset_response(*entry, csp);
        Runtime::post_main([self, id, response = std::move(response)]() mutable {
          WebViewHost* host = *self;
          if (!host) return;
          const auto found = host->pending_assets_.find(id);
          if (found == host->pending_assets_.end()) return;  // the view closed first and completed it
          // The entry is erased before answering so no later lookup of this id finds it.
          auto waiting = std::move(found->second);
          host->pending_assets_.erase(found);
          host->answer_resource(waiting->args.Get(), response ? std::move(response).value() : failed_response());
          waiting->deferral->Complete();
        });
      });
  return S_OK;
}

void WebViewHost::answer_resource(ICoreWebView2WebResourceRequestedEventArgs* args, AssetResponse response) {
  // Without an environment no response can be built, and the request is left unanswered.
  if (!environment_) return;
  // SHCreateMemStream copies the body, so the stream does not depend on response living on.
  auto stream = adopt(SHCreateMemStream(response.body.data(), static_cast<UINT>(response.body.size())));
  ComPtr<ICoreWebView2WebResourceResponse> answer;
  if (SUCCEEDED(environment_->CreateWebResourceResponse(stream.Get(), response.status, to_wide(response.reason).c_str(),
                                                        to_wide(header_lines(response)).c_str(), &answer))) {
    args->put_Response(answer.Get());
  }
}

}  // namespace tessary::framework::win32
