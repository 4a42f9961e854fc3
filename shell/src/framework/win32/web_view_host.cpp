#include "web_view_host.h"

#include <shlwapi.h>

#include <algorithm>

#include "app_origin.h"
#include "com_callback.h"
#include "environment_options.h"
#include "framework/app.h"
#include "framework/asset_response.h"
#include "framework/bridge_request.h"
#include "framework/download_names.h"
#include "framework/navigation_policy.h"
#include "framework/random_token.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {

using Microsoft::WRL::ComPtr;
using platform::windows::to_utf8;
using platform::windows::to_wide;

namespace {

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

std::string uri_path(std::string_view uri) {
  // "tessary://localhost/a/b?x#y" -> "/a/b"; only called for app-origin addresses.
  const auto after_scheme = uri.find("://");
  auto rest = uri.substr(after_scheme + 3);
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return "/";
  rest = rest.substr(slash);
  return std::string(rest.substr(0, rest.find_first_of("?#")));
}

std::string windows_path(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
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
  registrations_.push_back(register_event(view_, &ICoreWebView2::add_WebResourceRequested,
                                          &ICoreWebView2::remove_WebResourceRequested,
                                          callback<ICoreWebView2WebResourceRequestedEventHandler>(
                                              [self](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                                                WebViewHost* host = *self;
                                                return host ? host->on_web_resource_requested(args) : S_OK;
                                              })));
  registrations_.push_back(register_event(view_, &ICoreWebView2::add_WebMessageReceived,
                                          &ICoreWebView2::remove_WebMessageReceived,
                                          callback<ICoreWebView2WebMessageReceivedEventHandler>(
                                              [self](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                                WebViewHost* host = *self;
                                                return host ? host->on_web_message(args) : S_OK;
                                              })));
  registrations_.push_back(register_event(view_, &ICoreWebView2::add_NavigationStarting,
                                          &ICoreWebView2::remove_NavigationStarting,
                                          callback<ICoreWebView2NavigationStartingEventHandler>(
                                              [self](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                                WebViewHost* host = *self;
                                                return host ? host->on_navigation_starting(args) : S_OK;
                                              })));
  registrations_.push_back(register_event(view_, &ICoreWebView2::add_NewWindowRequested,
                                          &ICoreWebView2::remove_NewWindowRequested,
                                          callback<ICoreWebView2NewWindowRequestedEventHandler>(
                                              [self](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                                                WebViewHost* host = *self;
                                                return host ? host->on_new_window(args) : S_OK;
                                              })));
  registrations_.push_back(register_event(view_, &ICoreWebView2::add_ProcessFailed,
                                          &ICoreWebView2::remove_ProcessFailed,
                                          callback<ICoreWebView2ProcessFailedEventHandler>(
                                              [self](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                                                WebViewHost* host = *self;
                                                return host ? host->on_process_failed(args) : S_OK;
                                              })));
  // window.close() from the page ends the program as closing the window does.
  registrations_.push_back(
      register_event(view_, &ICoreWebView2::add_WindowCloseRequested, &ICoreWebView2::remove_WindowCloseRequested,
                     callback<ICoreWebView2WindowCloseRequestedEventHandler>([self](ICoreWebView2*, IUnknown*) {
                       WebViewHost* host = *self;
                       if (host && host->services_.app) host->services_.app->exit_after_shutdown(0);
                       return S_OK;
                     })));
  ComPtr<ICoreWebView2_4> view4;
  if (SUCCEEDED(view_.As(&view4))) {
    registrations_.push_back(register_event(view4, &ICoreWebView2_4::add_DownloadStarting,
                                            &ICoreWebView2_4::remove_DownloadStarting,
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
  recovery_.reset();
  failure_shown_ = false;
  load_app_page();
}

void WebViewHost::release_page_state() {
  ++page_;
  byte_replies_.clear();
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
  byte_replies_.clear();
}

// --- the app scheme --------------------------------------------------------------------------------

HRESULT WebViewHost::on_web_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (!args || FAILED(args->get_Request(&request)) || !request) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return request->get_Uri(out); }));
  if (!is_app_origin_uri(uri)) return S_OK;  // not ours: the runtime's own handling
  const auto target = resolve_app_request(*services_.context->assets, uri_path(uri));
  if (target.kind == AppSchemeTarget::Kind::ByteReply) {
    auto bytes = byte_replies_.take(target.token);
    answer_resource(args, bytes ? byte_reply_response(std::move(*bytes)) : not_found_response());
    return S_OK;
  }
  if (target.kind == AppSchemeTarget::Kind::NotFound) {
    answer_resource(args, not_found_response());
    return S_OK;
  }
  // The body is decompressed on the runtime's workers; the answer is finished here, on the UI thread.
  auto pending = std::make_unique<PendingAsset>();
  pending->args = args;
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
          if (found == host->pending_assets_.end()) return;
          auto waiting = std::move(found->second);
          host->pending_assets_.erase(found);
          if (response) {
            host->answer_resource(waiting->args.Get(), std::move(response).value());
          } else {
            AssetResponse failed;
            failed.status = 500;
            failed.reason = "Internal Server Error";
            failed.headers = {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}};
            host->answer_resource(waiting->args.Get(), std::move(failed));
          }
          waiting->deferral->Complete();
        });
      });
  return S_OK;
}

void WebViewHost::answer_resource(ICoreWebView2WebResourceRequestedEventArgs* args, AssetResponse response) {
  if (!environment_) return;
  auto stream = adopt(SHCreateMemStream(response.body.data(), static_cast<UINT>(response.body.size())));
  ComPtr<ICoreWebView2WebResourceResponse> answer;
  if (SUCCEEDED(environment_->CreateWebResourceResponse(stream.Get(), response.status, to_wide(response.reason).c_str(),
                                                        to_wide(header_lines(response)).c_str(), &answer))) {
    args->put_Response(answer.Get());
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

// --- navigation and new windows ---------------------------------------------------------------------

// The runtime does not say whether a link was followed: a navigation the user started (a click, a key)
// counts as one. A download link to the page's own object URL arrives as DownloadStarting, not here.
void WebViewHost::decide(const std::string& uri, bool user, bool new_window) {
  NavigationRequest request;
  request.address = uri;
  request.frame = NavigationFrame::Top;
  request.user_gesture = user;
  request.link_click = user;
  request.new_window = new_window;
  if (decide_navigation(request, kAppOrigin) == NavigationDecision::OpenInBrowser && services_.open_link) {
    services_.open_link(uri);
  }
}

HRESULT WebViewHost::on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  if (!args) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  NavigationRequest request;
  request.address = uri;
  request.frame = NavigationFrame::Top;
  if (decide_navigation(request, kAppOrigin) == NavigationDecision::Allow) {
    release_page_state();  // a new document: the old one's handles and answers go
    return S_OK;
  }
  args->put_Cancel(TRUE);
  decide(uri, user != FALSE, false);
  return S_OK;
}

HRESULT WebViewHost::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return S_OK;
  // Never a second window: a web address the user chose opens in the default browser.
  args->put_Handled(TRUE);
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  decide(uri, user != FALSE, true);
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
  download->state_changed = register_event(operation, &ICoreWebView2DownloadOperation::add_StateChanged,
                                           &ICoreWebView2DownloadOperation::remove_StateChanged,
                                           callback<ICoreWebView2StateChangedEventHandler>(
                                               [self = self_](ICoreWebView2DownloadOperation* changed, IUnknown*) {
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
    report_download(operation,
                    {cancelled ? DownloadOutcome::Kind::cancelled : DownloadOutcome::Kind::failed, found->second->path,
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
  if (recovery_.on_page_died(services_.now()) == PageRecovery::Action::ShowMessage) {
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
