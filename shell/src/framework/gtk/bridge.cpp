// The command bridge: the page's messages arrive over a WebKit script-message handler with reply.
#include <jsc/jsc.h>
#include <algorithm>

#include <cstring>

#include "app_internal.h"
#include "framework/body_stream.h"
#include "framework/bridge_message.h"
#include "framework/gtk/page_extension_protocol.h"

namespace tessary::framework {
namespace {

constexpr const char* kHandlerName = "tessary";
// The bridge script sends the piece again as text on this answer.
constexpr std::string_view kUploadPieceMissingText = "the shared upload piece did not arrive";
static_assert(kMaxUploadPiece == BodyStream::kMaxPiece, "an upload piece is one body stream piece");

const char kBridgeScript[] =
#include "bridge_script.inc"
    ;

// Answers one page message through its WebKit reply, on the main thread.
class ScriptReplySink final : public ReplySink, public std::enable_shared_from_this<ScriptReplySink> {
 public:
  ScriptReplySink(GtkApp* app, WebKitScriptMessageReply* reply, JSCContext* context)
      : app_(app), reply_(webkit_script_message_reply_ref(reply)), context_(ref_object(context)) {}
  ~ScriptReplySink() override { webkit_script_message_reply_unref(reply_); }

  void deliver(Reply reply) override {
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
    JSCContext* ctx = context_.get();
    GObjectPtr<JSCValue> result(jsc_value_new_object(ctx, nullptr, nullptr));
    set(result.get(), "ok", GObjectPtr<JSCValue>(jsc_value_new_boolean(ctx, ok)));
    set(result.get(), key, GObjectPtr<JSCValue>(jsc_value_new_string(ctx, text.c_str())));
    webkit_script_message_reply_return_value(reply_, result.get());
  }

  static void set(JSCValue* object, const char* name, const GObjectPtr<JSCValue>& value) {
    jsc_value_object_set_property(object, name, value.get());
  }

  GtkApp* app_;
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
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

// The request a message carries: JSON arguments, or a byte body (base64 text) with its headers.
// Anything malformed is refused here, before a command sees it.
Result<InvokeRequest> read_request(JSCValue* message, const std::vector<std::string>& text_argument_commands) {
  InvokeRequest request;
  request.command = string_property(message, "c");
  if (has_property(message, "b")) {
    auto bytes = decode_base64_body(string_property(message, "b"));
    if (!bytes) return fail(std::move(bytes).error());
    auto headers = parse_body_headers(string_property(message, "h"));
    if (!headers) return fail(std::move(headers).error());
    request.payload = RawBody{std::move(bytes).value(), std::move(headers).value()};
  } else if (std::find(text_argument_commands.begin(), text_argument_commands.end(), request.command) !=
             text_argument_commands.end()) {
    request.payload = ArgumentText{string_property(message, "a")};  // the command reads its own text
  } else {
    auto args = parse_arguments(string_property(message, "a"));
    if (!args) return fail(std::move(args).error());
    request.payload = std::move(args).value();
  }
  return request;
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

bool GtkApp::is_app_page_uri(const char* uri) const {
  if (!uri) return false;
  const std::string prefix = std::string(kAppOrigin) + "/";
  return std::strncmp(uri, prefix.c_str(), prefix.size()) == 0;
}

gboolean GtkApp::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                   gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  Responder responder(std::make_shared<ScriptReplySink>(app, reply, jsc_value_get_context(message)));

  // Only the bridge script knows the token, and it is injected only into the app origin's top frame;
  // the page shown must still be the app's own.
  if (!jsc_value_is_object(message) || string_property(message, "n") != app->bridge_token_ ||
      !app->is_app_page_uri(webkit_web_view_get_uri(app->web_view_))) {
    responder.reject_text("command refused: it did not come from the app's own page");
    return TRUE;
  }

  if (has_property(message, "s")) {
    app->on_body_message(message, std::move(responder));
    return TRUE;
  }

  auto request = read_request(message, app->options_.text_argument_commands);
  if (!request) {
    responder.reject_text(request.error());
    return TRUE;
  }
  app->route(std::move(request).value(), std::move(responder));
  return TRUE;
}

// Request bodies sent in pieces: "open" answers a rid for a body of the given length, "put" hands
// over the next piece (answered once it fits), "fail" says the page could not read its source.
void GtkApp::on_body_message(JSCValue* message, Responder responder) {
  const auto step = string_property(message, "s");
  if (step == "open") {
    GObjectPtr<JSCValue> length(jsc_value_object_get_property(message, "l"));
    const double value = length && jsc_value_is_number(length.get()) ? jsc_value_to_double(length.get()) : -1;
    if (!(value >= 0 && value <= 9007199254740991.0) ||
        value != static_cast<double>(static_cast<std::uint64_t>(value))) {
      return responder.reject_text("invalid upload body: the length is not a whole number of bytes");
    }
    auto stream = BodyStream::open(static_cast<std::uint64_t>(value));
    if (!stream) return responder.reject_text("too many upload bodies are open");
    receive_upload_pieces();
    return responder.resolve(OrderedJson(resources_.add(std::move(stream))));
  }
  GObjectPtr<JSCValue> id(jsc_value_object_get_property(message, "u"));
  const double rid = id && jsc_value_is_number(id.get()) ? jsc_value_to_double(id.get()) : 0;
  auto stream = rid >= 1 && rid <= 4294967295.0 ? resources_.get<BodyStream>(static_cast<Rid>(rid)) : nullptr;
  if (!stream) return responder.reject_text("the upload was stopped");
  if (step == "put") {
    // A piece the page's extension shared: named by its token, its bytes already here.
    if (const auto shared = string_property(message, "t"); !shared.empty()) {
      auto bytes = take_upload_piece(shared);
      if (!bytes) return responder.reject_text(std::string(kUploadPieceMissingText));
      return stream->put(std::move(bytes).value(), std::move(responder));
    }
    const auto text = string_property(message, "b");
    if (text.size() > BodyStream::kMaxPiece / 3 * 4 + 4) {
      return responder.reject_text("an upload body piece is larger than " + std::to_string(BodyStream::kMaxPiece) +
                                   " bytes");
    }
    auto bytes = decode_base64_body(text);
    if (!bytes) return responder.reject_text(bytes.error());
    return stream->put(std::move(bytes).value(), std::move(responder));
  }
  if (step == "fail") {
    stream->fail("the file to upload could not be read");
    return responder.resolve_null();
  }
  responder.reject_text("invalid upload body step");
}

std::string GtkApp::stash_binary_reply(Bytes bytes) {
  // Never dropped: the bytes were already taken from their source, so the page fetches each one (it
  // does so at once); answers of a page that went away are freed with its other state.
  auto token = random_token();
  binary_replies_.emplace(token, std::move(bytes));
  return token;
}

std::optional<Bytes> GtkApp::take_binary_reply(std::string_view token) {
  auto it = binary_replies_.find(token);
  if (it == binary_replies_.end()) return std::nullopt;
  auto bytes = std::move(it->second);
  binary_replies_.erase(it);
  return bytes;
}

void GtkApp::route(InvokeRequest request, Responder responder) {
  const std::string command = request.command;
  if (command.starts_with("plugin:")) {
    const auto bar = command.find('|');
    const auto plugin_name = bar == std::string::npos ? std::string() : command.substr(7, bar - 7);
    const auto short_name = bar == std::string::npos ? std::string() : command.substr(bar + 1);
    if (!context_.capability.allows(context_.main_window.label, command)) {
      responder.reject_text(not_allowed_text(command, context_.main_window.label));
      return;
    }
    auto it = plugins_.find(plugin_name);
    if (it == plugins_.end() || !it->second->invoke(short_name, request, responder, *this)) {
      if (!responder.answered()) responder.reject_text(command_not_found_text(command));
    }
    return;
  }
  if (!handler_ || !handler_(request, responder, *this)) {
    if (!responder.answered()) responder.reject_text(command_not_found_text(command));
  }
}

}  // namespace tessary::framework
