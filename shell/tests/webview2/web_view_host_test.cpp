// The WebView2 host against fake COM objects: every decision it makes for the page, as the runtime
// would ask it.
#include "framework/win32/web_view_host.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>

#include "fake_webview.h"
#include "framework/app.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"
#include "support/command_harness.h"

namespace tessary::framework::win32 {
namespace {

using fakes::ComPtr;
using fakes::make;

// Builds a three-entry asset table: two real bodies compressed with brotli and one entry whose
// bytes are not brotli at all. Each entry holds a pointer into bodies_, so bodies_ and paths_ are
// deques: push_back at the end leaves earlier elements in place, where a vector could reallocate
// and leave entries dangling.
class TinyAssets {
 public:
  TinyAssets() {
    add("/assets/app.js", "export {}");
    add("/index.html", "<!doctype html>");
    // A body that is not brotli: its answer fails on the worker.
    paths_.push_back("/broken.js");
    static const std::uint8_t kGarbage[] = {0xff, 0xfe, 0xfd, 0xfc};
    // The last field is the uncompressed size, as add shows; this entry claims 100 bytes that its
    // bytes cannot decompress to.
    entries_.push_back({paths_.back(), kGarbage, sizeof kGarbage, 100});
    // Entries end up in path order: /assets/app.js, /broken.js, /index.html.
    std::sort(entries_.begin(), entries_.end(), [](auto& a, auto& b) { return a.path < b.path; });
  }
  AssetTable table() const { return AssetTable(entries_, {}); }

 private:
  void add(std::string path, const std::string& body) {
    // Brotli's worst-case bound plus some slack; BrotliEncoderCompress takes the buffer size in
    // size and writes back the length it used, which the resize then keeps.
    std::size_t size = BrotliEncoderMaxCompressedSize(body.size()) + 16;
    auto& compressed = bodies_.emplace_back(size);
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, body.size(),
                          reinterpret_cast<const std::uint8_t*>(body.data()), &size, compressed.data());
    compressed.resize(size);
    paths_.push_back(std::move(path));
    entries_.push_back({paths_.back(), compressed.data(), compressed.size(), body.size()});
  }
  std::deque<Bytes> bodies_;
  std::deque<std::string> paths_;
  std::vector<AssetEntry> entries_;
};

const TinyAssets& assets() {
  // One instance for the whole test program, built on first use; every Harness table is made from
  // its entries, so it has to outlive them all.
  static const TinyAssets tiny;
  return tiny;
}

// The bridge script's @BRIDGE_TOKEN@ placeholder becomes this value, and page messages must carry
// it in their "n" field to be routed.
constexpr const char* kToken = "tok-123";
// The page the host navigates to at start, and the source the bridge tests send from when a
// message should count as the app's own.
constexpr const wchar_t* kAppPage = L"tessary://localhost/index.html";

// One host over one fake environment, started the way the window starts it.
struct Harness {
  // context.assets points at this Harness's own table member, and the callbacks capture this, so a
  // Harness has to stay where it was built.
  Harness() : table(assets().table()) {
    context.main_window.page = "index.html";
    context.content_security_policy = "default-src 'self'";
    context.assets = &table;
    app = std::make_unique<testing::FakeAppHandle>(context);
    environment = make<fakes::FakeEnvironment>(log);
    HostServices services;
    services.context = &context;
    services.app = app.get();
    // Stands in for the command router and records every command it is handed. bytes answers with
    // three binary bytes, record rejects with an error record, twice resolves two times so the
    // tests can see that only one reply leaves, and any other command resolves with its own name,
    // so echo replies with the JSON string "echo".
    services.route = [this](InvokeRequest request, Responder responder) {
      routed.push_back(request.command);
      if (request.command == "bytes") return responder.resolve_bytes(Bytes{1, 2, 3});
      if (request.command == "record") return responder.reject_record(Json{{"kind", "io"}, {"message", "m"}});
      if (request.command == "twice") {
        responder.resolve(OrderedJson("first"));
        return responder.resolve(OrderedJson("second"));
      }
      responder.resolve(OrderedJson(request.command));
    };
    services.open_link = [this](std::string uri) { opened.push_back(std::move(uri)); };
    // Time comes from the clock field, which only the tests move, so the one-minute failure window
    // can be crossed without waiting.
    services.now = [this] { return clock; };
    services.download_folder = [] { return std::string("C:\\Users\\u\\Downloads"); };
    // A path counts as existing only if a test listed it in existing.
    services.path_exists = [this](const std::string& path) {
      return std::find(existing.begin(), existing.end(), path) != existing.end();
    };
    // Counts how often the repeated-failure message would have been shown.
    services.show_repeated_failure = [this] { ++failure_messages; };
    services.start_failed = [this](StartFailure failure) { start_failures.push_back(std::move(failure)); };
    // The bridge tests' oversized cases send 5000 characters of arguments, over this limit.
    services.max_message_chars = 4096;
    host = std::make_unique<WebViewHost>(std::move(services), kToken, "/* bridge @BRIDGE_TOKEN@ */");
  }

  ~Harness() {
    host.reset();
    settle();  // what the fakes still had queued runs here, not in the next test
  }

  // Starts the host as the window does; the environment is created later, from the UI thread's queue.
  void begin() {
    // The first argument is passed as null. The creator hands the host's completion handler to the
    // UI queue instead of calling it, so the environment arrives later, as it would from the
    // runtime, and arrives null when environment_result is a failure.
    host->start(nullptr, [this](ICoreWebView2EnvironmentOptions* options,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
      received_options = options;
      Runtime::post_main([this, done = ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(done)] {
        done->Invoke(environment_result, SUCCEEDED(environment_result) ? environment.Get() : nullptr);
      });
      return S_OK;
    });
  }
  // Starts the host and runs the UI thread until the app page's navigation started (or the start failed).
  void start() {
    begin();
    // Waits on either outcome, so the failure tests can use start too.
    ASSERT_TRUE(testing::pump_until([this] { return !start_failures.empty() || view().navigations_started > 0; }));
  }
  // Only valid once the fake environment has a view.
  fakes::FakeWebView& view() { return *environment->view.Get(); }

  // Sends a page message and runs the UI thread until the replies it caused are posted.
  void message(const std::wstring& source, const std::wstring& json) {
    auto args = make<fakes::FakeMessageArgs>(source, json);
    // The handler is called directly, as the runtime would call it on the UI thread; replies come
    // back through the UI queue, hence the settle.
    view().message_received->Invoke(&view(), args.Get());
    settle();
  }
  static void settle() {
    // Twenty rounds of draining the UI queue with a 1 ms pause between them, so work handed to
    // other threads, such as an asset answer, can post its result back and be run.
    for (int i = 0; i < 20; ++i) {
      run_pending_main_thread_tasks();
      Sleep(1);
    }
  }

  ApplicationContext context;
  AssetTable table;
  std::unique_ptr<testing::FakeAppHandle> app;
  // Shared with the fake environment, which appends what happened to its controllers; the
  // browser-failure test compares the whole list.
  fakes::EventLog log = std::make_shared<std::vector<std::string>>();
  ComPtr<fakes::FakeEnvironment> environment;
  // A failing value here makes the environment completion report that failure, as the
  // start-failure cases do.
  HRESULT environment_result = S_OK;
  ComPtr<ICoreWebView2EnvironmentOptions> received_options;
  std::unique_ptr<WebViewHost> host;
  std::vector<std::string> routed, opened, existing;
  std::vector<StartFailure> start_failures;
  // Starts at the clock's epoch and moves only when a test adds to it.
  std::chrono::steady_clock::time_point clock{};
  int failure_messages = 0;
};

// A started host loads exactly the app page, turns off developer tools, the status bar and host
// objects, filters resource requests to the app origin only, and injects one document script with
// the token in place of the placeholder.
TEST(WebViewHostStart, SetsUpTheViewAndLoadsTheAppPage) {
  Harness h;
  h.start();
  ASSERT_TRUE(h.host->has_view());
  EXPECT_EQ(h.view().navigations, std::vector<std::string>{"tessary://localhost/index.html"});
  EXPECT_FALSE(h.view().settings->dev_tools);
  EXPECT_FALSE(h.view().settings->status_bar);
  EXPECT_FALSE(h.view().settings->host_objects);
  EXPECT_EQ(h.view().filters, std::vector<std::string>{"tessary://localhost/*"});
  ASSERT_EQ(h.view().document_scripts.size(), 1u);
  EXPECT_EQ(h.view().document_scripts[0], "/* bridge tok-123 */");
  EXPECT_TRUE(h.environment->controller->visible);
  EXPECT_GE(h.environment->controller->focused, 1);
  // Bounds set once the view exists go straight to the controller.
  h.host->set_bounds(RECT{0, 0, 1280, 800});
  EXPECT_EQ(h.environment->controller->bounds.right, 1280);
}

// The options given to environment creation register exactly one custom scheme for the app,
// treated as secure, with an authority part, and allowed only for its own origin.
TEST(WebViewHostStart, RegistersTheAppSchemeInTheOptions) {
  Harness h;
  h.start();
  ComPtr<ICoreWebView2EnvironmentOptions4> schemes;
  ASSERT_TRUE(SUCCEEDED(h.received_options.As(&schemes)));
  UINT32 count = 0;
  ICoreWebView2CustomSchemeRegistration** list = nullptr;
  ASSERT_TRUE(SUCCEEDED(schemes->GetCustomSchemeRegistrations(&count, &list)));
  ASSERT_EQ(count, 1u);
  auto scheme = adopt(list[0]);
  // The returned array and the strings below are COM task memory that the caller frees with
  // CoTaskMemFree.
  CoTaskMemFree(list);
  CoTaskString name(nullptr);
  LPWSTR raw = nullptr;
  scheme->get_SchemeName(&raw);
  name.reset(raw);
  EXPECT_STREQ(name.get(), L"tessary");
  BOOL secure = FALSE, authority = FALSE;
  scheme->get_TreatAsSecure(&secure);
  scheme->get_HasAuthorityComponent(&authority);
  EXPECT_TRUE(secure);
  EXPECT_TRUE(authority);
  UINT32 origins = 0;
  LPWSTR* allowed = nullptr;
  scheme->GetAllowedOrigins(&origins, &allowed);
  ASSERT_EQ(origins, 1u);
  EXPECT_STREQ(allowed[0], L"tessary://localhost");
  CoTaskMemFree(allowed[0]);
  CoTaskMemFree(allowed);
}

// Each case fails one step with an HRESULT and expects one StartFailure whose code is that HRESULT
// as an unsigned number, e.g. HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) becomes 0x80070002; the
// first three fail the environment, the last the controller.
TEST(WebViewHostStart, MissingRuntimeOrViewIsAStartFailure) {
  struct Case {
    const char* name;
    HRESULT environment, controller;
    std::uint32_t code;
    const char* says;  // what the user is told, in the program's language
  };
  const Case cases[] = {
      {"runtime missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), S_OK, 0x80070002u,
       "需要 Microsoft Edge WebView2 Runtime 才能显示窗口，但这台电脑上没有安装。请从 Microsoft 官网下载并安装 "
       "WebView2 Runtime"},
      {"runtime uninstalled", HRESULT_FROM_WIN32(ERROR_PRODUCT_UNINSTALLED), S_OK, 0x8007064Eu, "这台电脑上没有安装"},
      {"runtime would not start", E_FAIL, S_OK, 0x80004005u, "Microsoft Edge WebView2 Runtime 无法启动"},
      {"view refused", S_OK, E_ACCESSDENIED, 0x80070005u, "无法创建 Tessary Desktop 的窗口内容"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.context.product_name = "Tessary Desktop";
    h.environment_result = c.environment;
    h.environment->controller_result = c.controller;
    // start returns once the failure is reported, since its wait accepts either outcome.
    h.start();
    EXPECT_FALSE(h.host->has_view());
    ASSERT_EQ(h.start_failures.size(), 1u);
    const auto& failure = h.start_failures[0];
    EXPECT_NE(failure.message.find(c.says), std::string::npos) << failure.message;
    EXPECT_EQ(failure.code, c.code);
    EXPECT_NE(failure.detail.find("WebView2"), std::string::npos);  // the start-up log's line
  }
}

// set_bounds runs right after begin, before the posted environment completion; the host keeps the
// rectangle and gives it to the controller when that arrives.
TEST(WebViewHostStart, BoundsGivenBeforeTheControllerExistsAreItsFirst) {
  Harness h;
  h.begin();
  h.host->set_bounds(RECT{0, 0, 1264, 761});  // the window's first WM_SIZE comes before the view
  ASSERT_TRUE(testing::pump_until([&] { return h.host->has_view(); }));
  const RECT bounds = h.environment->controller->bounds;
  EXPECT_EQ(bounds.right, 1264);
  EXPECT_EQ(bounds.bottom, 761);
}

TEST(WebViewHostStart, AViewThatArrivesAfterTheCloseIsClosedUnused) {
  // Covers a close while environment creation is still queued and a close while the fake holds the
  // controller request.
  for (const bool controller_pending : {false, true}) {
    SCOPED_TRACE(controller_pending ? "controller pending" : "environment pending");
    Harness h;
    // The fake keeps the controller request unanswered until complete_controller is called.
    h.environment->hold_controller = true;
    h.begin();
    if (controller_pending) {
      ASSERT_TRUE(testing::pump_until([&] { return static_cast<bool>(h.environment->held_controller); }));
    }
    h.host->close();  // the window closed meanwhile
    h.settle();
    h.environment->complete_controller();
    h.settle();
    EXPECT_FALSE(h.host->has_view());
    EXPECT_TRUE(h.view().navigations.empty());
    EXPECT_FALSE(h.view().message_received);
    EXPECT_TRUE(h.start_failures.empty());
    // A controller that arrives after close gets no navigation and no message handler; when the
    // controller was pending it is closed once, and with the environment still pending the
    // expected count is 0.
    EXPECT_EQ(h.environment->controller->closed, controller_pending ? 1 : 0);
  }
}

// A handle of the page's that counts how often it is closed.
struct CountedResource final : Resource {
  // Refers to a counter the test owns, which must outlive the resource.
  explicit CountedResource(int& closes) : closes(closes) {}
  void close() override { ++closes; }
  int& closes;
};

// reload_page leaves the old document's resources alone until its navigation actually starts, then
// closes each once and empties the set; a message from the new document is still answered.
TEST(WebViewHostPage, TheOldPagesHandlesGoOnceWhenTheHostsOwnLoadStarts) {
  Harness h;
  h.start();
  h.settle();
  int closes = 0;
  h.app->resources().add(std::make_shared<CountedResource>(closes));
  h.host->reload_page();
  EXPECT_EQ(closes, 0);  // the old document runs until the navigation starts
  h.settle();
  // One navigation at start, one for the reload.
  EXPECT_EQ(h.view().navigations_started, 2);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(h.app->resources().size(), 0u);
  h.message(kAppPage, LR"({"i":4,"n":"tok-123","c":"echo","a":"{}"})");  // the new document is answered
  EXPECT_EQ(h.view().posted, std::vector<std::string>{R"({"i":4,"ok":true,"json":"\"echo\""})"});
}

// The source must be exactly the app's scheme and host, with no longer host, user info or port. A
// bad or missing token is refused with an error reply to the given id; messages that cannot be
// parsed or carry no id get no reply. An oversized message is answered only when its id comes
// first and it is from the app's origin; malformed arguments give some error reply.
TEST(WebViewHostBridge, AcceptsOnlyTheAppOriginsTopDocumentWithTheToken) {
  struct Case {
    const char* name;
    std::wstring source, json;
    bool routed;
    std::string reply;  // the one web message posted, or "" for none
  };
  // A well-formed message: id, token, command and its arguments as a JSON string.
  const std::wstring ok = LR"({"i":7,"n":"tok-123","c":"ping","a":"{}"})";
  const Case cases[] = {
      {"app page", kAppPage, ok, true, R"({"i":7,"ok":true,"json":"\"ping\""})"},
      {"app origin root", L"tessary://localhost/", ok, true, R"({"i":7,"ok":true,"json":"\"ping\""})"},
      {"longer host", L"tessary://localhost.evil.example/", ok, false, ""},
      {"user info", L"tessary://localhost@evil.example/", ok, false, ""},
      {"port", L"tessary://localhost:80/", ok, false, ""},
      {"web page", L"https://evil.example/", ok, false, ""},
      {"other scheme", L"file:///C:/index.html", ok, false, ""},
      {"wrong token", kAppPage, LR"({"i":7,"n":"guess","c":"ping","a":"{}"})", false,
       R"({"i":7,"ok":false,"json":"\"command refused: it did not come from the app's own page\""})"},
      {"no token", kAppPage, LR"({"i":7,"c":"ping","a":"{}"})", false,
       R"({"i":7,"ok":false,"json":"\"command refused: it did not come from the app's own page\""})"},
      {"malformed JSON", kAppPage, LR"({"i":7,"n":"tok-123",)", false, ""},
      {"not an object", kAppPage, L"[7]", false, ""},
      {"no id", kAppPage, LR"({"n":"tok-123","c":"ping","a":"{}"})", false, ""},
      {"oversized", kAppPage, LR"({"i":7,"n":"tok-123","c":"ping","a":")" + std::wstring(5000, L'x') + LR"("})", false,
       R"({"i":7,"ok":false,"json":"\"invalid args: the message is larger than 4096 characters\""})"},
      {"oversized, the id not first", kAppPage,
       LR"({"n":"tok-123","i":7,"c":"ping","a":")" + std::wstring(5000, L'x') + LR"("})", false, ""},
      {"oversized from another page", L"https://evil.example/",
       LR"({"i":7,"n":"tok-123","c":"ping","a":")" + std::wstring(5000, L'x') + LR"("})", false, ""},
      {"bad arguments", kAppPage, LR"({"i":7,"n":"tok-123","c":"ping","a":"{nope"})", false, "error"},
  };
  // Each case runs on a fresh host, so replies and routed commands never carry over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.start();
    h.message(c.source, c.json);
    EXPECT_EQ(!h.routed.empty(), c.routed);
    if (c.reply.empty()) {
      EXPECT_TRUE(h.view().posted.empty());
    } else if (c.reply == "error") {
      ASSERT_EQ(h.view().posted.size(), 1u);
      EXPECT_TRUE(h.view().posted[0].starts_with(R"({"i":7,"ok":false,"json":)"));
    } else {
      EXPECT_EQ(h.view().posted, std::vector<std::string>{c.reply});
    }
  }
}

// A command gets exactly one reply whatever it does: a resolve gives ok true with the value as
// JSON text, a second resolve for the same id is dropped, a rejected record gives ok false with
// the record as JSON, and bytes give a bin field instead of json.
TEST(WebViewHostBridge, OneReplyPerIdInTheShapesOfLinux) {
  struct Case {
    const char* command;
    std::string reply_start;
  };
  const Case cases[] = {
      {"echo", R"({"i":3,"ok":true,"json":"\"echo\""})"},
      {"twice", R"({"i":3,"ok":true,"json":"\"first\""})"},
      {"record", R"({"i":3,"ok":false,"json":"{\"kind\":\"io\",\"message\":\"m\"}"})"},
      {"bytes", R"({"i":3,"ok":true,"bin":")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Harness h;
    h.start();
    h.message(kAppPage,
              LR"({"i":3,"n":"tok-123","c":")" + tessary::platform::windows::to_wide(c.command) + LR"(","a":"{}"})");
    ASSERT_EQ(h.view().posted.size(), 1u);
    EXPECT_TRUE(h.view().posted[0].starts_with(c.reply_start)) << h.view().posted[0];
  }
}

// A byte answer's reply carries a token, and the page fetches the bytes from the bridge reply
// address under the app scheme. The first fetch gets 200 with the three bytes and the second gets
// 404, so the answer is handed out only once.
TEST(WebViewHostBridge, ByteAnswersAreFetchedOnceFromTheAppScheme) {
  Harness h;
  h.start();
  h.message(kAppPage, LR"({"i":1,"n":"tok-123","c":"bytes","a":"{}"})");
  ASSERT_EQ(h.view().posted.size(), 1u);
  const auto reply = Json::parse(h.view().posted[0]);
  const auto token = reply["bin"].get<std::string>();
  const auto address = L"tessary://localhost/__bridge/reply/" + tessary::platform::windows::to_wide(token);
  for (const int status : {200, 404}) {
    auto args = make<fakes::FakeResourceArgs>(address);
    h.view().resource_requested->Invoke(&h.view(), args.Get());
    ASSERT_TRUE(args->response);
    EXPECT_EQ(args->response->status, status);
    if (status == 200) {
      EXPECT_EQ(args->response->body, std::string("\1\2\3"));
    }
  }
}

// The reply goes through the UI queue; a navigation that starts before it runs makes the host drop
// it.
TEST(WebViewHostBridge, RepliesToAPageThatWentAwayAreDropped) {
  Harness h;
  h.start();
  auto args = make<fakes::FakeMessageArgs>(kAppPage, LR"({"i":1,"n":"tok-123","c":"echo","a":"{}"})");
  h.view().message_received->Invoke(&h.view(), args.Get());
  // The page navigates (a reload) before the reply runs on the UI thread.
  auto navigation = make<fakes::FakeNavigationArgs>(kAppPage, false);
  h.view().navigation_starting->Invoke(&h.view(), navigation.Get());
  h.settle();
  EXPECT_TRUE(h.view().posted.empty());
}

// The root and a deeper path that is no asset (with query and fragment) are served index.html; the
// app page gets the context's content security policy and no-cache, scripts get no-store.
// broken.js fails decompression and is answered 500. Asset answers take a deferral completed
// exactly once; an unknown bridge reply is answered 404 with no deferral. An empty headers string
// skips the header check.
TEST(WebViewHostAssets, AnswersFromTheAssetTableWithADeferralCompletedOnce) {
  struct Case {
    const wchar_t* uri;
    int status;
    std::string body;
    std::string headers;
    bool deferred;
  };
  const Case cases[] = {
      {L"tessary://localhost/", 200, "<!doctype html>",
       "Content-Type: text/html\r\nCache-Control: no-cache\r\nContent-Security-Policy: default-src "
       "'self'",
       true},
      {L"tessary://localhost/workspace/42?x=1#top", 200, "<!doctype html>", "", true},
      {L"tessary://localhost/assets/app.js", 200, "export {}",
       "Content-Type: text/javascript\r\nCache-Control: no-store", true},
      {L"tessary://localhost/broken.js", 500, "", "", true},
      {L"tessary://localhost/__bridge/reply/unknown", 404, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tessary::platform::windows::to_utf8(c.uri));
    Harness h;
    h.start();
    auto args = make<fakes::FakeResourceArgs>(c.uri);
    h.view().resource_requested->Invoke(&h.view(), args.Get());
    // The asset answer comes back through another thread, so the test waits for it; the settle
    // afterwards gives a second response the chance to show up before the count is checked.
    ASSERT_TRUE(testing::pump_until([&] { return args->responses > 0; }));
    h.settle();
    EXPECT_EQ(args->responses, 1);
    EXPECT_EQ(args->response->status, c.status);
    EXPECT_EQ(args->response->body, c.body);
    if (!c.headers.empty()) {
      EXPECT_EQ(args->response->headers, c.headers);
    }
    EXPECT_EQ(args->deferral->completed, c.deferred ? 1 : 0);
  }
}

// A longer host and a web address are neither answered nor deferred, so the runtime handles them
// itself.
TEST(WebViewHostAssets, OtherHostsAreLeftToTheRuntime) {
  for (const wchar_t* uri : {L"tessary://localhost.evil.example/index.html", L"https://example.com/"}) {
    Harness h;
    h.start();
    auto args = make<fakes::FakeResourceArgs>(uri);
    h.view().resource_requested->Invoke(&h.view(), args.Get());
    h.settle();
    EXPECT_EQ(args->responses, 0);
    EXPECT_EQ(args->deferral->completed, 0);
  }
}

// Navigation inside the app origin goes ahead; everything else is cancelled, and only a navigation
// the user started is handed to the link handler. file:, about: and javascript: addresses are
// cancelled without being opened.
TEST(WebViewHostNavigation, TheViewNeverLeavesTheAppOrigin) {
  struct Case {
    const wchar_t* uri;
    bool user;
    bool cancelled;
    bool opened;
  };
  const Case cases[] = {
      {kAppPage, false, false, false},
      {L"tessary://localhost/workspace", true, false, false},
      {L"https://tessary.example/paper", true, true, true},
      {L"https://tessary.example/paper", false, true, false},
      {L"http://example.com/", true, true, true},
      // The link handler applies the web-address rules: anything the user followed out of the app goes there.
      {L"tessary://localhost.evil.example/", true, true, true},
      {L"file:///C:/Windows/win.ini", false, true, false},
      {L"about:blank", false, true, false},
      {L"javascript:alert(1)", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tessary::platform::windows::to_utf8(c.uri));
    Harness h;
    h.start();
    auto args = make<fakes::FakeNavigationArgs>(c.uri, c.user);
    h.view().navigation_starting->Invoke(&h.view(), args.Get());
    EXPECT_EQ(args->cancel != FALSE, c.cancelled);
    EXPECT_EQ(h.opened.size(), c.opened ? 1u : 0u);
  }
}

// Subframes may load app pages and about:blank; other addresses are cancelled, and a user-started
// one is opened outside. A subframe navigation never closes the top document's resources.
TEST(WebViewHostNavigation, SubframesFollowTheSameRules) {
  struct Case {
    const wchar_t* uri;
    bool user;
    bool cancelled;
    bool opened;
  };
  const Case cases[] = {
      {L"tessary://localhost/assets/frame.html", false, false, false},
      {L"about:blank", false, false, false},  // where a subframe starts
      {L"https://evil.example/", false, true, false},
      {L"https://tessary.example/paper", true, true, true},
      {L"tessary://localhost.evil.example/", false, true, false},
      {L"file:///C:/Windows/win.ini", false, true, false},
      {L"javascript:alert(1)", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tessary::platform::windows::to_utf8(c.uri));
    Harness h;
    h.start();
    // Lets the start navigation's work finish first, so the count below covers only the subframe
    // navigation.
    h.settle();
    int closes = 0;
    h.app->resources().add(std::make_shared<CountedResource>(closes));
    auto args = make<fakes::FakeNavigationArgs>(c.uri, c.user);
    ASSERT_TRUE(h.view().frame_navigation_starting);
    h.view().frame_navigation_starting->Invoke(&h.view(), args.Get());
    EXPECT_EQ(args->cancel != FALSE, c.cancelled);
    EXPECT_EQ(h.opened.size(), c.opened ? 1u : 0u);
    EXPECT_EQ(closes, 0);  // the top document stays
  }
}

// Every new-window request is marked handled, so no window opens; only a user-started web address
// goes to the link handler, and the app page or a file address goes nowhere.
TEST(WebViewHostNavigation, NewWindowsNeverOpen) {
  struct Case {
    const wchar_t* uri;
    bool user;
    bool opened;
  };
  const Case cases[] = {{L"https://tessary.example/", true, true},
                        {L"https://tessary.example/", false, false},
                        {kAppPage, false, false},
                        {L"file:///C:/x", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tessary::platform::windows::to_utf8(c.uri));
    Harness h;
    h.start();
    auto args = make<fakes::FakeNewWindowArgs>(c.uri, c.user);
    h.view().new_window_requested->Invoke(&h.view(), args.Get());
    EXPECT_TRUE(args->handled);
    EXPECT_EQ(h.opened.size(), c.opened ? 1u : 0u);
  }
}

// Only blob addresses whose origin is exactly the app origin may download; a longer host, a web
// origin, a plain web file and even an app asset are cancelled.
TEST(WebViewHostDownloads, OnlyThePagesOwnObjectAddressesAreSaved) {
  struct Case {
    const wchar_t* uri;
    bool cancelled;
  };
  const Case cases[] = {{L"blob:tessary://localhost/5d0c", false},
                        {L"blob:tessary://localhost.evil.example/5d0c", true},
                        {L"blob:https://evil.example/5d0c", true},
                        {L"https://tessary.example/file.png", true},
                        {L"tessary://localhost/assets/app.js", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tessary::platform::windows::to_utf8(c.uri));
    Harness h;
    h.start();
    auto operation = make<fakes::FakeDownload>(c.uri);
    auto args = make<fakes::FakeDownloadArgs>(operation, L"C:\\Users\\u\\Downloads\\share.png");
    h.view().download_starting->Invoke(&h.view(), args.Get());
    EXPECT_EQ(args->cancel != FALSE, c.cancelled);
  }
}

// Whatever folder the suggestion names, only the file name is kept and placed in the download
// folder. share.png is listed as existing, so the first gets share (1).png; the next two get (2)
// and (3) although path_exists knows only the plain name, so names already given to downloads
// count as taken too.
TEST(WebViewHostDownloads, FreePlainNamesInTheDownloadFolder) {
  Harness h;
  h.start();
  h.existing = {"C:\\Users\\u\\Downloads\\share.png"};
  std::vector<std::wstring> paths;
  // Keeps each download operation alive for the rest of the test.
  std::vector<ComPtr<fakes::FakeDownload>> running;
  for (const wchar_t* suggested : {L"C:\\Temp\\share.png", L"share.png", L"..\\..\\evil\\share.png"}) {
    auto operation = make<fakes::FakeDownload>(L"blob:tessary://localhost/1");
    auto args = make<fakes::FakeDownloadArgs>(operation, suggested);
    h.view().download_starting->Invoke(&h.view(), args.Get());
    EXPECT_TRUE(args->handled);
    paths.push_back(args->result_path);
    running.push_back(operation);
  }
  EXPECT_EQ(paths, (std::vector<std::wstring>{L"C:\\Users\\u\\Downloads\\share (1).png",
                                              L"C:\\Users\\u\\Downloads\\share (2).png",
                                              L"C:\\Users\\u\\Downloads\\share (3).png"}));
}

// Moving to in progress reports nothing; the final state, even when the runtime repeats it,
// produces exactly one script to the page carrying saved, cancelled or failed, and a saved file
// also carries its path.
TEST(WebViewHostDownloads, EachOutcomeIsReportedOnce) {
  struct Case {
    const char* name;
    COREWEBVIEW2_DOWNLOAD_STATE state;
    COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason;
    const char* status;
  };
  const Case cases[] = {
      {"completed", COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE, "saved"},
      {"cancelled", COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED,
       "cancelled"},
      {"interrupted", COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE,
       "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.start();
    auto operation = make<fakes::FakeDownload>(L"blob:tessary://localhost/1");
    auto args = make<fakes::FakeDownloadArgs>(operation, L"share.png");
    h.view().download_starting->Invoke(&h.view(), args.Get());
    operation->change(COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS);
    EXPECT_TRUE(h.view().scripts.empty());
    operation->change(c.state, c.reason);
    operation->change(c.state, c.reason);  // the runtime may say it again
    h.settle();
    ASSERT_EQ(h.view().scripts.size(), 1u);
    const auto& script = h.view().scripts[0];
    EXPECT_NE(script.find(std::string("\"status\":\"") + c.status + "\""), std::string::npos) << script;
    if (std::string(c.status) == "saved") {
      // The path is JSON text, so each backslash appears doubled.
      EXPECT_NE(script.find(R"("path":"C:\\Users\\u\\Downloads\\share.png")"), std::string::npos) << script;
    }
  }
}

// A renderer exit at time 0 reloads (2 navigations). At 61 s that one is outside the minute, so
// the next two exits are the first and second inside it and reload (4). A third within the minute
// shows the message instead of reloading, and a later exit does not show it again. The user's
// reload navigates (5); a GPU process exit causes no reload.
TEST(WebViewHostProcessFailure, RendererReloadsThenTheMessageAfterThreeInAMinute) {
  Harness h;
  h.start();
  const auto fail = [&](COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    auto args = make<fakes::FakeProcessFailedArgs>(kind);
    h.view().process_failed->Invoke(&h.view(), args.Get());
  };
  const auto render = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  fail(render);
  EXPECT_EQ(h.view().navigations.size(), 2u);  // loaded again
  h.clock += std::chrono::seconds(61);         // the first one is forgotten
  fail(render);
  fail(render);
  EXPECT_EQ(h.view().navigations.size(), 4u);
  EXPECT_EQ(h.failure_messages, 0);
  fail(render);  // the third inside a minute
  EXPECT_EQ(h.view().navigations.size(), 4u);
  EXPECT_EQ(h.failure_messages, 1);
  fail(render);
  EXPECT_EQ(h.failure_messages, 1);  // shown once
  h.host->reload_page();             // the user's choice
  EXPECT_EQ(h.view().navigations.size(), 5u);
  fail(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED);  // the runtime's own business
  EXPECT_EQ(h.view().navigations.size(), 5u);
}

// Repeated unresponsive reports, 5 s apart, cause no reload, no resource closing and no message,
// and the page is still answered; the next renderer exit is then only the first death, so it
// reloads and closes resources without the message.
TEST(WebViewHostProcessFailure, AnUnresponsivePageKeepsItsStateAndIsNoDeath) {
  Harness h;
  h.start();
  h.settle();
  int closes = 0;
  h.app->resources().add(std::make_shared<CountedResource>(closes));
  const auto fail = [&](COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    auto args = make<fakes::FakeProcessFailedArgs>(kind);
    h.view().process_failed->Invoke(&h.view(), args.Get());
    h.settle();
  };
  // One long hang: the runtime says so every few seconds until the page responds.
  for (int i = 0; i < 4; ++i) {
    fail(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
    h.clock += std::chrono::seconds(5);
  }
  EXPECT_EQ(h.view().navigations.size(), 1u);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(h.failure_messages, 0);
  h.message(kAppPage, LR"({"i":9,"n":"tok-123","c":"echo","a":"{}"})");  // it responds again, still the same page
  EXPECT_EQ(h.view().posted.size(), 1u);
  fail(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);  // the first death
  EXPECT_EQ(h.view().navigations.size(), 2u);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(h.failure_messages, 0);
}

// A browser process exit closes the controller and creates a new one, which navigates to the app
// page again; the log shows that order.
TEST(WebViewHostProcessFailure, ABrowserFailureRecreatesTheView) {
  Harness h;
  h.start();
  auto args = make<fakes::FakeProcessFailedArgs>(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  h.view().process_failed->Invoke(&h.view(), args.Get());
  h.settle();
  EXPECT_EQ(*h.log, (std::vector<std::string>{"controller created", "navigate", "controller closed",
                                              "controller created", "navigate"}));
  EXPECT_TRUE(h.host->has_view());
}

// close closes the controller once, removes eight handlers, and completes a pending asset deferral
// at once. The asset answer arriving later does not complete it again, and destroying the host
// does not close the controller a second time.
TEST(WebViewHostShutdown, ClosesTheControllerAndRemovesEveryHandler) {
  Harness h;
  h.start();
  auto pending = make<fakes::FakeResourceArgs>(L"tessary://localhost/assets/app.js");
  h.view().resource_requested->Invoke(&h.view(), pending.Get());
  h.host->close();
  EXPECT_EQ(h.environment->controller->closed, 1);
  EXPECT_EQ(h.view().removed, 8);
  EXPECT_FALSE(h.view().message_received);
  EXPECT_FALSE(h.view().frame_navigation_starting);
  EXPECT_EQ(pending->deferral->completed, 1);  // never left waiting
  h.settle();
  EXPECT_EQ(pending->deferral->completed, 1);
  h.host.reset();
  EXPECT_EQ(h.environment->controller->closed, 1);
}

}  // namespace
}  // namespace tessary::framework::win32
