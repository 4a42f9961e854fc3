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

}  // namespace tessary::framework
