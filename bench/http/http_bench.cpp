// Throughput of the HTTP plugin's body path (fetch, fetch_send, fetch_read_body until the end flag)
// beside raw libcurl on the same loopback transfers, in the same run.
//
//   http_bench [--mb 50] [--events 10000] [--runs 5] [--cycles 2000]
//                                                       measure and print the table (request cycles:
//                                                       whole GET and POST exchanges, one after another)
//   http_bench --serve PORT                             only serve /bytes/<n> and /events/<n> on
//                                                       127.0.0.1:PORT until stopped (for measuring
//                                                       the page's side through the real program)
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "http/http_harness.h"
#include "http/loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessary::Json;
using tessary::testing::HttpHarness;
using tessary::testing::LoopbackServer;

struct Figures {
  std::size_t bytes = 0;
  std::size_t events = 0;
  double seconds = 0;
};

// Counts "\n\n" event ends across piece boundaries.
struct EventCounter {
  char last = 0;
  std::size_t events = 0;
  void feed(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = static_cast<char>(data[i]);
      if (c == '\n' && last == '\n') ++events;
      last = c;
    }
  }
};

struct RawSink {
  std::size_t bytes = 0;
  EventCounter counter;
};

std::size_t raw_write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<RawSink*>(user);
  sink->bytes += size * count;
  sink->counter.feed(reinterpret_cast<const std::uint8_t*>(data), size * count);
  return size * count;
}

// One handle for every raw run, so that both sides reuse their kept-alive connection.
Figures raw_libcurl(const std::string& url) {
  static CURL* const easy = curl_easy_init();
  RawSink sink;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, raw_write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  const auto start = Clock::now();
  const CURLcode code = curl_easy_perform(easy);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (code != CURLE_OK) std::fprintf(stderr, "raw libcurl failed: %s\n", curl_easy_strerror(code));
  return {sink.bytes, sink.counter.events, seconds};
}

Figures through_plugin(HttpHarness& http, const std::string& url) {
  EventCounter counter;
  std::size_t bytes = 0;
  const auto start = Clock::now();
  auto sent = http.send(HttpHarness::get(url));
  if (!sent.ok) {
    std::fprintf(stderr, "plugin fetch failed: %s\n", sent.error.c_str());
    return {};
  }
  for (;;) {
    auto piece = http.call_blocking("fetch_read_body", {{"rid", sent.response_rid()}});
    if (!piece.ok || piece.bytes.empty()) {
      std::fprintf(stderr, "plugin read failed: %s\n", HttpHarness::error_text(piece).c_str());
      return {};
    }
    if (piece.bytes.back() == 1) break;
    bytes += piece.bytes.size() - 1;
    counter.feed(piece.bytes.data(), piece.bytes.size() - 1);
  }
  return {bytes, counter.events, std::chrono::duration<double>(Clock::now() - start).count()};
}

// Whole exchanges one after another (fetch, fetch_send, the body read to its end), as the page's
// service calls are: cycles per second. A POST carries a small JSON body.
double plugin_cycles(HttpHarness& http, const std::string& url, const std::string& method, int cycles) {
  const std::string body = R"({"content":"问题","conversation_id":42})";
  Json config = HttpHarness::get(url);
  config["method"] = method;
  if (method != "GET") {
    config["headers"] = Json::array({Json::array({"Content-Type", "application/json"})});
    config["data"] = Json::array();
    for (unsigned char c : body) config["data"].push_back(c);
  }
  const auto start = Clock::now();
  for (int i = 0; i < cycles; ++i) {
    auto sent = http.send(config);
    if (!sent.ok) {
      std::fprintf(stderr, "plugin %s failed: %s\n", method.c_str(), sent.error.c_str());
      return 0;
    }
    for (;;) {
      auto piece = http.call_blocking("fetch_read_body", {{"rid", sent.response_rid()}});
      if (!piece.ok || piece.bytes.empty()) return 0;
      if (piece.bytes.back() == 1) break;
    }
  }
  return cycles / std::chrono::duration<double>(Clock::now() - start).count();
}

double raw_cycles(const std::string& url, bool post, int cycles) {
  static CURL* const easy = curl_easy_init();
  RawSink sink;
  static const char kBody[] = R"({"content":"问题","conversation_id":42})";
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, raw_write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (post) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kBody);
  const auto start = Clock::now();
  for (int i = 0; i < cycles; ++i) {
    if (curl_easy_perform(easy) != CURLE_OK) return 0;
  }
  return cycles / std::chrono::duration<double>(Clock::now() - start).count();
}

Figures best_of(int runs, const std::function<Figures()>& measure) {
  Figures best;
  for (int i = 0; i < runs; ++i) {
    auto figures = measure();
    if (i == 0 || figures.seconds < best.seconds) best = figures;
  }
  return best;
}

int serve(int port) {
  LoopbackServer server(port);
  if (server.port() <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on %s\n", server.origin().c_str());
  std::fflush(stdout);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = 50, events = 10'000;
  int runs = 5, cycles = 2000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--serve" && has_value) return serve(std::atoi(argv[++i]));
    if (arg == "--mb" && has_value)
      megabytes = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--events" && has_value)
      events = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--runs" && has_value)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--cycles" && has_value)
      cycles = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: %s [--mb N] [--events N] [--runs N] [--cycles N] | --serve PORT\n", argv[0]);
      return 2;
    }
  }

  curl_global_init(CURL_GLOBAL_DEFAULT);
  LoopbackServer server;
  HttpHarness http({server.origin() + "/**"});
  const auto body_url = server.url("/bytes/" + std::to_string(megabytes * 1000 * 1000));
  const auto events_url = server.url("/events/" + std::to_string(events));

  const auto raw_body = best_of(runs, [&] { return raw_libcurl(body_url); });
  const auto plugin_body = best_of(runs, [&] { return through_plugin(http, body_url); });
  const auto raw_events = best_of(runs, [&] { return raw_libcurl(events_url); });
  const auto plugin_events = best_of(runs, [&] { return through_plugin(http, events_url); });

  const auto mb_per_s = [](const Figures& f) { return f.seconds > 0 ? f.bytes / 1e6 / f.seconds : 0.0; };
  const auto events_per_s = [](const Figures& f) { return f.seconds > 0 ? f.events / f.seconds : 0.0; };

  std::printf("HTTP body path on loopback (best of %d)\n", runs);
  std::printf("%-34s %14s %14s %8s\n", "", "raw libcurl", "plugin", "ratio");
  std::printf("%-34s %10.1f MB/s %10.1f MB/s %8.2f\n", (std::to_string(megabytes) + " MB body").c_str(),
              mb_per_s(raw_body), mb_per_s(plugin_body), mb_per_s(plugin_body) / mb_per_s(raw_body));
  std::printf("%-34s %8.0f ev/s   %8.0f ev/s   %8.2f\n",
              (std::to_string(events) + " events (text/event-stream)").c_str(), events_per_s(raw_events),
              events_per_s(plugin_events), events_per_s(plugin_events) / events_per_s(raw_events));

  const auto echo_url = server.url("/echo");
  double raw_get = 0, raw_post = 0, plugin_get = 0, plugin_post = 0;
  for (int i = 0; i < runs; ++i) {
    raw_get = std::max(raw_get, raw_cycles(echo_url, false, cycles));
    plugin_get = std::max(plugin_get, plugin_cycles(http, echo_url, "GET", cycles));
    raw_post = std::max(raw_post, raw_cycles(echo_url, true, cycles));
    plugin_post = std::max(plugin_post, plugin_cycles(http, echo_url, "POST", cycles));
  }
  std::printf("%-34s %8.0f /s     %8.0f /s     %8.2f\n", (std::to_string(cycles) + " GET cycles").c_str(), raw_get,
              plugin_get, plugin_get / raw_get);
  std::printf("%-34s %8.0f /s     %8.0f /s     %8.2f\n", (std::to_string(cycles) + " POST cycles (JSON body)").c_str(),
              raw_post, plugin_post, plugin_post / raw_post);

  const bool complete = plugin_get > 0 && plugin_post > 0 && raw_get > 0 && raw_post > 0 &&
                        raw_body.bytes == megabytes * 1000 * 1000 && plugin_body.bytes == raw_body.bytes &&
                        raw_events.events == events && plugin_events.events == events;
  if (!complete) std::fprintf(stderr, "incomplete transfer: the figures above are not valid\n");
  return complete ? 0 : 1;
}
