/*
 * Reduces a page's suggested download name to a plain file name and picks a path in the folder
 * that the caller's taken predicate does not claim. It also recognises blob URLs of the app origin
 * and builds the script that reports a download's outcome to the page's bridge.
 */
#include "download_names.h"

#include "base/json.h"

namespace tessary::framework {

std::string plain_download_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  // Only the part after the last '/' or '\\' is kept, so "a/b\\c.txt" becomes "c.txt".
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (const char c : suggested) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) continue;
    name.push_back(c);
  }
  const auto first = name.find_first_not_of(' ');
  const auto last = name.find_last_not_of(' ');
  // Only spaces are trimmed, at both ends, after the control bytes are gone; a name of nothing but
  // spaces ends up empty and so becomes "download".
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string unused_download_path(const std::string& folder, const std::string& name,
                                 const std::function<bool(const std::string&)>& taken) {
  std::string path = folder + "/" + name;
  if (!taken(path)) return path;
  // The number goes before the extension; a leading dot (".profile") is part of the stem.
  const auto dot = name.find_last_of('.');
  // Example: "a.tar.gz" gives "a.tar (1).gz", and ".profile" gives ".profile (1)".
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : std::string();
  // n has no bound: the loop ends only when taken returns false for a candidate.
  for (int n = 1;; ++n) {
    path.assign(folder).append("/").append(stem).append(" (").append(std::to_string(n)).append(")").append(extension);
    if (!taken(path)) return path;
  }
}

bool is_app_blob_uri(std::string_view uri, std::string_view app_origin) {
  constexpr std::string_view kBlob = "blob:";
  if (!uri.starts_with(kBlob)) return false;
  uri.remove_prefix(kBlob.size());
  return uri.starts_with(app_origin) && uri.substr(app_origin.size()).starts_with("/");
}

std::string download_report_script(std::string_view uri, const DownloadOutcome& outcome) {
  OrderedJson report = OrderedJson::object();
  report["url"] = std::string(uri);
  switch (outcome.kind) {
    case DownloadOutcome::Kind::saved:
      report["status"] = "saved";
      report["path"] = outcome.path;
      break;
    case DownloadOutcome::Kind::cancelled: report["status"] = "cancelled"; break;
    case DownloadOutcome::Kind::failed:
      report["status"] = "failed";
      if (!outcome.path.empty()) report["path"] = outcome.path;
      report["message"] = outcome.message;
      break;
  }
  // The report is data inside the call: JSON text is a valid script expression.
  return "window.__TESSARY_IPC__&&window.__TESSARY_IPC__.downloaded(" +
         report.dump(-1, ' ', true, OrderedJson::error_handler_t::replace) + ")";
}

}  // namespace tessary::framework
