// The command bridge: the page's messages arrive as web messages of the app page's top document, each
// with an id; the answer goes back as a web message naming it.
#include "framework/app.h"
#include "framework/bridge_request.h"
#include "framework/navigation_policy.h"
#include "platform/windows/wide_text.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using platform::windows::to_utf8;
using platform::windows::to_wide;

namespace {

// The id of a message that begins {"i":<digits>, as every message of the bridge script does; empty otherwise.
std::string leading_id(std::wstring_view json) {
  constexpr std::wstring_view kStart = LR"({"i":)";
  if (!json.starts_with(kStart)) return {};
  const auto digits = json.substr(kStart.size(), 20);
  const auto end = digits.find_first_not_of(L"0123456789");
  if (end == 0 || end == std::wstring_view::npos || digits[end] != L',') return {};
  return to_utf8(digits.substr(0, end));
}

}  // namespace

// Answers one page message with a web message naming its id; dropped when the page is gone.
class WebViewHost::ReplySinkImpl final : public ReplySink {
 public:
  ReplySinkImpl(std::shared_ptr<WebViewHost*> host, std::uint64_t page, std::string id)
      : host_(std::move(host)), page_(page), id_(std::move(id)) {}
  void deliver(Reply reply) override {
    if (WebViewHost* host = *host_) host->post_reply(page_, id_, reply);
  }

 private:
  std::shared_ptr<WebViewHost*> host_;
  std::uint64_t page_;
  std::string id_;
};

HRESULT WebViewHost::on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  if (!args) return S_OK;
  // Only the app page's top document talks to the shell; any other page is not answered at all.
  const auto source = to_utf8(take_string([&](LPWSTR* out) { return args->get_Source(out); }));
  if (!is_app_page_address(source, kAppOrigin)) return S_OK;
  const auto wide = take_string([&](LPWSTR* out) { return args->get_WebMessageAsJson(out); });
  if (wide.size() > services_.max_message_chars) {
    if (auto id = leading_id(wide); !id.empty()) {
      Responder(std::make_shared<ReplySinkImpl>(self_, page_, std::move(id)))
          .reject_text("invalid args: the message is larger than " + std::to_string(services_.max_message_chars) +
                       " characters");
    }
    return S_OK;
  }
  auto fields = parse_bridge_fields(to_utf8(wide));
  // Without an id there is nothing to answer: the bridge script always sends one.
  if (!fields || fields->id.empty()) return S_OK;
  Responder responder(std::make_shared<ReplySinkImpl>(self_, page_, fields->id));
  if (fields->token != bridge_token_) return responder.reject_text(std::string(kNotFromAppPageText)), S_OK;
  if (fields->has_step) {
    // Pieces cross as base64 text here: there is no shared memory between the page and the shell.
    answer_upload_step(*fields, services_.app->resources(), std::move(responder),
                       [](std::string_view) { return std::optional<Bytes>(); });
    return S_OK;
  }
  auto request = read_request(*fields, services_.text_argument_commands);
  if (!request) return responder.reject_text(request.error()), S_OK;
  if (services_.route) services_.route(std::move(request).value(), std::move(responder));
  return S_OK;
}

void WebViewHost::post_reply(std::uint64_t page, const std::string& id, const Reply& reply) {
  if (page != page_ || !view_) return;
  OrderedJson answer = OrderedJson::object();
  answer["i"] = OrderedJson::parse(id, nullptr, false);  // as the page wrote it
  answer["ok"] = reply.ok;
  if (reply.kind == Reply::Kind::Bytes) {
    // Web messages carry text only: the script fetches the bytes from the app scheme by a one-shot token.
    answer["bin"] = byte_replies_.stash(reply.bytes);
  } else {
    answer["json"] = reply.json;
  }
  view_->PostWebMessageAsJson(to_wide(answer.dump(-1, ' ', false, Json::error_handler_t::replace)).c_str());
}

}  // namespace tessary::framework::win32
