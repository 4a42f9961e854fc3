// The app scheme: serves the asset table to the web view. Bodies are decompressed on the runtime's
// workers; the response is finished on the main thread.
#include <libsoup/soup.h>

#include <cstring>

#include "app_internal.h"
#include "runtime.h"

namespace tessary::framework {

// `this` is passed as user data with no destroy notify, so the GtkApp must outlive the web
// context's calls to this handler.
void GtkApp::register_app_scheme() {
  webkit_web_context_register_uri_scheme(web_context_.get(), kAppScheme, &GtkApp::on_scheme_request, this, nullptr);
  auto* security = webkit_web_context_get_security_manager(web_context_.get());
  // Secure and CORS-enabled: module scripts, the module worker and WebAssembly load from it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

void GtkApp::on_scheme_request(WebKitURISchemeRequest* raw_request, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  auto request = share_object(raw_request);
  const char* uri = webkit_uri_scheme_request_get_uri(raw_request);

  const AssetEntry* entry = nullptr;
  // URIs that are not the app page get no lookup and fall through to not-found.
  if (app->is_app_page_uri(uri)) {
    entry = resolve_asset(*app->context_.assets, webkit_uri_scheme_request_get_path(raw_request));
  }
  if (!entry) {
    // A missing entry finishes at once with a G_IO_ERROR_NOT_FOUND error, not a 404 response. A
    // null uri prints as empty.
    GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file: %s", uri ? uri : ""));
    webkit_uri_scheme_request_finish_error(raw_request, error.get());
    return;
  }

  // The policy is copied into the task, so the worker does not read context_.
  const std::string csp = app->context_.content_security_policy;
  Runtime::instance().spawn([request = std::move(request), entry, csp]() mutable {
    auto body = decompress_asset(*entry);
    // Decompression runs on the worker; the request is finished on the main thread after this
    // post.
    Runtime::post_main([request = std::move(request), entry, csp, body = std::move(body)]() mutable {
      if (!body) {
        // The decompression error text becomes the message of a G_IO_ERROR_FAILED error.
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, body.error().c_str()));
        webkit_uri_scheme_request_finish_error(request.get(), error.get());
        return;
      }
      // The decompressed Bytes go to the heap and are wrapped without copying; the free function
      // deletes them when the last GBytes reference is dropped.
      auto* owned = new Bytes(std::move(body).value());
      GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                 [](gpointer data) { delete static_cast<Bytes*>(data); }, owned);
      GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
      const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
      // The size is read first. Dropping this reference leaves the buffer alive, because the
      // memory stream holds its own reference to the GBytes.
      g_bytes_unref(bytes);

      GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
      webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
      const std::string type(mime_type_for(entry->path));
      webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
      SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      soup_message_headers_append(headers, "Content-Type", type.c_str());
      soup_message_headers_append(headers, "Cache-Control", "no-cache");
      // Every asset gets no-cache, but only HTML gets the content security policy.
      if (is_html(entry->path)) soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
      webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
      webkit_uri_scheme_request_finish_with_response(request.get(), response.get());
    });
  });
}

}  // namespace tessary::framework
