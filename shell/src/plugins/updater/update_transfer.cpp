/*
 * Runs blocking libcurl transfers for the updater. new_transfer sets the options both requests
 * share: https only unless loopback http is allowed, redirects only to https, and connect and
 * stall limits. fetch_manifest collects a bounded body in memory. download_package streams into a
 * PackageFile, checks the status and announced length when the first chunk arrives and the size
 * with each chunk, and seals the file once the transfer succeeds. Callbacks record a refusal and
 * return 0 to stop curl, and that refusal is reported ahead of curl's own error.
 */
#include "update_transfer.h"

#include "net/curl_handles.h"

namespace tessary::updater {
namespace {

// This limits only the connection phase, in seconds.
constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves less than one byte a second for a minute is dead.
constexpr long kLowSpeedSeconds = 60;

CurlEasyPtr new_transfer(const std::string& url, const TransferRules& rules, char* error_buffer) {
  ensure_curl_initialised();
  CurlEasyPtr easy(curl_easy_init());
  // A null handle is returned for the caller to report.
  if (!easy) return easy;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Curl writes into this buffer during the transfer, so each caller keeps it on its stack until
  // perform returns.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error_buffer);
  // NOSIGNAL keeps libcurl from using signals for timeouts, which it needs when run outside the
  // main thread.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // This applies to the first request only; redirect targets are limited separately below.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, rules.allow_loopback_http ? "http,https" : "https");
  // Redirects may lead to a mirror, but never off https.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Together with LOW_SPEED_TIME, this aborts a transfer whose average speed stays below 1 byte a
  // second for 60 seconds.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  if (!rules.user_agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, rules.user_agent.c_str());
  return easy;
}

std::string curl_failure(CURLcode code, const char* error_buffer) {
  // Curl's detailed text is preferred when it filled the buffer; otherwise the generic text for
  // the code is used.
  return error_buffer[0] ? std::string(error_buffer) : std::string(curl_easy_strerror(code));
}

bool is_success(long status) { return status >= 200 && status < 300; }

long response_status(CURL* easy) {
  long status = 0;
  // The status stays 0 when no response arrived.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

Result<ManifestResponse> fetch_manifest(const std::string& url, std::optional<std::chrono::milliseconds> timeout,
                                        const TransferRules& rules) {
  char error_buffer[CURL_ERROR_SIZE] = {};
  CurlEasyPtr easy = new_transfer(url, rules, error_buffer);
  if (!easy) return fail("the update manifest could not be requested");
  // The header list must outlive perform; its owner holds it until the function returns.
  CurlSlistPtr headers(curl_slist_append(nullptr, "Accept: application/json"));
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
  // An empty string accepts every encoding curl supports, and curl decodes the body, so the size
  // bound applies to the decoded bytes.
  curl_easy_setopt(easy.get(), CURLOPT_ACCEPT_ENCODING, "");
  // Without a timeout, only the connect and low-speed limits bound the request.
  if (timeout) curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout->count()));

  struct Sink {
    std::string body;
    bool too_large = false;
  } sink;
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(
      easy.get(), CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t length, void* user) -> size_t {
        auto* sink = static_cast<Sink*>(user);
        // The bound is checked before appending, so the body never exceeds it. Returning 0 makes
        // curl end with a write error.
        if (sink->body.size() + length > kMaxManifestBytes) {
          sink->too_large = true;
          return 0;
        }
        sink->body.append(data, length);
        return length;
      });

  const CURLcode code = curl_easy_perform(easy.get());
  // This check comes first because the refusal surfaces from curl only as a write error.
  if (sink.too_large) return fail("the update manifest is larger than 1 MiB");
  if (code != CURLE_OK) return fail("the update manifest could not be fetched: " + curl_failure(code, error_buffer));
  ManifestResponse response{response_status(easy.get()), std::move(sink.body)};
  // A status outside 2xx fails even when a body arrived; redirects have already been followed by
  // this point.
  if (!is_success(response.status)) {
    return fail("the update server answered HTTP " + std::to_string(response.status));
  }
  return response;
}

Result<PackageFile> download_package(const std::string& url, const TransferRules& rules,
                                     const DownloadObserver& observer, const std::string& directory,
                                     std::uint64_t max_bytes) {
  // The file is created before any request, so a storage failure costs no network traffic.
  auto file = PackageFile::create_in(directory);
  if (!file) return fail(std::move(file).error());
  char error_buffer[CURL_ERROR_SIZE] = {};
  CurlEasyPtr easy = new_transfer(url, rules, error_buffer);
  if (!easy) return fail("the update package could not be requested");

  struct State {
    CURL* easy;
    const DownloadObserver* observer;
    std::uint64_t max_bytes;
    PackageFile file;
    std::optional<std::uint64_t> announced;
    bool started = false;
    long refused_status = 0;
    std::string refusal;

    // Runs on the first chunk, or after perform for an empty body. Once it succeeds it stays
    // started, and observer->started is called only once.
    bool start() {
      if (started) return true;
      const long status = response_status(easy);
      // On an error status, nothing of the body is stored.
      if (!is_success(status)) {
        refused_status = status;
        return false;
      }
      curl_off_t length = -1;
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      // Curl reports -1 when the response has no Content-Length.
      if (length >= 0) announced = static_cast<std::uint64_t>(length);
      if (announced && *announced > max_bytes) {
        // max_bytes >> 20 shows whole MiB rounded down: 209715200 bytes shows as 200.
        refusal = "the update package is larger than " + std::to_string(max_bytes >> 20) + " MiB";
        return false;
      }
      started = true;
      if (observer->started) observer->started(announced);
      return true;
    }
  } state{easy.get(), &observer, max_bytes, std::move(*file)};

  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(
      easy.get(), CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t length, void* user) -> size_t {
        auto* state = static_cast<State*>(user);
        if (!state->start()) return 0;
        // The total is checked against the announced length and the bound before anything is
        // appended.
        const std::uint64_t total = state->file.size() + length;
        if (state->announced && total > *state->announced) {
          state->refusal =
              "the update package is larger than announced (" + std::to_string(*state->announced) + " bytes)";
          return 0;
        }
        if (total > state->max_bytes) {
          state->refusal = "the update package is larger than " + std::to_string(state->max_bytes >> 20) + " MiB";
          return 0;
        }
        if (auto stored = state->file.append(data, length); !stored) {
          state->refusal = stored.error();
          return 0;
        }
        // Progress is reported with the size of this chunk alone.
        if (state->observer->progress) state->observer->progress(length);
        return length;
      });
  curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
  // A nonzero return from this callback aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which
  // is how cancellation reaches curl.
  curl_easy_setopt(easy.get(), CURLOPT_XFERINFODATA, &observer);
  curl_easy_setopt(
      easy.get(), CURLOPT_XFERINFOFUNCTION, +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        const auto* observer = static_cast<const DownloadObserver*>(user);
        return observer->cancelled && observer->cancelled() ? 1 : 0;
      });

  const CURLcode code = curl_easy_perform(easy.get());
  // A recorded refusal explains the write error curl reports, so it takes precedence.
  if (!state.refusal.empty()) return fail(std::move(state.refusal));
  if (state.refused_status != 0) {
    return fail("the update package request answered HTTP " + std::to_string(state.refused_status));
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) return fail("the update was closed during its download");
  // With a known length, a partial file is reported as stored bytes out of announced bytes.
  if (code == CURLE_PARTIAL_FILE && state.announced) {
    return fail("the update package download was cut short after " + std::to_string(state.file.size()) + " of " +
                std::to_string(*state.announced) + " bytes");
  }
  if (code != CURLE_OK) return fail("the update package could not be downloaded: " + curl_failure(code, error_buffer));
  // This start also checks the status and length, and calls observer->started, for a body of zero
  // bytes.
  if (!state.start()) {  // an empty body: no chunk arrived to start on
    if (!state.refusal.empty()) return fail(std::move(state.refusal));
    return fail("the update package request answered HTTP " + std::to_string(state.refused_status));
  }
  // A body that ended early without a curl error, say 500 of 1000 bytes, is caught here.
  if (state.announced && state.file.size() != *state.announced) {
    return fail("the update package download was cut short after " + std::to_string(state.file.size()) + " of " +
                std::to_string(*state.announced) + " bytes");
  }
  // An empty package is not mapped, and its bytes() stays empty.
  if (auto sealed = state.file.seal(); !sealed) return fail(std::move(sealed).error());
  return std::move(state.file);
}

}  // namespace tessary::updater
