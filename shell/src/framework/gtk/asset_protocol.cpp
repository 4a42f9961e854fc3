// The app scheme: serves the asset table to the web view. Bodies are decompressed on the runtime's
// workers; the response is finished on the main thread.
#include <libsoup/soup.h>

#include <cstring>

#include "app_internal.h"
#include "framework/asset_response.h"
#include "framework/runtime.h"

namespace tessary::framework {

// Needs web_context_ to exist already; this is passed with no destroy notify, so the context keeps
// a plain pointer to the app for every later request.
void GtkApp::register_app_scheme() {
  webkit_web_context_register_uri_scheme(web_context_.get(), kAppScheme, &GtkApp::on_scheme_request, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(web_context_.get());
  // Secure and CORS-enabled: module scripts, the module worker and WebAssembly load from it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

namespace {

void finish_with(WebKitURISchemeRequest* request, AssetResponse answer) {
  // The body moves to the heap so the GBytes can point at it without a copy; the free func deletes
  // it once the last reference to the bytes is released.
  auto* owned = new Bytes(std::move(answer.body));
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<Bytes*>(data); }, owned));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes.get()));

  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), answer.reason.c_str());
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_not_found(WebKitURISchemeRequest* request, const char* uri) {
  // A null uri is reported with an empty name rather than handing null to the format string.
  GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file: %s", uri ? uri : ""));
  webkit_uri_scheme_request_finish_error(request, error.get());
}
}  // namespace

void GtkApp::answer_binary_reply(WebKitURISchemeRequest* request, std::string_view token) {
  // If the store has nothing under the token, the request fails as not found instead of getting an
  // empty body.
  auto bytes = byte_replies_.take(token);
  if (!bytes) return finish_not_found(request, webkit_uri_scheme_request_get_uri(request));
  finish_with(request, byte_reply_response(std::move(*bytes)));
}

void GtkApp::on_scheme_request(WebKitURISchemeRequest* raw_request, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  // A shared reference keeps the request alive while the worker and the main-thread task hold it;
  // raw_request serves only the answers given synchronously here.
  auto request = share_object(raw_request);
  const char* uri = webkit_uri_scheme_request_get_uri(raw_request);
  const char* path = webkit_uri_scheme_request_get_path(raw_request);
  // Only the app origin is served; its paths name a byte answer or a file of the asset table.
  if (!app->is_app_page_uri(uri) || !path) return finish_not_found(raw_request, uri);
  const auto target = resolve_app_request(*app->context_.assets, path);
  if (target.kind == AppSchemeTarget::Kind::ByteReply) return app->answer_binary_reply(raw_request, target.token);
  if (target.kind == AppSchemeTarget::Kind::NotFound) return finish_not_found(raw_request, uri);

  const AssetEntry* entry = target.asset;
  // The policy is copied so the worker never reads context_; the entry is a pointer into the asset
  // table.
  const std::string csp = app->context_.content_security_policy;
  // Building the response, decompression included, is the slow part and alone runs on a worker.
  // The request moves into the worker and then into the main-thread task, so one reference travels
  // the whole way.
  Runtime::instance().spawn([request = std::move(request), entry, csp]() mutable {
    auto response = asset_response(*entry, csp);
    Runtime::post_main([request = std::move(request), response = std::move(response)]() mutable {
      // A failed asset_response ends the request with its error text as G_IO_ERROR_FAILED instead
      // of a response.
      if (!response) {
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, response.error().c_str()));
        webkit_uri_scheme_request_finish_error(request.get(), error.get());
        return;
      }
      finish_with(request.get(), std::move(response).value());
    });
  });
}

}  // namespace tessary::framework
