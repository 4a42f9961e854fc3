// The package goes to a temporary file as it arrives: what a download holds in memory does not grow
// with the body, and no file is left behind whether it succeeds or is refused.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>
#else
#include <malloc.h>
#endif

#include <filesystem>
#include <iterator>
#include <random>

#include "scripted_server.h"
#include "update_transfer.h"

namespace tessary::updater {
namespace {

namespace fs = std::filesystem;
using testing::HttpRequest;
using testing::HttpResponse;

constexpr std::size_t kMiB = std::size_t{1} << 20;

class PackageDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("package-download-" + std::to_string(std::random_device()()));
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  bool directory_empty() const { return fs::is_empty(directory_); }

#ifdef _WIN32
  // The process's private memory: the heap and anything else the download might hold.
  static std::size_t heap_in_use() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.PrivateUsage;
  }
#else
  static std::size_t heap_in_use() { return mallinfo2().uordblks; }
#endif

  struct Download {
    Result<PackageFile> package;
    std::size_t heap_growth;  // the most the heap grew while the body arrived
  };

  // Serves `body` in 64 KiB chunks and downloads it into the fixture's folder under `bound`.
  Download download_chunked(const std::string& body, std::size_t bound) {
    testing::ScriptedServer server([&](const HttpRequest&) {
      HttpResponse response;
      response.body = body;
      response.chunked = true;
      response.piece_size = 64 << 10;
      return response;
    });
    TransferRules rules;
    rules.allow_loopback_http = true;
    const std::size_t before = heap_in_use();
    std::size_t peak = before;
    DownloadObserver observer;
    observer.progress = [&](std::size_t) { peak = std::max(peak, heap_in_use()); };
    auto package = download_package(server.url("/package"), rules, observer, directory_.string(), bound);
    return {std::move(package), peak - before};
  }

  fs::path directory_;
};

std::string body_of(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 131) ^ (i >> 8));
  return body;
}

TEST_F(PackageDownload, KeepsTheBodyInAFileWhoseBytesAreTheBody) {
  {
    const std::string body = body_of(24 * kMiB);
    auto [package, growth] = download_chunked(body, 64 * kMiB);
    ASSERT_TRUE(package) << package.error();
    // A few curl buffers at most, never the 24 MiB body.
    EXPECT_LT(growth, 4 * kMiB);
    const auto bytes = package->bytes();
    ASSERT_EQ(bytes.size(), body.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(body.data())));
#ifndef _WIN32
    EXPECT_TRUE(directory_empty()) << "the file never has a name";
#endif
  }
  // Windows names the file while it is open and deletes it with its handle.
  EXPECT_TRUE(directory_empty());
}

TEST_F(PackageDownload, StopsAnEndlessBodyAtTheBoundWithoutHoldingIt) {
  auto [package, growth] = download_chunked(body_of(40 * kMiB), 8 * kMiB);
  ASSERT_FALSE(package);
  EXPECT_EQ(package.error(), "the update package is larger than 8 MiB");
  EXPECT_LT(growth, 4 * kMiB);
  EXPECT_TRUE(directory_empty());
}

TEST_F(PackageDownload, SaysWhereItCannotStoreThePackage) {
  testing::ScriptedServer server([&](const HttpRequest&) { return HttpResponse{}; });
  TransferRules rules;
  rules.allow_loopback_http = true;
  auto package = download_package(server.url("/package"), rules, {}, (directory_ / "missing").string());
  ASSERT_FALSE(package);
  EXPECT_NE(package.error().find("the update package cannot be stored in"), std::string::npos) << package.error();
}

// A package handed from owner to owner keeps its bytes with the last one, leaves the others empty, and
// closes its file once, when that owner goes.
TEST_F(PackageDownload, AMovedPackageKeepsItsBytesAndClosesItsFileOnce) {
#ifndef _WIN32
  const auto open_files = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto before = open_files();
#endif
  {
    auto created = PackageFile::create_in(directory_.string());
    ASSERT_TRUE(created) << created.error();
    PackageFile first = std::move(*created);
    ASSERT_TRUE(first.append("abc", 3));
    ASSERT_TRUE(first.seal());
    PackageFile second = std::move(first);
    EXPECT_EQ(first.size(), 0U);  // NOLINT(bugprone-use-after-move): what a moved-from package holds
    EXPECT_TRUE(first.bytes().empty());
    auto last = PackageFile::create_in(directory_.string());
    ASSERT_TRUE(last) << last.error();
    *last = std::move(second);  // the file it held closes here
    const auto bytes = last->bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
#ifndef _WIN32
    EXPECT_EQ(open_files(), before + 1);
#endif
  }
  EXPECT_TRUE(directory_empty());
#ifndef _WIN32
  EXPECT_EQ(open_files(), before);
#endif
}

}  // namespace
}  // namespace tessary::updater
