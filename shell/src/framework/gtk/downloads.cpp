// Downloads the page starts itself (an object URL it made, such as the invitation share image) are
// saved into the user's download folder under a plain file name, never over an existing file. Every
// other download is cancelled.
#include <glib/gstdio.h>

#include "app_internal.h"
#include "framework/download_names.h"
#include "platform/known_folders.h"

namespace tessary::framework {
void GtkApp::install_download_handler() {
  g_signal_connect(web_context_.get(), "download-started", G_CALLBACK(&GtkApp::on_download_started), this);
}

bool GtkApp::is_app_download_uri(const char* uri) const { return uri && is_app_blob_uri(uri, kAppOrigin); }

void GtkApp::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (webkit_download_get_web_view(download) != app->web_view_ || !app->is_app_download_uri(uri)) {
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(&GtkApp::on_decide_destination), self);
  auto release = +[](WebKitDownload* finished, gpointer data) {
    auto* owner = static_cast<GtkApp*>(data);
    owner->reserved_downloads_.erase(finished);
  };
  g_signal_connect(download, "finished", G_CALLBACK(release), self);
  g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload* failed, GError*, gpointer data) {
                     static_cast<GtkApp*>(data)->reserved_downloads_.erase(failed);
                   }),
                   self);
}

gboolean GtkApp::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  const std::string folder = platform::download_folder_or_default();
  g_mkdir_with_parents(folder.c_str(), 0700);
  // Files still being written are not on disk under their name yet, so running downloads' names count.
  const auto taken = [app](const std::string& path) {
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return true;
    for (const auto& [other, reserved] : app->reserved_downloads_) {
      if (reserved == path) return true;
    }
    return false;
  };
  const std::string path = unused_download_path(folder, plain_download_name(suggested ? suggested : ""), taken);
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  app->reserved_downloads_[download] = path;
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

}  // namespace tessary::framework
