#include "framework/app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <csignal>

#include <cstdio>
#include <map>

#include "app_internal.h"
#include "back_tab_key.h"
#include "base/gobject_ptr.h"
#include "display_watch.h"
#include "framework/gpu.h"
#include "framework/random_token.h"
#include "helper_processes.h"
#include "platform/known_folders.h"

namespace tessary::framework {
namespace {

constexpr std::chrono::seconds kHelperProcessesGrace{5};

}  // namespace

Result<std::unique_ptr<App>> create_platform_app(AppParts parts) {
  if (!has_gpu_render_node("/dev/dri")) {
    // Without a GPU every GL is the software rasteriser, and the page paints on the CPU (below): GTK's
    // probe of GLX when it opens the display, and WebKit's set-up of its DMA-BUF renderer before it
    // starts its processes, would each load it (LLVM among it) on the way to the first paint for nothing.
    // The user's own choice stands; the page's processes inherit it.
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  }
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open a display for window \"main\"");
  if (!parts.context.assets) return fail("the application context has no asset table");
  auto app = std::make_unique<GtkApp>(std::move(parts));
  if (auto created = app->create_main_window(); !created) return fail(std::move(created).error());
  app->watch_display();
  return std::unique_ptr<App>(std::move(app));
}

GtkApp::GtkApp(AppParts parts)
    : context_(std::move(parts.context)),
      options_(std::move(parts.options)),
      router_(std::move(parts.plugins), std::move(parts.handler)),
      link_handler_(std::move(parts.link_handler)),
      bridge_token_(random_token()) {}

GtkApp::~GtkApp() {
  for (const guint source : signal_sources_) g_source_remove(source);
  if (window_) gtk_widget_destroy(window_);
}

std::string GtkApp::local_data_dir() const { return platform::local_data_folder() + "/" + context_.identifier; }

GtkWindow* GtkApp::main_window() { return window_ ? GTK_WINDOW(window_) : nullptr; }

ChannelDelivery GtkApp::channel_delivery() {
  return [this](std::uint64_t id, std::uint64_t index, const std::string& json) {
    if (!web_view_) return;
    const auto script = "window.__TESSARY_IPC__&&window.__TESSARY_IPC__.deliver(" + std::to_string(id) + "," +
                        std::to_string(index) + "," + json + ")";
    webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  };
}

Status GtkApp::create_main_window() {
  const auto& config = context_.main_window;

  // Website data (local storage among it) lives under the program's own data folder so that the
  // page's preferences and drafts survive restarts.
  const auto data_dir = local_data_dir();
  const auto cache_dir = platform::cache_folder() + "/" + context_.identifier;
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", (data_dir + "/webview").c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  web_context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  register_app_scheme();
  install_page_extension();
  install_download_handler();

  user_content_.reset(webkit_user_content_manager_new());
  install_bridge();

  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
    g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(&GtkApp::on_automation_started), this);
  }

  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                            "user-content-manager", user_content_.get(), "is-controlled-by-automation",
                                            options_.automation ? TRUE : FALSE, nullptr));
  web_view_ = WEBKIT_WEB_VIEW(view);
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Without a GPU the page's compositing runs on the software GL rasteriser: that doubles the time
  // to the page's first paint and adds a hundred MiB to the web process, where painting on the CPU
  // directly costs neither.
  if (!has_gpu_render_node("/dev/dri")) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  install_navigation_guard();
  report_back_tab_as_tab(web_view_);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  if (config.centered) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  gtk_window_set_role(GTK_WINDOW(window_), config.label.c_str());
  set_window_icon();
  gtk_container_add(GTK_CONTAINER(window_), view);
  g_signal_connect(window_, "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<GtkApp*>(self)->on_window_destroyed(); }),
                   this);

  g_signal_connect(web_view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                     static_cast<GtkApp*>(self)->on_web_process_terminated(reason);
                   }),
                   this);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkApp*>(self)->on_page_committed();
                   }),
                   this);

  // window.close() from the page, or a WebDriver session closing its window: the program ends
  // rather than running on without a window.
  g_signal_connect(
      web_view_, "close",
      G_CALLBACK(+[](WebKitWebView*, gpointer self) { static_cast<GtkApp*>(self)->exit_after_shutdown(0); }), this);
  install_signal_handlers();

  load_app_page();
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
  return {};
}

void GtkApp::load_app_page() {
  const auto page_uri = std::string(kAppOrigin) + "/" + context_.main_window.page;
  webkit_web_view_load_uri(web_view_, page_uri.c_str());
}

void GtkApp::release_page_state() {
  ++page_generation_;
  resources_.close_all();
  byte_replies_.clear();
}

void GtkApp::on_page_committed() {
  release_page_state();
  // The top frame never leaves the app origin: the navigation guard lets about:blank through for
  // subframes, and a top frame that got there anyway gets the app page back.
  if (!is_app_page_uri(webkit_web_view_get_uri(web_view_))) load_app_page();
}

void GtkApp::on_web_process_terminated(WebKitWebProcessTerminationReason reason) {
  release_page_state();
  page_extension_state_ = PageExtensionState::Unknown;  // the next web process loads it afresh
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !web_view_) return;
  const auto action = page_recovery_.on_page_died(PageRecovery::Clock::now());
  std::fprintf(stderr, "the web process ended (%s); loading the page again\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed");
  if (action == PageRecovery::Action::ShowMessage) return show_repeated_termination_message();
  load_app_page();
}

void GtkApp::show_repeated_termination_message() {
  if (termination_message_) return;
  termination_message_ = gtk_message_dialog_new(
      GTK_WINDOW(window_), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s", kPageDiedTitle);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(termination_message_), "%s", kPageDiedDetail);
  gtk_window_set_title(GTK_WINDOW(termination_message_), context_.product_name.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(termination_message_), kPageDiedQuit, GTK_RESPONSE_CLOSE, kPageDiedReload,
                         GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(termination_message_), GTK_RESPONSE_ACCEPT);
  g_signal_connect(termination_message_, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer self) {
                     auto* app = static_cast<GtkApp*>(self);
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     app->termination_message_ = nullptr;
                     if (response == GTK_RESPONSE_CLOSE) return app->exit_after_shutdown(1);
                     app->page_recovery_.reset();
                     app->load_app_page();
                   }),
                   this);
  gtk_widget_show_all(termination_message_);
}

// A logout, `kill` or Ctrl+C ends the program the way closing its window does: the main loop
// stops, the web view's processes write out their storage and the cookies are saved.
void GtkApp::install_signal_handlers() {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources_.push_back(g_unix_signal_add(
        signal_number,
        +[](gpointer self) -> gboolean {
          static_cast<GtkApp*>(self)->exit_after_shutdown(0);
          return G_SOURCE_CONTINUE;
        },
        this));
  }
}

// The X server ending (the session is over) ends the program as a logout's SIGTERM does: GDK's own
// handler leaves at once with status 1, before the cookies and the page's storage are written. Xlib
// marks the display dead once its exit handler returns, so the teardown's X calls do nothing.
void GtkApp::watch_display() {
  watch_x11_display(
      +[](void* self) { static_cast<GtkApp*>(self)->on_display_lost(); }, this);
}

void GtkApp::on_display_lost() {
  if (display_lost_) return;
  display_lost_ = true;
  std::fprintf(stderr, "the display went away; shutting down\n");
  window_ = nullptr;  // its widgets can no longer be destroyed on the display
  web_view_ = nullptr;
  ++page_generation_;
  if (quitting_) return;
  quitting_ = true;
  exit_status_ = 0;
  gtk_main_quit();
}

void GtkApp::set_window_icon() {
  const auto& icon = context_.icon;
  if (icon.rgba.empty() || icon.width <= 0 || icon.height <= 0) return;
  const GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  GObjectPtr<GdkPixbuf> pixbuf(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
  gtk_window_set_icon(GTK_WINDOW(window_), pixbuf.get());
}

void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  auto* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context_.product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) {
                     // The session drives window "main"; it never gets a second window.
                     return static_cast<GtkApp*>(data)->web_view_;
                   }),
                   self);
}

void GtkApp::on_window_destroyed() {
  window_ = nullptr;
  web_view_ = nullptr;
  ++page_generation_;  // answers still on their way find no page: none is built while the program ends
  quitting_ = true;
  gtk_main_quit();
}

void GtkApp::exit_after_shutdown(int status) {
  if (quitting_) return;  // a second signal or close while shutting down changes nothing
  quitting_ = true;
  exit_status_ = status;
  if (window_) {
    gtk_widget_destroy(window_);  // ends the main loop once the view is gone
  } else {
    gtk_main_quit();
  }
}

int GtkApp::run() {
  gtk_main();
  // The window and its view are gone. What their end set going (the web process leaving, the storage
  // written out, the driver's last answers) runs now, while the content manager and the web context it
  // may call into are still there.
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  // Released last, and the loop never turns again: a source that is not due yet (a JavaScriptCore timer
  // among them) cannot fire into what they held.
  user_content_.reset();
  web_context_.reset();
  // Released, the web context lets its helper processes go: the network process writes out the page's last
  // storage writes and ends. Left running, they would die with the program, and those writes with them.
  wait_for_helper_processes(kHelperProcessesGrace);
  page_extension_.reset();
  return exit_status_;
}

}  // namespace tessary::framework
