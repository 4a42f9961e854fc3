#pragma once
// The GTK + WebKitGTK implementation of App. Split over app.cpp (window, loop, automation),
// bridge.cpp (commands), asset_protocol.cpp (the app scheme), navigation_guard.cpp and downloads.cpp.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/gobject_ptr.h"
#include "framework/app.h"
#include "framework/byte_reply_store.h"
#include "framework/command_router.h"
#include "framework/download_names.h"
#include "framework/page_recovery.h"

namespace tessary::framework {

// The folder the page's extension was written to; removed with the program.
struct PageExtensionFolder {
  PageExtensionFolder() = default;
  PageExtensionFolder(const PageExtensionFolder&) = delete;
  PageExtensionFolder& operator=(const PageExtensionFolder&) = delete;
  ~PageExtensionFolder();
  std::string folder;
  std::string file;
};

// How a byte answer reaches the page: a piece the page's extension holds, or a token for the app scheme.
enum class ByteAnswer { Piece, Token };
using ByteAnswerFn = std::function<void(ByteAnswer kind, std::string token)>;

class GtkApp final : public App, public AppHandle {
 public:
  explicit GtkApp(AppParts parts);
  ~GtkApp() override;

  Status create_main_window();
  void watch_display();
  int run() override;

  // AppHandle
  const ApplicationContext& context() const override { return context_; }
  ResourceTable& resources() override { return resources_; }
  GtkWindow* main_window() override;
  ChannelDelivery channel_delivery() override;
  void exit_after_shutdown(int status) override;
  std::string local_data_dir() const override;

  // Byte answers travel out of band: the reply names a one-shot token, and the bridge script takes
  // the bytes from the page's extension (shared memory) or fetches them from the app scheme; both are
  // far cheaper than text inside a script message. `done` runs on the main thread.
  void hand_over_bytes(Bytes bytes, ByteAnswerFn done);
  void answer_binary_reply(WebKitURISchemeRequest* request, std::string_view token);

  // The page now shown: a new document or web process makes a new one. An answer to a page that has gone
  // is dropped.
  std::uint64_t page_generation() const { return page_generation_; }

  // Routes one command from the page (see CommandRouter). Exactly one reply reaches `responder`.
  void route(InvokeRequest request, Responder responder);

 private:
  void set_window_icon();
  void install_signal_handlers();
  void register_app_scheme();
  void install_page_extension();
  void install_bridge();
  void install_navigation_guard();
  void install_download_handler();
  bool is_app_download_uri(const char* uri) const;
  void on_window_destroyed();
  void on_display_lost();
  bool is_app_page_uri(const char* uri) const;
  void load_app_page();
  // The page that held the handles and unread byte answers is gone (a new document, a dead web
  // process): free them, so nothing it left behind is held for the rest of the run.
  void release_page_state();
  void on_page_committed();
  void on_web_process_terminated(WebKitWebProcessTerminationReason reason);
  void show_repeated_termination_message();

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self);
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);

  ApplicationContext context_;
  AppOptions options_;
  CommandRouter router_;
  std::function<void(std::string)> link_handler_;
  ResourceTable resources_;
  std::string bridge_token_;
  ByteReplyStore byte_replies_;
  std::unique_ptr<PageExtensionFolder> page_extension_;
  // Whether the current web process loaded the extension: unknown until its first answer.
  enum class PageExtensionState { Unknown, Confirmed, Missing };
  PageExtensionState page_extension_state_ = PageExtensionState::Unknown;
  // Upload pieces the page's extension shared, by token, oldest first, until their "put" arrives.
  std::deque<std::pair<std::string, Bytes>> upload_pieces_;
  bool upload_pieces_connected_ = false;
  void receive_upload_pieces();
  static gboolean on_view_message(WebKitWebView*, WebKitUserMessage* message, gpointer self);
  std::optional<Bytes> take_upload_piece(std::string_view token);

  GObjectPtr<WebKitWebContext> web_context_;
  GObjectPtr<WebKitUserContentManager> user_content_;
  std::uint64_t page_generation_ = 0;
  GtkWidget* window_ = nullptr;        // owned by GTK once shown
  WebKitWebView* web_view_ = nullptr;  // owned by the window
  int exit_status_ = 0;
  bool quitting_ = false;
  bool display_lost_ = false;
  PageRecovery page_recovery_;
  GtkWidget* termination_message_ = nullptr;
  std::vector<guint> signal_sources_;
  // The page's running downloads: the address it asked for and, once decided, the path; main thread only.
  struct PageDownload {
    std::string uri;
    std::string path;
  };
  std::map<WebKitDownload*, PageDownload> page_downloads_;
  void report_download(WebKitDownload* download, const DownloadOutcome& outcome);
};

}  // namespace tessary::framework
