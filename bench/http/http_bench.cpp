// Throughput of the HTTP plugin's body path (fetch, fetch_send, fetch_read_body until the end flag)
// beside raw libcurl on the same loopback transfers, in the same run.
//
//   http_bench [--mb 50] [--events 10000] [--runs 5] [--cycles 2000] [--cycles-only]
//                                                       measure and print the table (request cycles:
//                                                       whole GET and POST exchanges, one after another,
//                                                       and where an exchange's time goes)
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
  auto sent = http.send_blocking(HttpHarness::get(url));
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
// service calls are. Every wait blocks on the main loop, as the program's does. A POST carries a
// small JSON body, or none (as an action's POST does).
enum class Exchange { Get, Post, EmptyPost };
const char* const kJsonBody = R"({"content":"问题","conversation_id":42})";

struct Cycles {
  double per_second = 0;
  // Mean time of each step of an exchange, in microseconds: fetch answered, fetch_send answered
  // (the request out and the response head back), the body's pieces and its end flag read.
  double fetch_us = 0, send_us = 0, read_us = 0;
};

Cycles plugin_cycles(HttpHarness& http, const std::string& url, Exchange kind, int cycles) {
  Json config = HttpHarness::get(url);
  const std::string method = kind == Exchange::Get ? "GET" : "POST";
  config["method"] = method;
  if (kind == Exchange::Post) {
    config["headers"] = Json::array({Json::array({"Content-Type", "application/json"})});
    config["data"] = Json::array();
    for (unsigned char c : std::string(kJsonBody)) config["data"].push_back(c);
  }
  const auto us = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
  };
  Cycles out;
  const auto start = Clock::now();
  for (int i = 0; i < cycles; ++i) {
    const auto began = Clock::now();
    auto fetched = http.call_blocking("fetch", {{"clientConfig", config}});
    const auto made = Clock::now();
    auto head = fetched.ok ? http.call_blocking("fetch_send", {{"rid", Json::parse(fetched.json)}}) : fetched;
    if (!head.ok) {
      std::fprintf(stderr, "plugin %s failed: %s\n", method.c_str(), HttpHarness::error_text(head).c_str());
      return {};
    }
    const auto headed = Clock::now();
    const auto rid = Json::parse(head.json)["rid"];
    for (;;) {
      auto piece = http.call_blocking("fetch_read_body", {{"rid", rid}});
      if (!piece.ok || piece.bytes.empty()) return {};
      if (piece.bytes.back() == 1) break;
    }
    out.fetch_us += us(began, made);
    out.send_us += us(made, headed);
    out.read_us += us(headed, Clock::now());
  }
  out.per_second = cycles / std::chrono::duration<double>(Clock::now() - start).count();
  out.fetch_us /= cycles;
  out.send_us /= cycles;
  out.read_us /= cycles;
  return out;
}

double raw_cycles(const std::string& url, Exchange kind, int cycles) {
  static CURL* const easy = curl_easy_init();
  RawSink sink;
  curl_easy_reset(easy);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, raw_write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (kind != Exchange::Get) curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kind == Exchange::Post ? kJsonBody : "");
  const auto start = Clock::now();
  for (int i = 0; i < cycles; ++i) {
    if (curl_easy_perform(easy) != CURLE_OK) return 0;
  }
  return cycles / std::chrono::duration<double>(Clock::now() - start).count();
}

// One transfer of ours and one of raw libcurl back to back, which goes first alternating from pair
// to pair, so a change in the machine's load touches both sides of a pair alike.
struct Pair {
  Figures raw;
  Figures plugin;
};

std::vector<Pair> in_turns(int runs, const std::function<Figures()>& raw, const std::function<Figures()>& plugin) {
  std::vector<Pair> pairs;
  for (int i = 0; i < runs; ++i) {
    Pair pair;
    if (i % 2 == 0) {
      pair.raw = raw();
      pair.plugin = plugin();
    } else {
      pair.plugin = plugin();
      pair.raw = raw();
    }
    pairs.push_back(pair);
  }
  return pairs;
}

Figures fastest(const std::vector<Pair>& pairs, Figures Pair::*side) {
  Figures best = pairs.front().*side;
  for (const auto& pair : pairs) {
    if ((pair.*side).seconds < best.seconds) best = pair.*side;
  }
  return best;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each pair's own ratio (ours over raw, from durations: the two moved the same amount) and their
// median: "median 0.91 (pairs 0.88 0.95 ...)".
std::string pair_ratios(const std::vector<Pair>& pairs) {
  std::vector<double> ratios;
  std::string listed;
  for (const auto& pair : pairs) {
    const double ratio = pair.plugin.seconds > 0 ? pair.raw.seconds / pair.plugin.seconds : 0;
    ratios.push_back(ratio);
    char text[16];
    std::snprintf(text, sizeof text, "%s%.2f", listed.empty() ? "" : " ", ratio);
    listed += text;
  }
  char head[48];
  std::snprintf(head, sizeof head, "median %.2f (pairs ", median(ratios));
  return head + listed + ")";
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
  bool cycles_only = false;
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
    else if (arg == "--cycles-only")
      cycles_only = true;
    else {
      std::fprintf(stderr, "usage: %s [--mb N] [--events N] [--runs N] [--cycles N] [--cycles-only] | --serve PORT\n",
                   argv[0]);
      return 2;
    }
  }

  curl_global_init(CURL_GLOBAL_DEFAULT);
  LoopbackServer server;
  HttpHarness http({server.origin() + "/**"});
  std::printf("HTTP body path on loopback (best of %d, taken in pairs alternating which side goes first)\n", runs);
  std::printf("%-34s %14s %14s %8s\n", "", "raw libcurl", "plugin", "ratio");
  bool whole = true;
  if (!cycles_only) {
    const auto body_url = server.url("/bytes/" + std::to_string(megabytes * 1000 * 1000));
    const auto events_url = server.url("/events/" + std::to_string(events));

    const auto body_pairs = in_turns(
        runs, [&] { return raw_libcurl(body_url); }, [&] { return through_plugin(http, body_url); });
    const auto event_pairs = in_turns(
        runs, [&] { return raw_libcurl(events_url); }, [&] { return through_plugin(http, events_url); });
    const auto raw_body = fastest(body_pairs, &Pair::raw);
    const auto plugin_body = fastest(body_pairs, &Pair::plugin);
    const auto raw_events = fastest(event_pairs, &Pair::raw);
    const auto plugin_events = fastest(event_pairs, &Pair::plugin);

    const auto mb_per_s = [](const Figures& f) { return f.seconds > 0 ? f.bytes / 1e6 / f.seconds : 0.0; };
    const auto events_per_s = [](const Figures& f) { return f.seconds > 0 ? f.events / f.seconds : 0.0; };

    // The ratio of the best of each side, then every pair's own ratio and their median.
    std::printf("%-34s %10.1f MB/s %10.1f MB/s %8.2f  %s\n", (std::to_string(megabytes) + " MB body").c_str(),
                mb_per_s(raw_body), mb_per_s(plugin_body), mb_per_s(plugin_body) / mb_per_s(raw_body),
                pair_ratios(body_pairs).c_str());
    std::printf("%-34s %8.0f ev/s   %8.0f ev/s   %8.2f  %s\n",
                (std::to_string(events) + " events (text/event-stream)").c_str(), events_per_s(raw_events),
                events_per_s(plugin_events), events_per_s(plugin_events) / events_per_s(raw_events),
                pair_ratios(event_pairs).c_str());

    for (const auto& pair : body_pairs) {
      whole = whole && pair.raw.bytes == megabytes * 1000 * 1000 && pair.plugin.bytes == pair.raw.bytes;
    }
    for (const auto& pair : event_pairs) whole = whole && pair.raw.events == events && pair.plugin.events == events;
  }

  const auto echo_url = server.url("/echo");
  struct Row {
    Exchange kind;
    const char* name;
    const char* title;
    double raw = 0;
    Cycles plugin;
  };
  Row rows[] = {{Exchange::Get, "GET", " GET cycles"},
                {Exchange::Post, "POST", " POST cycles (JSON body)"},
                {Exchange::EmptyPost, "POST", " POST cycles (no body)"}};
  for (int i = 0; i < runs; ++i) {
    for (auto& row : rows) {
      row.raw = std::max(row.raw, raw_cycles(echo_url, row.kind, cycles));
      const auto plugin = plugin_cycles(http, echo_url, row.kind, cycles);
      if (plugin.per_second > row.plugin.per_second) row.plugin = plugin;
    }
  }
  bool complete = whole;
  for (const auto& row : rows) {
    std::printf("%-34s %8.0f /s     %8.0f /s     %8.2f\n", (std::to_string(cycles) + row.title).c_str(), row.raw,
                row.plugin.per_second, row.plugin.per_second / row.raw);
    complete = complete && row.raw > 0 && row.plugin.per_second > 0;
  }
  // Where a plugin exchange's time goes (the fastest run's means), beside raw libcurl's whole exchange.
  for (const auto& row : rows) {
    std::printf(
        "  %-4s exchange%s, us: fetch %.0f, fetch_send to the head %.0f, body to the end flag %.0f "
        "(raw libcurl's whole exchange %.0f)\n",
        row.name, row.kind == Exchange::EmptyPost ? " without a body" : "", row.plugin.fetch_us, row.plugin.send_us,
        row.plugin.read_us, row.raw > 0 ? 1e6 / row.raw : 0.0);
  }
  if (!complete) std::fprintf(stderr, "incomplete transfer: the figures above are not valid\n");
  return complete ? 0 : 1;
}
