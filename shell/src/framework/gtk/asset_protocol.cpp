// The app scheme: serves the asset table to the web view. Bodies are decompressed on the runtime's
// workers; the response is finished on the main thread.
#include <libsoup/soup.h>

#include <cstring>

#include "app_internal.h"
#include "framework/runtime.h"

namespace tessary::framework {

void GtkApp::register_app_scheme() {
  webkit_web_context_register_uri_scheme(web_context_.get(), kAppScheme, &GtkApp::on_scheme_request, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(web_context_.get());
  // Secure and CORS-enabled: module scripts, the module worker and WebAssembly load from it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

namespace {
constexpr std::string_view kBinaryReplyPath = "/__bridge/reply/";

void finish_with_bytes(WebKitURISchemeRequest* request, Bytes body, const std::string& type,
                       const std::string* content_security_policy) {
  auto* owned = new Bytes(std::move(body));
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<Bytes*>(data); }, owned));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes.get()));

  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Cache-Control", content_security_policy ? "no-cache" : "no-store");
  if (content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_not_found(WebKitURISchemeRequest* request, const char* uri) {
  GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file: %s", uri ? uri : ""));
  webkit_uri_scheme_request_finish_error(request, error.get());
}
}  // namespace

void GtkApp::answer_binary_reply(WebKitURISchemeRequest* request, std::string_view token) {
  auto bytes = take_binary_reply(token);
  if (!bytes) return finish_not_found(request, webkit_uri_scheme_request_get_uri(request));
  finish_with_bytes(request, std::move(*bytes), "application/octet-stream", nullptr);
}

void GtkApp::on_scheme_request(WebKitURISchemeRequest* raw_request, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  auto request = share_object(raw_request);
  const char* uri = webkit_uri_scheme_request_get_uri(raw_request);

  const char* path = webkit_uri_scheme_request_get_path(raw_request);
  if (app->is_app_page_uri(uri) && path && std::string_view(path).starts_with(kBinaryReplyPath)) {
    app->answer_binary_reply(raw_request, std::string_view(path).substr(kBinaryReplyPath.size()));
    return;
  }

  const AssetEntry* entry = nullptr;
  if (app->is_app_page_uri(uri)) {
    entry = resolve_asset(*app->context_.assets, webkit_uri_scheme_request_get_path(raw_request));
  }
  if (!entry) return finish_not_found(raw_request, uri);

  const std::string csp = app->context_.content_security_policy;
  Runtime::instance().spawn([request = std::move(request), entry, csp]() mutable {
    auto body = decompress_asset(*entry);
    Runtime::post_main([request = std::move(request), entry, csp, body = std::move(body)]() mutable {
      if (!body) {
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, body.error().c_str()));
        webkit_uri_scheme_request_finish_error(request.get(), error.get());
        return;
      }
      const bool html = is_html(entry->path);
      finish_with_bytes(request.get(), std::move(body).value(), std::string(mime_type_for(entry->path)),
                        html ? &csp : nullptr);
    });
  });
}

}  // namespace tessary::framework
