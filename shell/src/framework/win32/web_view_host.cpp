#include "web_view_host.h"

#include <shlwapi.h>

#include <algorithm>
#include <random>

#include "app_origin.h"
#include "com_callback.h"
#include "environment_options.h"
#include "framework/app.h"
#include "framework/asset_table.h"
#include "framework/body_stream.h"
#include "framework/bridge_message.h"
#include "framework/download_names.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {

using Microsoft::WRL::ComPtr;
using platform::windows::to_utf8;
using platform::windows::to_wide;

namespace {

constexpr std::string_view kBinaryReplyPath = "/__bridge/reply/";
constexpr std::string_view kRefusedText = "command refused: it did not come from the app's own page";
constexpr int kMaxFailures = 3;
constexpr auto kFailureWindow = std::chrono::seconds(60);

std::string uri_path(std::string_view uri) {
  // "tessary://localhost/a/b?x#y" -> "/a/b"; only called for app-origin addresses.
  const auto after_scheme = uri.find("://");
  auto rest = uri.substr(after_scheme + 3);
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return "/";
  rest = rest.substr(slash);
  return std::string(rest.substr(0, rest.find_first_of("?#")));
}

bool is_web_address(std::string_view uri) { return uri.starts_with("https://") || uri.starts_with("http://"); }

std::string windows_path(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

const std::string* string_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

// The request a message carries: JSON arguments, or a byte body (base64 text) with its headers.
Result<InvokeRequest> read_request(const Json& message, const std::vector<std::string>& text_argument_commands) {
  InvokeRequest request;
  const auto* command = string_member(message, "c");
  request.command = command ? *command : std::string();
  const auto* body = string_member(message, "b");
  if (message.contains("b")) {
    auto bytes = decode_base64_body(body ? *body : std::string());
    if (!bytes) return fail(std::move(bytes).error());
    const auto* header_text = string_member(message, "h");
    auto headers = parse_body_headers(header_text ? *header_text : std::string());
    if (!headers) return fail(std::move(headers).error());
    request.payload = RawBody{std::move(bytes).value(), std::move(headers).value()};
    return request;
  }
  const auto* arguments = string_member(message, "a");
  const std::string text = arguments ? *arguments : std::string();
  if (std::find(text_argument_commands.begin(), text_argument_commands.end(), request.command) !=
      text_argument_commands.end()) {
    request.payload = ArgumentText{text};
    return request;
  }
  auto parsed = parse_arguments(text);
  if (!parsed) return fail(std::move(parsed).error());
  request.payload = std::move(parsed).value();
  return request;
}

std::string random_token() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token.push_back(kDigits[device() % 16]);
  return token;
}

}  // namespace

// An app-scheme answer waiting for its body: its arguments and deferral stay on the UI thread.
struct WebViewHost::PendingAsset {
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
  ComPtr<ICoreWebView2Deferral> deferral;
};

struct WebViewHost::PageDownload {
  std::string uri;
  std::string path;
  ComPtr<ICoreWebView2DownloadOperation> operation;
  EventRegistration state_changed;
};

// Answers one page message with a web message naming its id; dropped when the page is gone.
class WebViewHost::ReplySinkImpl final : public ReplySink {
 public:
  ReplySinkImpl(std::shared_ptr<WebViewHost*> host, std::uint64_t page, double id)
      : host_(std::move(host)), page_(page), id_(id) {}
  void deliver(Reply reply) override {
    if (WebViewHost* host = *host_) host->post_reply(page_, id_, reply);
  }

 private:
  std::shared_ptr<WebViewHost*> host_;
  std::uint64_t page_;
  double id_;
};

WebViewHost::WebViewHost(HostServices services, std::string bridge_token, std::string bridge_script)
    : services_(std::move(services)),
      bridge_token_(std::move(bridge_token)),
      bridge_script_(std::move(bridge_script)),
      self_(std::make_shared<WebViewHost*>(this)) {
  const std::string placeholder = "@BRIDGE_TOKEN@";
  if (const auto at = bridge_script_.find(placeholder); at != std::string::npos) {
    bridge_script_.replace(at, placeholder.size(), bridge_token_);
  }
}

WebViewHost::~WebViewHost() {
  *self_ = nullptr;
  close();
}

void WebViewHost::start(HWND parent, CreateEnvironment create) {
  parent_ = parent;
  create_ = std::move(create);
  closed_ = false;
  auto options = make_environment_options();
  auto handler = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [self = self_](HRESULT result, ICoreWebView2Environment* environment) {
        if (WebViewHost* host = *self) host->on_environment(result, environment);
        return S_OK;
      });
  const HRESULT started = create_ ? create_(options.Get(), handler.Get()) : E_POINTER;
  if (FAILED(started)) on_environment(started, nullptr);
}

void WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (closed_) return;
  if (FAILED(result) || !environment) {
    if (services_.start_failed) {
      services_.start_failed("the WebView2 Runtime could not be started (" +
                             platform::windows::windows_error_text(static_cast<unsigned long>(result)) +
                             "); install it from Microsoft and start the program again");
    }
    return;
  }
  environment_ = environment;
  auto handler = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [self = self_](HRESULT created, ICoreWebView2Controller* controller) {
        if (WebViewHost* host = *self) host->on_controller(created, controller);
        return S_OK;
      });
  const HRESULT started = environment_->CreateCoreWebView2Controller(parent_, handler.Get());
  if (FAILED(started)) on_controller(started, nullptr);
}

void WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (closed_) {
    if (controller) controller->Close();  // arrived after the window closed
    return;
  }
  ComPtr<ICoreWebView2> view;
  if (FAILED(result) || !controller || FAILED(controller->get_CoreWebView2(&view)) || !view) {
    if (services_.start_failed) {
      services_.start_failed("the WebView2 view could not be created (" +
                             platform::windows::windows_error_text(static_cast<unsigned long>(result)) + ")");
    }
    return;
  }
  controller_ = controller;
  view_ = view;
  configure_view();
  controller_->put_Bounds(bounds_);
  controller_->put_IsVisible(TRUE);
  load_app_page();
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::configure_view() {
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view_->get_Settings(&settings)) && settings) {
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_IsWebMessageEnabled(TRUE);
  }
  const auto filter = to_wide(std::string(kAppOrigin) + "/*");
  view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  view_->AddScriptToExecuteOnDocumentCreated(to_wide(bridge_script_).c_str(), nullptr);

  const auto self = self_;
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_WebResourceRequested, &ICoreWebView2::remove_WebResourceRequested,
      callback<ICoreWebView2WebResourceRequestedEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            WebViewHost* host = *self;
            return host ? host->on_web_resource_requested(args) : S_OK;
          })));
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
      callback<ICoreWebView2WebMessageReceivedEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            WebViewHost* host = *self;
            return host ? host->on_web_message(args) : S_OK;
          })));
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
      callback<ICoreWebView2NavigationStartingEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            WebViewHost* host = *self;
            return host ? host->on_navigation_starting(args) : S_OK;
          })));
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
      callback<ICoreWebView2NewWindowRequestedEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            WebViewHost* host = *self;
            return host ? host->on_new_window(args) : S_OK;
          })));
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
      callback<ICoreWebView2ProcessFailedEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            WebViewHost* host = *self;
            return host ? host->on_process_failed(args) : S_OK;
          })));
  // window.close() from the page ends the program as closing the window does.
  registrations_.push_back(register_event(
      view_, &ICoreWebView2::add_WindowCloseRequested, &ICoreWebView2::remove_WindowCloseRequested,
      callback<ICoreWebView2WindowCloseRequestedEventHandler>([self](ICoreWebView2*, IUnknown*) {
        WebViewHost* host = *self;
        if (host && host->services_.app) host->services_.app->exit_after_shutdown(0);
        return S_OK;
      })));
  ComPtr<ICoreWebView2_4> view4;
  if (SUCCEEDED(view_.As(&view4))) {
    registrations_.push_back(register_event(
        view4, &ICoreWebView2_4::add_DownloadStarting, &ICoreWebView2_4::remove_DownloadStarting,
        callback<ICoreWebView2DownloadStartingEventHandler>(
            [self](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
              WebViewHost* host = *self;
              return host ? host->on_download_starting(args) : S_OK;
            })));
  }
}

void WebViewHost::load_app_page() {
  if (!view_) return;
  release_page_state();
  const auto page = std::string(kAppOrigin) + "/" + services_.context->main_window.page;
  view_->Navigate(to_wide(page).c_str());
}

void WebViewHost::reload_page() {
  failures_.clear();
  failure_shown_ = false;
  load_app_page();
}

void WebViewHost::release_page_state() {
  ++page_;
  binary_replies_.clear();
  if (services_.app) services_.app->resources().close_all();
}

void WebViewHost::set_bounds(RECT bounds) {
  bounds_ = bounds;
  if (controller_) controller_->put_Bounds(bounds);
}

void WebViewHost::move_focus() {
  if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::parent_moved() {
  if (controller_) controller_->NotifyParentWindowPositionChanged();
}

void WebViewHost::execute_script(const std::string& script) {
  if (view_) view_->ExecuteScript(to_wide(script).c_str(), nullptr);
}

DWORD WebViewHost::browser_process_id() const {
  UINT32 id = 0;
  if (view_) view_->get_BrowserProcessId(&id);
  return id;
}

void WebViewHost::close() {
  if (closed_) return;
  closed_ = true;
  // Deferred answers still waiting are completed (empty) before their view goes.
  for (auto& [id, pending] : pending_assets_) pending->deferral->Complete();
  pending_assets_.clear();
  downloads_.clear();
  registrations_.clear();
  if (controller_) controller_->Close();
  view_.Reset();
  controller_.Reset();
  environment_.Reset();
  binary_replies_.clear();
}

// --- the app scheme --------------------------------------------------------------------------------

HRESULT WebViewHost::on_web_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (!args || FAILED(args->get_Request(&request)) || !request) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return request->get_Uri(out); }));
  if (!is_app_origin_uri(uri)) return S_OK;  // not ours: the runtime's own handling
  const auto path = uri_path(uri);

  if (std::string_view(path).starts_with(kBinaryReplyPath)) {
    const auto token = std::string_view(path).substr(kBinaryReplyPath.size());
    const auto found = binary_replies_.find(token);
    if (found == binary_replies_.end()) {
      answer_resource(args, 404, "Not Found", "Content-Type: text/plain", {});
      return S_OK;
    }
    auto bytes = std::move(found->second);
    binary_replies_.erase(found);
    answer_resource(args, 200, "OK", "Content-Type: application/octet-stream\r\nCache-Control: no-store",
                    std::move(bytes));
    return S_OK;
  }

  const AssetEntry* entry = resolve_asset(*services_.context->assets, path);
  if (!entry) {
    answer_resource(args, 404, "Not Found", "Content-Type: text/plain", {});
    return S_OK;
  }
  // The body is decompressed on the runtime's workers; the answer is finished here, on the UI thread.
  auto pending = std::make_unique<PendingAsset>();
  pending->args = args;
  if (FAILED(args->GetDeferral(&pending->deferral)) || !pending->deferral) return E_FAIL;
  const std::uint64_t id = next_asset_++;
  pending_assets_.emplace(id, std::move(pending));
  Runtime::instance().spawn([self = self_, id, entry]() {
    auto body = decompress_asset(*entry);
    Runtime::post_main([self, id, entry, body = std::move(body)]() mutable {
      WebViewHost* host = *self;
      if (!host) return;
      const auto found = host->pending_assets_.find(id);
      if (found == host->pending_assets_.end()) return;
      auto waiting = std::move(found->second);
      host->pending_assets_.erase(found);
      if (!body) {
        host->answer_resource(waiting->args.Get(), 500, "Internal Server Error", "Content-Type: text/plain", {});
      } else {
        const std::string type(mime_type_for(entry->path));
        std::string headers = "Content-Type: " + type;
        if (is_html(entry->path)) {
          headers += "\r\nCache-Control: no-cache\r\nContent-Security-Policy: " +
                     host->services_.context->content_security_policy;
        } else {
          headers += "\r\nCache-Control: no-store";
        }
        host->answer_resource(waiting->args.Get(), 200, "OK", headers, std::move(body).value());
      }
      waiting->deferral->Complete();
    });
  });
  return S_OK;
}

void WebViewHost::answer_resource(ICoreWebView2WebResourceRequestedEventArgs* args, int status, const char* reason,
                                  const std::string& headers, Bytes body) {
  if (!environment_) return;
  auto stream = adopt(SHCreateMemStream(body.data(), static_cast<UINT>(body.size())));
  ComPtr<ICoreWebView2WebResourceResponse> response;
  if (SUCCEEDED(environment_->CreateWebResourceResponse(stream.Get(), status, to_wide(reason).c_str(),
                                                        to_wide(headers).c_str(), &response))) {
    args->put_Response(response.Get());
  }
}

// --- the bridge -------------------------------------------------------------------------------------

HRESULT WebViewHost::on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  if (!args) return S_OK;
  // Only the app origin's top document talks to the shell; any other page is not answered at all.
  const auto source = to_utf8(take_string([&](LPWSTR* out) { return args->get_Source(out); }));
  if (!is_app_origin_uri(source)) return S_OK;
  const auto wide = take_string([&](LPWSTR* out) { return args->get_WebMessageAsJson(out); });
  if (wide.size() > services_.max_message_chars) return S_OK;
  const Json message = Json::parse(to_utf8(wide), nullptr, false);
  if (!message.is_object()) return S_OK;
  const auto id = message.find("i");
  if (id == message.end() || !id->is_number() || id->get<double>() < 1) return S_OK;
  Responder responder(std::make_shared<ReplySinkImpl>(self_, page_, id->get<double>()));

  const auto* token = string_member(message, "n");
  if (!token || *token != bridge_token_) return responder.reject_text(std::string(kRefusedText)), S_OK;
  if (message.contains("s")) return on_body_message(message, std::move(responder)), S_OK;
  auto request = read_request(message, services_.text_argument_commands);
  if (!request) return responder.reject_text(request.error()), S_OK;
  if (services_.route) services_.route(std::move(request).value(), std::move(responder));
  return S_OK;
}

// Request bodies sent in pieces: "open" answers a rid for a body of the given length, "put" hands over
// the next piece (answered once it fits), "fail" says the page could not read its source.
void WebViewHost::on_body_message(const Json& message, Responder responder) {
  const auto* step = string_member(message, "s");
  auto& resources = services_.app->resources();
  if (step && *step == "open") {
    const auto length = message.find("l");
    const double value = length != message.end() && length->is_number() ? length->get<double>() : -1;
    if (!(value >= 0 && value <= 9007199254740991.0) ||
        value != static_cast<double>(static_cast<std::uint64_t>(value))) {
      return responder.reject_text("invalid upload body: the length is not a whole number of bytes");
    }
    auto stream = BodyStream::open(static_cast<std::uint64_t>(value));
    if (!stream) return responder.reject_text("too many upload bodies are open");
    return responder.resolve(OrderedJson(resources.add(std::move(stream))));
  }
  const auto id = message.find("u");
  const double rid = id != message.end() && id->is_number() ? id->get<double>() : 0;
  auto stream = rid >= 1 && rid <= 4294967295.0 ? resources.get<BodyStream>(static_cast<Rid>(rid)) : nullptr;
  if (!stream) return responder.reject_text("the upload was stopped");
  if (step && *step == "put") {
    const auto* text = string_member(message, "b");
    const std::string piece = text ? *text : std::string();
    if (piece.size() > BodyStream::kMaxPiece / 3 * 4 + 4) {
      return responder.reject_text("an upload body piece is larger than " + std::to_string(BodyStream::kMaxPiece) +
                                   " bytes");
    }
    auto bytes = decode_base64_body(piece);
    if (!bytes) return responder.reject_text(bytes.error());
    return stream->put(std::move(bytes).value(), std::move(responder));
  }
  if (step && *step == "fail") {
    stream->fail("the file to upload could not be read");
    return responder.resolve_null();
  }
  responder.reject_text("invalid upload body step");
}

void WebViewHost::post_reply(std::uint64_t page, double id, const Reply& reply) {
  if (page != page_ || !view_) return;
  OrderedJson answer = OrderedJson::object();
  answer["i"] = id;
  answer["ok"] = reply.ok;
  if (reply.kind == Reply::Kind::Bytes) {
    // Web messages carry text only: the script fetches the bytes from the app scheme by a one-shot token.
    auto token = random_token();
    binary_replies_.emplace(token, reply.bytes);
    answer["bin"] = token;
  } else {
    answer["json"] = reply.json;
  }
  view_->PostWebMessageAsJson(to_wide(answer.dump(-1, ' ', false, Json::error_handler_t::replace)).c_str());
}

// --- navigation and new windows ---------------------------------------------------------------------

HRESULT WebViewHost::on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  if (!args) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  if (is_app_origin_uri(uri)) {
    release_page_state();  // a new document: the old one's handles and answers go
    return S_OK;
  }
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  args->put_Cancel(TRUE);
  if (user && is_web_address(uri) && services_.open_link) services_.open_link(uri);
  return S_OK;
}

HRESULT WebViewHost::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return S_OK;
  // Never a second window: a web address the user chose opens in the default browser.
  args->put_Handled(TRUE);
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  if (user && is_web_address(uri) && services_.open_link) services_.open_link(uri);
  return S_OK;
}

// --- downloads --------------------------------------------------------------------------------------

HRESULT WebViewHost::on_download_starting(ICoreWebView2DownloadStartingEventArgs* args) {
  if (!args) return S_OK;
  ComPtr<ICoreWebView2DownloadOperation> operation;
  if (FAILED(args->get_DownloadOperation(&operation)) || !operation) return args->put_Cancel(TRUE), S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return operation->get_Uri(out); }));
  if (!is_app_blob_uri(uri, kAppOrigin)) return args->put_Cancel(TRUE), S_OK;

  const auto suggested = to_utf8(take_string([&](LPWSTR* out) { return args->get_ResultFilePath(out); }));
  const auto slash = suggested.find_last_of("\\/");
  const auto name = plain_download_name(slash == std::string::npos ? suggested : suggested.substr(slash + 1));
  // Files still being written are not on disk under their name yet, so running downloads' names count.
  const auto taken = [this](const std::string& path) {
    const auto candidate = windows_path(path);
    if (services_.path_exists && services_.path_exists(candidate)) return true;
    return std::any_of(downloads_.begin(), downloads_.end(),
                       [&](const auto& running) { return running.second->path == candidate; });
  };
  const auto path = windows_path(unused_download_path(services_.download_folder(), name, taken));
  args->put_ResultFilePath(to_wide(path).c_str());
  args->put_Handled(TRUE);  // no download bar: the page tells the user where the file went

  auto download = std::make_unique<PageDownload>();
  download->uri = uri;
  download->path = path;
  download->operation = operation;
  download->state_changed = register_event(
      operation, &ICoreWebView2DownloadOperation::add_StateChanged,
      &ICoreWebView2DownloadOperation::remove_StateChanged,
      callback<ICoreWebView2StateChangedEventHandler>([self = self_](ICoreWebView2DownloadOperation* changed, IUnknown*) {
        if (WebViewHost* host = *self) host->on_download_state(changed);
        return S_OK;
      }));
  downloads_.emplace(operation.Get(), std::move(download));
  return S_OK;
}

void WebViewHost::on_download_state(ICoreWebView2DownloadOperation* operation) {
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  if (!operation || FAILED(operation->get_State(&state))) return;
  const auto found = downloads_.find(operation);
  if (found == downloads_.end()) return;
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED) {
    return report_download(operation, {DownloadOutcome::Kind::saved, found->second->path, ""});
  }
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) {
    COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
    operation->get_InterruptReason(&reason);
    const bool cancelled = reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED ||
                           reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN;
    report_download(operation, {cancelled ? DownloadOutcome::Kind::cancelled : DownloadOutcome::Kind::failed,
                                found->second->path,
                                cancelled ? "" : "the download stopped (reason " + std::to_string(reason) + ")"});
  }
}

void WebViewHost::report_download(ICoreWebView2DownloadOperation* operation, const DownloadOutcome& outcome) {
  const auto found = downloads_.find(operation);
  if (found == downloads_.end()) return;  // told once
  const auto script = download_report_script(found->second->uri, outcome);
  // The registration is removed after its handler returns: the map entry goes later, not from inside it.
  auto finished = std::move(found->second);
  downloads_.erase(found);
  execute_script(script);
  Runtime::post_main([finished = std::move(finished)]() mutable { finished.reset(); });
}

// --- process failure --------------------------------------------------------------------------------

HRESULT WebViewHost::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  if (!args || FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    // The view is dead with its browser: a new environment and view, over the same storage.
    Runtime::post_main([self = self_]() {
      if (WebViewHost* host = *self) host->recreate_view();
    });
    return S_OK;
  }
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    return S_OK;  // the runtime restarts its GPU and helper processes itself
  }
  // The page keeps drafts and layout in its storage, so loading it again loses nothing of note. A page
  // that keeps dying gets a message instead of an endless loop of reloads.
  release_page_state();
  const auto now = services_.now();
  while (!failures_.empty() && now - failures_.front() > kFailureWindow) failures_.pop_front();
  failures_.push_back(now);
  if (failures_.size() >= kMaxFailures) {
    if (!failure_shown_ && services_.show_repeated_failure) {
      failure_shown_ = true;
      services_.show_repeated_failure();
    }
    return S_OK;
  }
  load_app_page();
  return S_OK;
}

void WebViewHost::recreate_view() {
  if (closed_) return;
  close();
  ++page_;
  start(parent_, create_);
}

}  // namespace tessary::framework::win32
