#include "cookie_jar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tessary::http {
namespace {

// One line of libcurl's cookie list (Netscape format): domain, subdomains, path, secure, expiry, name, value.
struct CookieLine {
  std::string text;
  std::string host;
  long long expiry = 0;   // 0: a session cookie
  std::size_t order = 0;  // position in libcurl's list: within a host, later ones were set later
};

CookieLine parse_line(std::string text) {
  CookieLine line{std::move(text), {}, 0};
  std::string_view view(line.text);
  if (view.starts_with("#HttpOnly_")) view.remove_prefix(10);
  const auto tab = view.find('\t');
  line.host = std::string(view.substr(0, tab));
  if (!line.host.empty() && line.host.front() == '.') line.host.erase(0, 1);
  std::size_t field = 0, start = 0;
  for (std::size_t i = 0; i <= view.size() && field < 5; ++i) {
    if (i == view.size() || view[i] == '\t') {
      if (field == 4) line.expiry = std::strtoll(std::string(view.substr(start, i - start)).c_str(), nullptr, 10);
      ++field;
      start = i + 1;
    }
  }
  return line;
}

// Which cookie goes first when a bound is reached: the one that expires soonest, of those the oldest;
// a session cookie (expiry 0) lasts as long as the program and goes last.
bool evicted_before(const CookieLine& a, const CookieLine& b) {
  const auto key = [](const CookieLine& line) { return line.expiry == 0 ? INT64_MAX : line.expiry; };
  return key(a) != key(b) ? key(a) < key(b) : a.order < b.order;
}

}  // namespace

CookieJar::CookieJar(CURLSH* share, std::string path) : path_(std::move(path)), keeper_(curl_easy_init()) {
  if (keeper_) curl_easy_setopt(keeper_.get(), CURLOPT_SHARE, share);
  if (!path_.empty()) writer_ = std::thread([this] { writer_loop(); });
}

CookieJar::~CookieJar() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void CookieJar::load() {
  if (path_.empty() || !keeper_) return;
  // Read here rather than by libcurl, whose file calls on Windows do not take every UTF-8 path.
  auto text = platform::read_small_file(path_, kMaxFileBytes);
  if (!text) {
    std::fprintf(stderr, "cookie store not read from %s: %s\n", path_.c_str(), text.error().c_str());
    return;
  }
  if (!*text) return;
  platform::restrict_to_owner(path_);  // an older file may have been left readable by others
  std::string_view rest(**text);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comments and blank lines are the file's own; "#HttpOnly_" marks a cookie line.
    if (line.empty() || (line.front() == '#' && line.rfind("#HttpOnly_", 0) != 0)) continue;
    curl_easy_setopt(keeper_.get(), CURLOPT_COOKIELIST, line.c_str());
  }
  trim();  // a file from before the bounds, or edited by hand
}

std::size_t CookieJar::count() {
  if (!keeper_) return 0;
  curl_slist* raw = nullptr;
  if (curl_easy_getinfo(keeper_.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return 0;
  CurlSlistPtr cookies(raw);
  std::size_t n = 0;
  for (auto* item = cookies.get(); item; item = item->next) ++n;
  return n;
}

void CookieJar::trim() {
  if (!keeper_) return;
  curl_slist* raw = nullptr;
  if (curl_easy_getinfo(keeper_.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return;
  CurlSlistPtr cookies(raw);
  std::map<std::string, std::vector<CookieLine>> by_host;
  std::size_t total = 0;
  for (auto* item = cookies.get(); item; item = item->next) {
    auto line = parse_line(item->data);
    line.order = total++;
    by_host[line.host].push_back(std::move(line));
  }
  bool over = total > kMaxCookies;
  for (const auto& [host, lines] : by_host) over |= lines.size() > kMaxCookiesPerHost;
  if (!over) return;

  std::vector<CookieLine> kept;
  for (auto& [host, lines] : by_host) {
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return evicted_before(b, a); });
    if (lines.size() > kMaxCookiesPerHost) lines.resize(kMaxCookiesPerHost);
    for (auto& line : lines) kept.push_back(std::move(line));
  }
  if (kept.size() > kMaxCookies) {
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return evicted_before(b, a); });
    kept.resize(kMaxCookies);
  }
  curl_easy_setopt(keeper_.get(), CURLOPT_COOKIELIST, "ALL");
  for (const auto& line : kept) curl_easy_setopt(keeper_.get(), CURLOPT_COOKIELIST, line.text.c_str());
}

std::optional<std::string> CookieJar::snapshot() {
  if (path_.empty() || !keeper_) return std::nullopt;
  curl_slist* raw = nullptr;
  if (curl_easy_getinfo(keeper_.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return std::nullopt;
  CurlSlistPtr cookies(raw);
  std::string text = "# Netscape HTTP Cookie File\n";
  for (auto* item = cookies.get(); item; item = item->next) {
    text += item->data;
    text += '\n';
  }
  return text;
}

void CookieJar::save_later() {
  auto text = snapshot();
  if (!text) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(text);  // a newer list replaces one that was not written yet
  }
  wake_.notify_all();
}

void CookieJar::save() {
  auto text = snapshot();
  if (!text) return;
  std::unique_lock lock(mutex_);
  pending_.reset();  // this list is newer than any waiting one
  wake_.wait(lock, [this] { return !writing_; });
  write(*text);
}

void CookieJar::writer_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_; });
    if (!pending_) return;  // stopping with nothing left to write
    const std::string text = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    lock.unlock();
    write(text);
    lock.lock();
    writing_ = false;
    wake_.notify_all();
  }
}

void CookieJar::write(const std::string& text) {
  // The engine names the file inside the data folder with "/", which Windows takes as well.
  if (const auto cut = path_.rfind('/'); cut != std::string::npos && cut > 0) {
    (void)platform::create_folders(path_.substr(0, cut));
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto written = platform::replace_file(path_, {bytes, text.size()}, platform::FileAccess::owner_only);
  if (!written) {
    std::fprintf(stderr, "cookie store not saved to %s: %s\n", path_.c_str(), written.error().detail.c_str());
  }
}

}  // namespace tessary::http
