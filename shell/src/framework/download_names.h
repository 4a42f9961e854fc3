#pragma once
// Where a download from the page lands: a plain file name in the download folder, never over a file
// that is already there.
#include <functional>
#include <string>
#include <string_view>

namespace tessary::framework {

// The page's suggested name reduced to a plain file name: no folders, no control characters, never
// "." or ".."; "download" when nothing is left.
std::string plain_download_name(std::string_view suggested);

// `folder`/`name`, or "stem (1).ext", "stem (2).ext", … for the first path that `taken` does not claim.
std::string unused_download_path(const std::string& folder, const std::string& name,
                                 const std::function<bool(const std::string&)>& taken);

// Whether `uri` is an object URL the app page made (blob: of the app origin).
bool is_app_blob_uri(std::string_view uri, std::string_view app_origin);

// What became of a download the page started: saved at a path, cancelled, or failed with the
// system's text (and the path it was meant for, once one was chosen).
struct DownloadOutcome {
  enum class Kind { saved, cancelled, failed };
  Kind kind;
  std::string path;
  std::string message;
};

// The script that tells the page, through its bridge, what became of the download of `uri`:
// {url, status: "saved" | "cancelled" | "failed", path, message}. Text that is not UTF-8 (a path in
// another encoding) arrives with replacement characters rather than breaking the message.
std::string download_report_script(std::string_view uri, const DownloadOutcome& outcome);

}  // namespace tessary::framework
