#include "transfer_engine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/ascii.h"
#include "status_text.h"
#include "url_scope.h"

namespace tessary::http {
namespace {

bool same_name(std::string_view a, std::string_view b) { return equals_ignoring_ascii_case(a, b); }

bool has_header(const HeaderList& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return same_name(h.first, name); });
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Header bytes are read the way browsers read them: each byte one character (Latin-1), so any byte
// sequence a server sends arrives as text the page can hold, and nothing is replaced or refused.
std::string latin1_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

// Idempotent methods (GET, HEAD, OPTIONS, TRACE, PUT, DELETE) may be sent again when a connection
// dies before any answer, as browsers do; a request that carries a body never is.
bool may_resend(std::string_view verb, bool with_body) {
  static constexpr std::string_view kIdempotent[] = {"GET", "HEAD", "OPTIONS", "TRACE", "PUT", "DELETE"};
  return !with_body && std::find(std::begin(kIdempotent), std::end(kIdempotent), verb) != std::end(kIdempotent);
}

std::string not_sent_twice_text(const std::string& url) {
  return "error sending request for url (" + url +
         "): the connection closed before any answer; a request that may change something is not sent twice";
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Headers that describe a request body; dropped when a redirect turns the request into a GET.
bool is_body_header(std::string_view name) {
  return same_name(name, "Content-Type") || same_name(name, "Content-Length") || same_name(name, "Content-Encoding") ||
         same_name(name, "Content-Language") || same_name(name, "Content-Location");
}

std::string origin_of(std::string_view url) {
  auto parsed = parse_http_url(url);
  return parsed ? parsed->scheme + "://" + parsed->host + ":" + parsed->port : std::string();
}

// One cookie store for every handle. Every handle lives on the transfer thread, so the share needs
// no lock callbacks.
CURLSH* new_cookie_share() {
  ensure_curl_initialised();
  CURLSH* share = curl_share_init();
  if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  return share;
}

}  // namespace

struct TransferEngine::Active {
  TransferEngine* engine = nullptr;
  std::shared_ptr<Transfer> transfer;
  std::vector<std::string> scope;
  CurlSlistPtr header_list;  // declared before `easy`, which uses it, so it is freed after
  CurlEasyPtr easy;
  char error_buffer[CURL_ERROR_SIZE] = {};

  std::string url;
  std::string method;
  bool send_body = true;
  bool drop_authorization = false;
  std::uint64_t redirects = 0;

  ResponseHead head;
  bool in_head = false;
  bool head_delivered = false;
  std::string location;
  std::optional<std::string> redirect_to;
  std::optional<std::string> failure;  // our own reason for stopping the transfer
  bool cookies_changed = false;
  std::size_t body_sent = 0;  // bytes of the request body handed to libcurl on this hop
  int connections = 0;        // connections readied for the request on this hop
};

TransferEngine::TransferEngine(EngineSettings settings)
    : settings_(std::move(settings)),
      share_(new_cookie_share()),
      multi_(curl_multi_init()),
      jar_(share_.get(), settings_.cookie_file) {
  thread_ = std::thread([this] { run(); });
}

TransferEngine::~TransferEngine() {
  {
    std::lock_guard lock(mailbox_mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_.get());
  thread_.join();
}

void TransferEngine::post(std::function<void()> job) {
  {
    std::lock_guard lock(mailbox_mutex_);
    mailbox_.push_back(std::move(job));
  }
  curl_multi_wakeup(multi_.get());
}

void TransferEngine::start(std::shared_ptr<Transfer> transfer, std::vector<std::string> scope) {
  post([this, transfer = std::move(transfer), scope = std::move(scope)]() mutable {
    begin(transfer, std::move(scope));
  });
}

void TransferEngine::resume(std::shared_ptr<Transfer> transfer) {
  post([this, transfer = std::move(transfer)] {
    auto it = active_.find(transfer.get());
    if (it != active_.end()) curl_easy_pause(it->second->easy.get(), CURLPAUSE_CONT);
  });
}

void TransferEngine::cancel(std::shared_ptr<Transfer> transfer) {
  post([this, transfer = std::move(transfer)] { remove(transfer.get()); });
}

void TransferEngine::run() {
  jar_.load();
  for (;;) {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(mailbox_mutex_);
      if (stopping_) break;
      jobs.swap(mailbox_);
    }
    for (auto& job : jobs) job();

    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
      if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
    }
    int wait_ms = 1000;
    if (cookies_due_) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= *cookies_due_) {
        // Bounded, and written by the jar's own thread: transfers never wait for the disk.
        cookies_due_.reset();
        jar_.trim();
        jar_.save_later();
      } else {
        wait_ms = static_cast<int>(std::min<long long>(
            wait_ms, std::chrono::duration_cast<std::chrono::milliseconds>(*cookies_due_ - now).count() + 1));
      }
    }
    curl_multi_poll(multi_.get(), nullptr, 0, wait_ms, nullptr);
  }

  // Shutting down: whoever still waits is told, and the handles go before the share they use.
  for (auto& [key, active] : active_) {
    active->transfer->cancel();
    curl_multi_remove_handle(multi_.get(), active->easy.get());
  }
  active_.clear();
  jar_.trim();
  jar_.save();  // at exit every cookie is written, whatever was still waiting
}

void TransferEngine::begin(const std::shared_ptr<Transfer>& transfer, std::vector<std::string> scope) {
  if (transfer->cancelled()) return;
  auto active = std::make_unique<Active>();
  active->engine = this;
  active->transfer = transfer;
  active->scope = std::move(scope);
  active->url = transfer->request().url;
  active->method = transfer->request().method;
  active->easy.reset(curl_easy_init());
  if (!active->easy) {
    transfer->finish("error sending request: could not create a transfer");
    return;
  }
  configure(*active);
  if (auto code = curl_multi_add_handle(multi_.get(), active->easy.get()); code != CURLM_OK) {
    transfer->finish(std::string("error sending request: ") + curl_multi_strerror(code));
    return;
  }
  active_.emplace(transfer.get(), std::move(active));
}

void TransferEngine::configure(Active& a) {
  CURL* easy = a.easy.get();
  const FetchRequest& request = a.transfer->request();

  curl_easy_setopt(easy, CURLOPT_PRIVATE, &a);
  curl_easy_setopt(easy, CURLOPT_URL, a.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one hop at a time, so every target is checked against the scope.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.trusted_certificates_pem.empty()) {
    curl_blob authorities{const_cast<char*>(settings_.trusted_certificates_pem.data()),
                          settings_.trusted_certificates_pem.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &authorities);
  }
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  // HTTP/1.1 on pooled connections: pausing and resuming one transfer (the page's back-pressure) is
  // per connection there, which is the path this plugin is built and tested on.
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_SHARE, share_.get());
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on for this handle
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.error_buffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TransferEngine::on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TransferEngine::on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connect_timeout_ms.value_or(kDefaultConnectTimeoutMs)));
  if (!settings_.user_agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.user_agent.c_str());

  // The method and body, without libcurl's own additions to what the page asked for.
  const std::string verb = upper(a.method);
  const bool streamed = a.send_body && request.body_stream != nullptr;
  const bool with_body = streamed || (a.send_body && request.body.has_value());
  if (streamed) {
    // The page sends the body in pieces while it goes out; the length is known up front.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body_stream->length()));
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &TransferEngine::on_read_stream);
    curl_easy_setopt(easy, CURLOPT_READDATA, &a);
    if (a.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, a.method.c_str());
    request.body_stream->set_on_data([this, weak = std::weak_ptr<Transfer>(a.transfer)] {
      if (auto transfer = weak.lock()) resume(std::move(transfer));
    });
  } else if (verb == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (a.method != "HEAD") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, a.method.c_str());
  } else if (with_body || verb == "POST" || verb == "PUT" || verb == "PATCH") {
    const bool non_empty = with_body && !request.body->empty();
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(non_empty ? request.body->size() : 0));
    if (non_empty) {
      // The body is handed over through a read function that cannot go back: when a kept-alive
      // connection dies after any of it was written, libcurl must rewind to send it again, cannot,
      // and fails the transfer instead. A body that may have reached the server is never sent
      // twice, while a body that never left (the connection was found dead first) still goes out
      // once on a new connection, and kept-alive connections serve every request.
      a.body_sent = 0;
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &TransferEngine::on_read_body);
      curl_easy_setopt(easy, CURLOPT_READDATA, &a);
      curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &TransferEngine::on_seek_body);
      curl_easy_setopt(easy, CURLOPT_SEEKDATA, &a);
    } else {
      static const char kEmpty[] = "";
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kEmpty);
    }
    if (a.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, a.method.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    if (a.method != "GET") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, a.method.c_str());
  }
  // libcurl sends a request again, on a new connection, when a reused connection dies before any
  // answer. That is right for an idempotent request without a body. A body, held or streamed, cannot
  // be rewound, so it is resent only when none of it was written (above). A request that is its
  // head alone (an empty POST) would go out whole again: the second connection libcurl readies for
  // it on this hop is refused instead. Every request keeps the kept-alive connections.
  const bool held_body = !streamed && with_body && !request.body->empty();
  a.connections = 0;
  if (!may_resend(verb, with_body) && !held_body && !streamed) {
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &TransferEngine::on_connection_ready);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &a);
  }

  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) {
    if (!a.send_body && is_body_header(name)) continue;
    if (a.drop_authorization && same_name(name, "Authorization")) continue;
    // "Name;" is libcurl's spelling of a header sent with an empty value.
    std::string line = name;
    line += value.empty() ? ";" : ": ";
    line += value;
    list = curl_slist_append(list, line.c_str());
  }
  if (!has_header(request.headers, "Expect")) list = curl_slist_append(list, "Expect:");
  if (with_body && !has_header(request.headers, "Content-Type")) list = curl_slist_append(list, "Content-Type:");
  a.header_list.reset(list);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
}

std::size_t TransferEngine::on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& a = *static_cast<Active*>(user);
  const std::size_t total = size * count;
  std::string_view line(data, total);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (a.head_delivered) return total;  // trailers
  if (line.starts_with("HTTP/")) {
    a.head = ResponseHead{};
    a.location.clear();
    a.in_head = true;
    const auto first = line.find(' ');
    if (first != std::string_view::npos) {
      auto rest = line.substr(first + 1);
      const auto second = rest.find(' ');
      a.head.status = std::strtol(std::string(rest.substr(0, second)).c_str(), nullptr, 10);
      if (second != std::string_view::npos) a.head.status_text = latin1_text(trim(rest.substr(second + 1)));
    }
    if (a.head.status_text.empty()) a.head.status_text = canonical_status_text(a.head.status);
    return total;
  }
  if (!a.in_head) return total;
  if (line.empty()) {
    a.in_head = false;
    return a.engine->head_complete(a) ? total : 0;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !a.head.headers.empty()) {
    auto& value = a.head.headers.back().second;  // an obsolete folded line continues the value
    value += ' ';
    value += latin1_text(trim(line));
    return total;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return total;
  std::string name = latin1_text(line.substr(0, colon));
  const auto raw_value = trim(line.substr(colon + 1));
  std::string value = latin1_text(raw_value);
  if (same_name(name, "Set-Cookie")) a.cookies_changed = true;
  if (same_name(name, "Location")) a.location = std::string(raw_value);
  a.head.headers.emplace_back(std::move(name), std::move(value));
  return total;
}

bool TransferEngine::head_complete(Active& a) {
  if (a.head.status < 200) return true;  // 100 Continue and other interim answers

  const auto max = a.transfer->request().max_redirections.value_or(kDefaultMaxRedirections);
  if (max > 0 && is_redirect(a.head.status) && !a.location.empty()) {
    char* effective = nullptr;
    curl_easy_getinfo(a.easy.get(), CURLINFO_EFFECTIVE_URL, &effective);
    auto target = resolve_location(effective ? effective : a.url, a.location);
    if (!target) {
      a.failure = target.error();
      return false;
    }
    if (!url_in_scope(*target, a.scope)) {
      a.failure = "redirect to `" + target->text + "` refused: the URL is outside the allowed scope";
      return false;
    }
    const bool keeps_method =
        a.head.status == 307 || a.head.status == 308 || (a.head.status != 303 && upper(a.method) != "POST");
    if (a.transfer->request().body_stream && a.send_body && keeps_method) {
      a.failure = "the upload was redirected, and its body cannot be sent a second time";
      return false;
    }
    if (a.redirects >= max) {
      a.failure = "too many redirects (at most " + std::to_string(max) + " are followed)";
      return false;
    }
    a.redirect_to = target->text;
    return true;
  }

  char* effective = nullptr;
  curl_easy_getinfo(a.easy.get(), CURLINFO_EFFECTIVE_URL, &effective);
  a.head.url = effective ? effective : a.url;
  a.head_delivered = true;
  return a.transfer->deliver_head(a.head);
}

std::size_t TransferEngine::on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& a = *static_cast<Active*>(user);
  const std::size_t total = size * count;
  if (a.redirect_to) return total;  // the body of a redirect is not for the page
  if (!a.head_delivered) return 0;
  switch (a.transfer->offer_body(data, total)) {
    case Transfer::Verdict::Taken: return total;
    case Transfer::Verdict::Pause: return CURL_WRITEFUNC_PAUSE;
    case Transfer::Verdict::Abort: return 0;
  }
  return 0;
}

std::size_t TransferEngine::on_read_body(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& a = *static_cast<Active*>(user);
  const auto& body = *a.transfer->request().body;
  const std::size_t n = std::min(size * count, body.size() - a.body_sent);
  std::memcpy(buffer, body.data() + a.body_sent, n);
  a.body_sent += n;
  return n;
}

int TransferEngine::on_seek_body(void*, curl_off_t, int) { return CURL_SEEKFUNC_CANTSEEK; }

int TransferEngine::on_connection_ready(void* user, char*, char*, int, int) {
  auto& a = *static_cast<Active*>(user);
  if (++a.connections == 1) return CURL_PREREQFUNC_OK;
  a.failure = not_sent_twice_text(a.url);
  return CURL_PREREQFUNC_ABORT;
}

std::size_t TransferEngine::on_read_stream(char* data, std::size_t size, std::size_t count, void* user) {
  auto& a = *static_cast<Active*>(user);
  const auto& stream = a.transfer->request().body_stream;
  const auto read = stream->read(data, size * count);
  switch (read.state) {
    case framework::BodyStream::State::Data: return read.size;
    case framework::BodyStream::State::End: return 0;
    case framework::BodyStream::State::Wait: return CURL_READFUNC_PAUSE;
    case framework::BodyStream::State::Failed: break;
  }
  a.failure = stream->failure();
  return CURL_READFUNC_ABORT;
}

void TransferEngine::follow_redirect(Active& a) {
  curl_multi_remove_handle(multi_.get(), a.easy.get());
  const long status = a.head.status;
  const std::string verb = upper(a.method);
  if ((status == 303 && verb != "GET" && verb != "HEAD") || ((status == 301 || status == 302) && verb == "POST")) {
    a.method = "GET";
    a.send_body = false;
  }
  if (origin_of(*a.redirect_to) != origin_of(a.url)) a.drop_authorization = true;
  a.url = *a.redirect_to;
  a.redirect_to.reset();
  a.redirects += 1;
  a.head = ResponseHead{};
  a.in_head = false;
  a.location.clear();
  a.error_buffer[0] = '\0';

  // A fresh handle for the next hop: connections stay in the multi handle's cache and cookies in
  // the share, and no option of the previous hop can linger.
  a.easy.reset(curl_easy_init());
  if (!a.easy) {
    a.transfer->finish("error following a redirect: could not create a transfer");
    active_.erase(a.transfer.get());
    return;
  }
  configure(a);
  if (auto code = curl_multi_add_handle(multi_.get(), a.easy.get()); code != CURLM_OK) {
    a.transfer->finish(std::string("error following a redirect: ") + curl_multi_strerror(code));
    remove(a.transfer.get());
  }
}

void TransferEngine::complete(CURL* easy, CURLcode result) {
  Active* found = nullptr;
  curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&found));
  if (!found) return;
  Active& a = *found;
  if (result == CURLE_OK && a.redirect_to) {
    follow_redirect(a);
    return;
  }

  std::optional<std::string> error;
  if (a.failure) {
    error = a.failure;
  } else if (result == CURLE_SEND_FAIL_REWIND || (result == CURLE_OK && !a.head_delivered)) {
    // A kept-alive connection closed after the body went out: sending it again could repeat what
    // the server already did.
    error = not_sent_twice_text(a.url);
  } else if (result != CURLE_OK) {
    const std::string detail = a.error_buffer[0] ? a.error_buffer : curl_easy_strerror(result);
    error = a.head_delivered ? "error reading the response body: " + detail
                             : "error sending request for url (" + a.url + "): " + detail;
  }
  a.transfer->finish(std::move(error));
  if (a.cookies_changed && !cookies_due_) {
    cookies_due_ = std::chrono::steady_clock::now() + kCookieSaveDelay;
  }
  remove(a.transfer.get());
}

void TransferEngine::remove(const Transfer* transfer) {
  auto it = active_.find(transfer);
  if (it == active_.end()) return;
  if (const auto& body = it->second->transfer->request().body_stream) body->abandon();
  curl_multi_remove_handle(multi_.get(), it->second->easy.get());
  active_.erase(it);
}

}  // namespace tessary::http
