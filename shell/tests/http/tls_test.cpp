// TLS verification is always on: a server whose certificate nobody vouches for is refused, and no
// option of the page can turn the check off.
#include <glib.h>
#include <glib/gstdio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "http_harness.h"

namespace tessary::testing {
namespace {

class SelfSignedServer {
 public:
  SelfSignedServer() {
    gchar* made = g_dir_make_tmp("tessary-tls-XXXXXX", nullptr);
    dir_ = made;
    g_free(made);
    const std::string key = dir_ + "/key.pem", cert = dir_ + "/cert.pem";
    gchar* argv[] = {const_cast<gchar*>("openssl"),
                     const_cast<gchar*>("req"),
                     const_cast<gchar*>("-x509"),
                     const_cast<gchar*>("-newkey"),
                     const_cast<gchar*>("rsa:2048"),
                     const_cast<gchar*>("-nodes"),
                     const_cast<gchar*>("-subj"),
                     const_cast<gchar*>("/CN=127.0.0.1"),
                     const_cast<gchar*>("-addext"),
                     const_cast<gchar*>("subjectAltName=IP:127.0.0.1"),
                     const_cast<gchar*>("-days"),
                     const_cast<gchar*>("1"),
                     const_cast<gchar*>("-keyout"),
                     const_cast<gchar*>(key.c_str()),
                     const_cast<gchar*>("-out"),
                     const_cast<gchar*>(cert.c_str()),
                     nullptr};
    gint status = -1;
    g_spawn_sync(
        nullptr, argv, nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, nullptr, &status, nullptr);
    gchar* pem = nullptr;
    if (g_file_get_contents(cert.c_str(), &pem, nullptr, nullptr)) certificate_pem_ = pem;
    g_free(pem);
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    server_->Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      served_++;
      res.set_content("secret", "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_remove(key.c_str());
    g_remove(cert.c_str());
    g_rmdir(dir_.c_str());
  }
  ~SelfSignedServer() {
    server_->stop();
    thread_.join();
  }
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  int served() const { return served_; }
  const std::string& certificate_pem() const { return certificate_pem_; }

 private:
  std::string dir_;
  std::string certificate_pem_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> served_{0};
};

TEST(HttpTls, AnUntrustedCertificateIsRefused) {
  SelfSignedServer server;
  HttpHarness http({server.origin() + "/**"});
  auto sent = http.send(HttpHarness::get(server.origin() + "/ok"));
  EXPECT_FALSE(sent.ok);
  EXPECT_THAT(sent.error, ::testing::HasSubstr("SSL certificate problem"));

  auto config = HttpHarness::get(server.origin() + "/ok");
  config["danger"] = {{"acceptInvalidCerts", true}, {"acceptInvalidHostnames", true}};
  auto dangerous = http.send(config);
  EXPECT_FALSE(dangerous.ok);
  EXPECT_THAT(dangerous.error, ::testing::HasSubstr("the `danger` option is refused"));
  EXPECT_EQ(server.served(), 0);
}

// The program's own list of authorities replaces the system's: its server is trusted, and only through it.
TEST(HttpTls, GivenAuthoritiesVouchForTheirServerAlone) {
  SelfSignedServer server, stranger;
  ASSERT_FALSE(server.certificate_pem().empty());
  HttpHarness http({server.origin() + "/**", stranger.origin() + "/**"}, "", HttpOptions{server.certificate_pem()});
  auto sent = http.send(HttpHarness::get(server.origin() + "/ok"));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(http.read_all(sent.response_rid()).text(), "secret");

  auto refused = http.send(HttpHarness::get(stranger.origin() + "/ok"));
  EXPECT_FALSE(refused.ok);
  EXPECT_THAT(refused.error, ::testing::HasSubstr("SSL certificate problem"));
  EXPECT_EQ(stranger.served(), 0);
}

}  // namespace
}  // namespace tessary::testing
