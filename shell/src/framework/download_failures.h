#pragma once
// Why a download the page started was not saved, in words the user can act on. Every host reports the
// page's downloads with these texts (the page puts them after the path the file was meant for).
#include <string>

namespace tessary::framework {

enum class DownloadFailure {
  folder_is_file,          // something that is not a folder stands where the download folder should be
  folder_name_unreadable,  // the download folder's name is not text the page can show
  no_space,
  no_permission,
  write_failed,  // any other failure to write the file
};

// The Chinese sentence for `failure`, without closing punctuation.
std::string download_failure_text(DownloadFailure failure);

}  // namespace tessary::framework
