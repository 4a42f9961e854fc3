#include "cookie_jar.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdio>

#include "framework/gobject_ptr.h"

namespace tessary::http {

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

  GCharPtr dir(g_path_get_dirname(path_.c_str()));
  g_mkdir_with_parents(dir.get(), 0700);

  GError* raw_error = nullptr;
  if (!g_file_set_contents_full(path_.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &raw_error)) {
    GErrorPtr error(raw_error);
    std::fprintf(stderr, "cookie store not saved to %s: %s\n", path_.c_str(), error ? error->message : "");
  }
}

}  // namespace tessary::http
