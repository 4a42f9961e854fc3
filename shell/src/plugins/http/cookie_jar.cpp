#include "cookie_jar.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace tessary::http {
namespace {

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

CookieJar::CookieJar(CURLSH* share, std::string path) : path_(std::move(path)), keeper_(curl_easy_init()) {
  if (keeper_) curl_easy_setopt(keeper_.get(), CURLOPT_SHARE, share);
}

void CookieJar::load() {
  if (path_.empty() || !keeper_ || !g_file_test(path_.c_str(), G_FILE_TEST_IS_REGULAR)) return;
  ::chmod(path_.c_str(), 0600);  // an older file may have been left readable by others
  curl_easy_setopt(keeper_.get(), CURLOPT_COOKIEFILE, path_.c_str());
  curl_easy_setopt(keeper_.get(), CURLOPT_COOKIELIST, "RELOAD");
}

void CookieJar::save() {
  if (path_.empty() || !keeper_) return;
  curl_slist* raw = nullptr;
  if (curl_easy_getinfo(keeper_.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return;
  CurlSlistPtr cookies(raw);

  std::string text = "# Netscape HTTP Cookie File\n";
  for (auto* item = cookies.get(); item; item = item->next) {
    text += item->data;
    text += '\n';
  }

  gchar* dir = g_path_get_dirname(path_.c_str());
  g_mkdir_with_parents(dir, 0700);
  g_free(dir);

  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // created 0600
  if (fd < 0) {
    std::fprintf(stderr, "cookie store not saved: cannot create a file beside %s\n", path_.c_str());
    return;
  }
  const bool written = write_all(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    std::fprintf(stderr, "cookie store not saved to %s\n", path_.c_str());
  }
}

}  // namespace tessary::http
