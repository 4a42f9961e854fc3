// Downloads the page starts itself (an object URL it made, such as the invitation share image) are
// saved into the user's download folder under a plain file name, never over an existing file, and the
// page is told where each went or that it did not. Every other download is cancelled.
#include <glib/gstdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "app_internal.h"
#include "framework/download_failures.h"
#include "framework/download_names.h"
#include "platform/known_folders.h"

namespace tessary::framework {
namespace {

// Below this much free space a failed write is put down to a full disk.
constexpr unsigned long long kLowSpaceBytes = 16ull * 1024 * 1024;

// Whether the download folder can take a file; why not when it cannot. Made first when it is missing.
std::optional<DownloadFailure> unusable_download_folder(const std::string& folder) {
  if (!g_utf8_validate(folder.c_str(), static_cast<gssize>(folder.size()), nullptr)) {
    return DownloadFailure::folder_name_unreadable;
  }
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) return DownloadFailure::no_permission;
    if (error == ENOSPC || error == EDQUOT) return DownloadFailure::no_space;
    return DownloadFailure::folder_is_file;
  }
  if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return DownloadFailure::folder_is_file;
  if (::access(folder.c_str(), W_OK) != 0) return DownloadFailure::no_permission;
  return std::nullopt;
}

// The web view's own text for a failed write says nothing the user can act on ("Load request cancelled"):
// the folder is looked at instead.
DownloadFailure failed_write_cause(const std::string& path) {
  GCharPtr folder(g_path_get_dirname(path.c_str()));
  if (auto unusable = unusable_download_folder(folder.get())) return *unusable;
  struct statvfs space {};
  if (::statvfs(folder.get(), &space) == 0 &&
      static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < kLowSpaceBytes) {
    return DownloadFailure::no_space;
  }
  return DownloadFailure::write_failed;
}

}  // namespace
void GtkApp::install_download_handler() {
  g_signal_connect(web_context_.get(), "download-started", G_CALLBACK(&GtkApp::on_download_started), this);
}

bool GtkApp::is_app_download_uri(const char* uri) const { return uri && is_app_blob_uri(uri, kAppOrigin); }

void GtkApp::report_download(WebKitDownload* download, const DownloadOutcome& outcome) {
  const auto found = page_downloads_.find(download);
  // A download ends with "failed" and then "finished": only the first one is told.
  if (found == page_downloads_.end()) return;
  const std::string script = download_report_script(found->second.uri, outcome);
  page_downloads_.erase(found);
  if (!web_view_) return;
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkApp::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (webkit_download_get_web_view(download) != app->web_view_ || !app->is_app_download_uri(uri)) {
    webkit_download_cancel(download);
    return;
  }
  app->page_downloads_[download] = PageDownload{uri, std::string()};
  g_signal_connect(download, "decide-destination", G_CALLBACK(&GtkApp::on_decide_destination), self);
  g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* finished, gpointer data) {
                     auto* owner = static_cast<GtkApp*>(data);
                     const auto found = owner->page_downloads_.find(finished);
                     if (found == owner->page_downloads_.end()) return;
                     const std::string path = found->second.path;
                     // Finished without a destination was never written anywhere.
                     if (path.empty()) {
                       return owner->report_download(finished, {DownloadOutcome::Kind::failed, path,
                                                                download_failure_text(DownloadFailure::write_failed)});
                     }
                     owner->report_download(finished, {DownloadOutcome::Kind::saved, path, ""});
                   }),
                   self);
  g_signal_connect(
      download, "failed", G_CALLBACK(+[](WebKitDownload* failed, GError* error, gpointer data) {
        auto* owner = static_cast<GtkApp*>(data);
        const auto found = owner->page_downloads_.find(failed);
        if (found == owner->page_downloads_.end()) return;
        const bool cancelled =
            error && g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
        const std::string path = found->second.path;
        if (cancelled) return owner->report_download(failed, {DownloadOutcome::Kind::cancelled, path, ""});
        std::fprintf(stderr, "a download failed: %s\n", error && error->message ? error->message : "no reason given");
        // What was written of it is no file the user wants.
        if (!path.empty()) g_unlink(path.c_str());
        owner->report_download(
            failed, {DownloadOutcome::Kind::failed, path,
                     download_failure_text(path.empty() ? DownloadFailure::write_failed : failed_write_cause(path))});
      }),
      self);
}

gboolean GtkApp::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  const std::string folder = platform::download_folder_or_default();
  const std::string name = plain_download_name(suggested ? suggested : "");
  // The page is told at once why nothing can be saved there (with the path it was meant for, unless that
  // cannot be shown); the cancellation that follows is not told.
  if (const auto unusable = unusable_download_folder(folder)) {
    const std::string meant = *unusable == DownloadFailure::folder_name_unreadable ? "" : folder + "/" + name;
    app->report_download(download, {DownloadOutcome::Kind::failed, meant, download_failure_text(*unusable)});
    webkit_download_cancel(download);
    return TRUE;
  }
  // Files still being written are not on disk under their name yet, so running downloads' names count.
  const auto taken = [app](const std::string& path) {
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return true;
    for (const auto& [other, running] : app->page_downloads_) {
      if (running.path == path) return true;
    }
    return false;
  };
  const std::string path = unused_download_path(folder, name, taken);
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) {
    app->report_download(download,
                         {DownloadOutcome::Kind::failed, "", download_failure_text(DownloadFailure::write_failed)});
    webkit_download_cancel(download);
    return TRUE;
  }
  app->page_downloads_[download].path = path;
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

}  // namespace tessary::framework
