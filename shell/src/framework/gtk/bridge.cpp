// The command bridge: the page's messages arrive over a WebKit script-message handler with reply.
#include <jsc/jsc.h>

#include "app_internal.h"
#include "base/json.h"
#include "framework/body_stream.h"
#include "framework/bridge_request.h"
#include "framework/gtk/page_extension_protocol.h"
#include "framework/navigation_policy.h"

namespace tessary::framework {
namespace {

constexpr const char* kHandlerName = "tessary";
static_assert(kMaxUploadPiece == BodyStream::kMaxPiece, "an upload piece is one body stream piece");

const char kBridgeScript[] =
#include "bridge_script.inc"
    ;

using ScriptReplyPtr = Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// Answers one page message through its WebKit reply, on the main thread. The answer goes back as text, the
// reply's message, which the bridge script reads: a script value has to live in the script context WebKit
// lends the message, and WebKit ends that context once the page has sent nothing for a while, so one that
// was kept for a reply that waits (a stream's next piece) would be answered from, and ended by, a context
// WebKit has left. A page that has gone since it asked gets no answer.
class ScriptReplySink final : public ReplySink, public std::enable_shared_from_this<ScriptReplySink> {
 public:
  ScriptReplySink(GtkApp* app, WebKitScriptMessageReply* reply)
      : app_(app), reply_(webkit_script_message_reply_ref(reply)), page_(app->page_generation()) {}

  void deliver(Reply reply) override {
    if (page_ != app_->page_generation()) return;
    if (reply.kind == Reply::Kind::Bytes) {
      // Script messages carry no binary data: the bridge script takes the bytes by a token.
      return app_->hand_over_bytes(std::move(reply.bytes), [self = shared_from_this(), ok = reply.ok](
                                                               ByteAnswer kind, const std::string& token) {
        self->answer(ok, kind == ByteAnswer::Piece ? "piece" : "bin", token);
      });
    }
    answer(reply.ok, "json", reply.json);
  }

 private:
  void answer(bool ok, const char* key, const std::string& text) {
    if (page_ != app_->page_generation()) return;
    Json envelope = Json::object();
    envelope["ok"] = ok;
    envelope[key] = text;
    const auto message = envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
    webkit_script_message_reply_return_error_message(reply_.get(), message.c_str());
  }

  GtkApp* app_;
  ScriptReplyPtr reply_;
  std::uint64_t page_;  // the page that asked
};

std::string string_property(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  GCharPtr text(jsc_value_to_string(value.get()));
  return text ? std::string(text.get()) : std::string();
}

bool has_property(JSCValue* object, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  return value && !jsc_value_is_undefined(value.get());
}

double number_property(JSCValue* object, const char* name, double otherwise) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  return value && jsc_value_is_number(value.get()) ? jsc_value_to_double(value.get()) : otherwise;
}

// The members of the script's message object; what they mean is read the same way on every toolkit.
BridgeFields read_fields(JSCValue* message) {
  BridgeFields fields;
  fields.token = string_property(message, "n");
  fields.command = string_property(message, "c");
  fields.arguments = string_property(message, "a");
  fields.has_body = has_property(message, "b");
  fields.body = string_property(message, "b");
  fields.body_headers = string_property(message, "h");
  fields.has_step = has_property(message, "s");
  fields.step = string_property(message, "s");
  fields.length = number_property(message, "l", -1);
  fields.upload = number_property(message, "u", 0);
  fields.shared_piece = string_property(message, "t");
  return fields;
}

}  // namespace

void GtkApp::install_bridge() {
  std::string source(kBridgeScript);
  const std::string placeholder = "@BRIDGE_TOKEN@";
  source.replace(source.find(placeholder), placeholder.size(), bridge_token_);

  const std::string allowed = std::string(kAppOrigin) + "/*";
  const gchar* allow_list[] = {allowed.c_str(), nullptr};
  auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(user_content_.get(), script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(user_content_.get(), kHandlerName, nullptr);
  g_signal_connect(user_content_.get(), "script-message-with-reply-received::tessary",
                   G_CALLBACK(&GtkApp::on_script_message), this);
}

bool GtkApp::is_app_page_uri(const char* uri) const { return uri && is_app_page_address(uri, kAppOrigin); }

gboolean GtkApp::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                   gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  Responder responder(std::make_shared<ScriptReplySink>(app, reply));

  // Only the bridge script knows the token, and it is injected only into the app origin's top frame;
  // the page shown must still be the app's own.
  if (!jsc_value_is_object(message) || string_property(message, "n") != app->bridge_token_ ||
      !app->is_app_page_uri(webkit_web_view_get_uri(app->web_view_))) {
    responder.reject_text(std::string(kNotFromAppPageText));
    return TRUE;
  }

  const auto fields = read_fields(message);
  if (fields.has_step) {
    if (fields.step == "open") app->receive_upload_pieces();
    answer_upload_step(fields, app->resources_, std::move(responder),
                       [app](std::string_view token) { return app->take_upload_piece(token); });
    return TRUE;
  }

  auto request = read_request(fields, app->options_.text_argument_commands);
  if (!request) {
    responder.reject_text(request.error());
    return TRUE;
  }
  app->route(std::move(request).value(), std::move(responder));
  return TRUE;
}

void GtkApp::route(InvokeRequest request, Responder responder) {
  router_.route(std::move(request), std::move(responder), *this);
}

}  // namespace tessary::framework
