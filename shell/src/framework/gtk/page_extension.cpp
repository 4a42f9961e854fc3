// Loaded into the web process: holds the byte pieces the UI process shares as sealed memory files,
// and reads each one straight into an ArrayBuffer when the app page's bridge script takes it. (An
// ArrayBuffer over the file's mapping would save that copy, but the web process forbids buffers
// outside JavaScriptCore's own heap.) The other way, it shares the page's upload pieces with the UI
// process as sealed memory files instead of base64 text in a script message.
#include <gio/gunixfdlist.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "base/gobject_ptr.h"
#include "framework/gtk/page_extension_protocol.h"
#include "framework/gtk/shared_piece.h"

namespace {

using tessary::GErrorPtr;
using tessary::GObjectPtr;
using tessary::OwnedFd;

// A piece is a sealed memory file, or (small ones) the bytes of the message that carried it.
struct HeldPiece {
  OwnedFd fd;
  std::size_t size;
  tessary::GBytesPtr bytes;
};

std::string app_prefix;  // "<app origin>/", from the UI process
// Pieces shared with each page and not taken yet, by token; a new document drops its page's.
std::map<guint64, std::map<std::string, HeldPiece, std::less<>>> held_pieces;

void reply(WebKitUserMessage* message, const char* error) {
  webkit_user_message_send_reply(message, webkit_user_message_new(tessary::framework::kPieceMessage,
                                                                  error ? g_variant_new_string(error) : nullptr));
}

// The page's pieces already held and their bytes; false (answered) when one more would pass the bounds.
bool room_for(WebKitUserMessage* message, const std::map<std::string, HeldPiece, std::less<>>& pieces,
              std::size_t size) {
  using namespace tessary::framework;
  std::size_t held_bytes = 0;
  for (const auto& entry : pieces) held_bytes += entry.second.size;
  if (pieces.size() >= kMaxHeldPieces || held_bytes + size > kMaxHeldBytes) {
    reply(message, "too many pieces held");
    return false;
  }
  return true;
}

// A small piece carried in the message itself: held as the message's own bytes (a copy WebKit made
// for this process, so nobody else can change them).
gboolean on_inline_piece(WebKitWebPage* page, WebKitUserMessage* message) {
  using namespace tessary::framework;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(say)"))) {
    reply(message, "malformed piece");
    return TRUE;
  }
  const gchar* token = nullptr;
  GVariant* raw_data = nullptr;
  g_variant_get(parameters, "(&s@ay)", &token, &raw_data);
  tessary::GBytesPtr bytes(g_variant_get_data_as_bytes(raw_data));
  g_variant_unref(raw_data);
  const std::size_t size = g_bytes_get_size(bytes.get());
  if (size == 0 || size > kMaxInlinePiece) {
    reply(message, "a piece of the wrong size");
    return TRUE;
  }
  auto& pieces = held_pieces[webkit_web_page_get_id(page)];
  if (!room_for(message, pieces, size)) return TRUE;
  pieces.insert_or_assign(token, HeldPiece{OwnedFd(), size, std::move(bytes)});
  reply(message, nullptr);
  return TRUE;
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  using namespace tessary::framework;
  if (g_strcmp0(webkit_user_message_get_name(message), kInlinePieceMessage) == 0) {
    return on_inline_piece(page, message);
  }
  if (g_strcmp0(webkit_user_message_get_name(message), kPieceMessage) != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(st)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1) {
    reply(message, "malformed piece");
    return TRUE;
  }
  const gchar* token = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &token, &size);
  auto& pieces = held_pieces[webkit_web_page_get_id(page)];
  if (!room_for(message, pieces, size)) return TRUE;
  GError* raw_error = nullptr;
  OwnedFd fd(g_unix_fd_list_get(fds, 0, &raw_error));
  const GErrorPtr error(raw_error);
  if (!fd) {
    reply(message, error ? error->message : "no piece");
    return TRUE;
  }
  if (auto checked = check_piece(fd.get(), static_cast<std::size_t>(size), kMaxSharedPiece); !checked) {
    reply(message, checked.error().c_str());
    return TRUE;
  }
  pieces.insert_or_assign(token, HeldPiece{std::move(fd), static_cast<std::size_t>(size), nullptr});
  reply(message, nullptr);
  return TRUE;
}

// The page's take function: the piece's bytes in a new ArrayBuffer, once.
JSCValue* take_piece(const char* token, gpointer page_id) {
  JSCContext* context = jsc_context_get_current();
  auto& pieces = held_pieces[*static_cast<guint64*>(page_id)];
  auto it = token ? pieces.find(std::string_view(token)) : pieces.end();
  if (it == pieces.end()) return jsc_value_new_undefined(context);
  const HeldPiece piece = std::move(it->second);
  pieces.erase(it);
  GObjectPtr<JSCValue> array(jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, piece.size));
  gsize length = 0;
  auto* data = static_cast<std::uint8_t*>(jsc_value_typed_array_get_data(array.get(), &length));
  if (!data || length != piece.size) return jsc_value_new_undefined(context);
  if (piece.bytes) {
    std::memcpy(data, g_bytes_get_data(piece.bytes.get(), nullptr), length);
  } else if (!tessary::framework::read_piece(piece.fd.get(), {data, length})) {
    return jsc_value_new_undefined(context);
  }
  return jsc_value_typed_array_get_buffer(array.get());
}

WebKitWebExtension* the_extension = nullptr;

// The page's send function: one upload piece's bytes into a sealed memory file, sent to the UI
// process under a fresh token; answers the token, or undefined (the bridge script then sends the
// bytes as text).
JSCValue* send_piece(JSCValue* bytes, gpointer page_id) {
  using namespace tessary::framework;
  JSCContext* context = jsc_context_get_current();
  WebKitWebPage* page =
      the_extension ? webkit_web_extension_get_page(the_extension, *static_cast<guint64*>(page_id)) : nullptr;
  if (!page || !bytes || !jsc_value_is_typed_array(bytes) ||
      jsc_value_typed_array_get_type(bytes) != JSC_TYPED_ARRAY_UINT8) {
    return jsc_value_new_undefined(context);
  }
  gsize length = 0;
  const auto* data = static_cast<const std::uint8_t*>(jsc_value_typed_array_get_data(bytes, &length));
  if (!data || length == 0 || length > kMaxUploadPiece) return jsc_value_new_undefined(context);
  auto piece = seal_piece({data, length});
  if (!piece) return jsc_value_new_undefined(context);
  GObjectPtr<GUnixFDList> fds(g_unix_fd_list_new());
  if (g_unix_fd_list_append(fds.get(), piece->get(), nullptr) < 0) return jsc_value_new_undefined(context);
  tessary::GCharPtr first(g_uuid_string_random());
  tessary::GCharPtr second(g_uuid_string_random());
  const std::string token = std::string(first.get()) + second.get();
  webkit_web_page_send_message_to_view(
      page,
      webkit_user_message_new_with_fd_list(
          kUploadPieceMessage, g_variant_new("(st)", token.c_str(), static_cast<guint64>(length)), fds.get()),
      nullptr, nullptr, nullptr);
  return jsc_value_new_string(context, token.c_str());
}

void define_function(JSCContext* context, const char* name, GCallback callback, guint64 page_id, GType parameter) {
  GObjectPtr<JSCValue> function(jsc_value_new_function(
      context, name, callback, new guint64(page_id), [](gpointer id) { delete static_cast<guint64*>(id); },
      JSC_TYPE_VALUE, 1, parameter));
  GObjectPtr<JSCValue> global(jsc_context_get_global_object(context));
  jsc_value_object_define_property_data(global.get(), name, JSC_VALUE_PROPERTY_CONFIGURABLE, function.get());
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  const guint64 page_id = webkit_web_page_get_id(page);
  held_pieces.erase(page_id);
  // Only the app's own page gets the function; any other document never sees a piece.
  const char* uri = webkit_frame_get_uri(frame);
  if (app_prefix.empty() || !uri || !g_str_has_prefix(uri, app_prefix.c_str())) return;
  GObjectPtr<JSCContext> context(webkit_frame_get_js_context_for_script_world(frame, world));
  define_function(context.get(), tessary::framework::kTakePieceFunction, G_CALLBACK(take_piece), page_id,
                  G_TYPE_STRING);
  define_function(context.get(), tessary::framework::kSendPieceFunction, G_CALLBACK(send_piece), page_id,
                  JSC_TYPE_VALUE);
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* user_data) {
  the_extension = extension;
  auto* data = const_cast<GVariant*>(user_data);
  if (data && g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) app_prefix = g_variant_get_string(data, nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
