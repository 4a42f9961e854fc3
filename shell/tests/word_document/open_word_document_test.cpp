/*
 * Tests open_word_document against an in-memory locator. A request is checked, its bytes are
 * written as a new copy under the data folder's paper_word_copies/<project>/<version> tree, and
 * the located application is asked to open that copy. FakeWord is the state shared by the locator
 * and its application, so a test flips installed or launch_fails and reads opened afterwards. Each
 * test gets a fresh temporary data folder that TearDown deletes. The last tests cover
 * write_word_copy on its own and the command's reply when its argument text lacks a field.
 */
#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "docx_fixture.h"
#include "lib/dispatch_command.h"
#include "lib/word_document/open_paper_word_document.h"
#include "lib/word_document/word_copy.h"
#include "lib/word_document/word_document_checks.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

using platform::WordApplicationError;

struct FakeWord {
  bool installed = true;
  bool launch_fails = false;
  std::vector<std::string> opened;
};

// Both the locator and each application it returns keep a reference to the FakeWord, so it must
// outlive them.
class FakeLocator final : public platform::WordApplicationLocator {
 public:
  explicit FakeLocator(FakeWord& word) : word_(word) {}
  Result<std::unique_ptr<platform::WordApplication>, WordApplicationError> find() override {
    if (!word_.installed) return fail(WordApplicationError{WordApplicationError::Kind::Unavailable, {}});
    return std::unique_ptr<platform::WordApplication>(std::make_unique<App>(word_));
  }

 private:
  struct App final : platform::WordApplication {
    explicit App(FakeWord& word) : word(word) {}
    Result<void, WordApplicationError> open(const std::string& path) override {
      // This detail text is what the launch error message later carries, as the failed-launch test
      // shows.
      if (word.launch_fails) return fail(WordApplicationError{WordApplicationError::Kind::LaunchFailed, "no such file"});
      word.opened.push_back(path);
      return {};
    }
    FakeWord& word;
  };
  FakeWord& word_;
};

class OpenWordDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    char* dir = g_dir_make_tmp("word-copies-XXXXXX", nullptr);
    data_dir_ = dir;
    g_free(dir);
  }
  void TearDown() override {
    // The path is single-quoted for the shell, and a failed removal fails the test.
    const std::string command = "rm -rf '" + data_dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  PaperWordOpenRequest valid_request() {
    // The hash is left empty here and filled from the bytes on the next line.
    PaperWordOpenRequest request{"project-1", "version.2", "", "论文.docx", testing::minimal_docx()};
    request.fileSha256 = sha256_hex(request.bytes);
    for (auto& c : request.fileSha256) c = g_ascii_toupper(c);  // either case matches
    return request;
  }

  bool copies_exist() const { return g_file_test((data_dir_ + "/paper_word_copies").c_str(), G_FILE_TEST_EXISTS); }

  std::string data_dir_;
  FakeWord word_;
};

// First in this file: the process-wide counter starts at 0.
TEST_F(OpenWordDocument, WritesAFreshCopyPerCallAndOpensIt) {
  FakeLocator locator(word_);
  const auto request = valid_request();
  const auto first = open_word_document(request, data_dir_, locator);
  // The same request sent twice must give two different copies, ending in -0 and -1.
  const auto second = open_word_document(request, data_dir_, locator);
  ASSERT_TRUE(first.ok()) << first.error().message;
  ASSERT_TRUE(second.ok()) << second.error().message;

  const std::string folder = data_dir_ + "/paper_word_copies/project-1/version.2/";
  // rfind with position 0 is a prefix test.
  ASSERT_EQ(first->rfind(folder, 0), 0u) << *first;
  EXPECT_TRUE(first->ends_with("-0/论文.docx")) << *first;
  EXPECT_TRUE(second->ends_with("-1/论文.docx")) << *second;
  EXPECT_EQ(word_.opened, (std::vector<std::string>{*first, *second}));

  std::ifstream in(*first, std::ios::binary);
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, request.bytes);
}

TEST_F(OpenWordDocument, EveryCheckRunsBeforeAnythingIsWritten) {
  FakeLocator locator(word_);
  // Each case changes one field of a valid request, so its error comes from that field alone.
  auto with = [&](auto change) {
    auto request = valid_request();
    change(request);
    return open_word_document(request, data_dir_, locator);
  };
  // The oversized case keeps the old hash, which no longer matches the bytes, yet it expects
  // file_too_large, so size is checked before the hash is compared; 64 zeros is well-formed hex
  // that is not the digest of these bytes.
  const std::pair<Result<std::string, CommandError>, CommandError> cases[] = {
      {with([](auto& r) { r.projectId = "-a"; }), {"invalid_request", "project_id不符合论文 Word 路径协议。"}},
      {with([](auto& r) { r.documentVersionId = ""; }),
       {"invalid_request", "document_version_id不符合论文 Word 路径协议。"}},
      {with([](auto& r) { r.fileSha256 = "xyz"; }), {"invalid_request", "file_sha256 不是有效的 SHA-256。"}},
      {with([](auto& r) { r.fileName = "../a.docx"; }), {"invalid_request", "论文 Word 文件名不符合本地副本协议。"}},
      {with([](auto& r) { r.bytes.resize(kWordDocumentMaxBytes + 1); }),
       {"file_too_large", "Word 文件超过 50 MB 上限。"}},
      {with([](auto& r) { r.fileSha256 = std::string(64, '0'); }),
       {"invalid_request", "Word 文件内容与服务器 SHA-256 不一致。"}},
  };
  for (const auto& [result, expected] : cases) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), expected);
  }
  word_.installed = false;
  const auto missing = open_word_document(valid_request(), data_dir_, locator);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), (CommandError{"word_unavailable", "未找到可打开 Word 文档（.docx）的默认应用。"}));
  // Even after every failure above, including Word not being found, nothing was written, so
  // locating the application also comes before the write.
  EXPECT_FALSE(copies_exist());

  word_.installed = true;
  const auto no_data_dir = open_word_document(valid_request(), "", locator);
  EXPECT_EQ(no_data_dir.error(), (CommandError{"io_error", "Tessary 本地数据目录无法解析：unknown path"}));
}

TEST_F(OpenWordDocument, ALimitSizedDocumentGoesOnToThePackageCheck) {
  FakeLocator locator(word_);
  auto request = valid_request();
  // Exactly kWordDocumentMaxBytes passes the size check, so the limit is inclusive; zeros are not
  // a zip, so the package check refuses them.
  request.bytes.assign(kWordDocumentMaxBytes, 0);
  const auto result = open_word_document(request, data_dir_, locator);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, "invalid_docx");
}

TEST_F(OpenWordDocument, AFailedLaunchKeepsTheCopy) {
  word_.launch_fails = true;
  FakeLocator locator(word_);
  const auto result = open_word_document(valid_request(), data_dir_, locator);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), (CommandError{"io_error", "Word 默认应用启动失败：no such file"}));
  // The copy was written before the launch, and a failed launch leaves it in place.
  EXPECT_TRUE(copies_exist());
}

TEST_F(OpenWordDocument, AFailedWriteRemovesTheHalfWrittenCopy) {
  // A file-size limit makes the write fail part-way, even for root.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{1024, 1024};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string path = data_dir_ + "/copy.docx";
  const auto written = write_word_copy(path, std::vector<std::uint8_t>(8192, 1));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().code, "io_error");
  EXPECT_EQ(written.error().message.rfind("Word 本地副本写入失败：", 0), 0u) << written.error().message;
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));

  // An existing name, or a link in its place, is never written through.
  ASSERT_EQ(symlink("/tmp/elsewhere.docx", path.c_str()), 0);
  EXPECT_FALSE(write_word_copy(path, std::vector<std::uint8_t>(8, 1)).ok());
  EXPECT_FALSE(g_file_test("/tmp/elsewhere.docx", G_FILE_TEST_EXISTS));
}

TEST(OpenPaperWordDocumentCommand, ReadsItsArgumentTextAndAnswersTheFrameworkTexts) {
  testing::FakeAppHandle app;
  // The argument text names only projectId, so the reader stops at the first missing field.
  framework::InvokeRequest request{"open_paper_word_document",
                                   framework::ArgumentText{R"({"request":{"projectId":"p"}})"}};
  const auto outcome = testing::run_command(&dispatch_command, std::move(request), app);
  ASSERT_TRUE(outcome.reply.has_value());
  EXPECT_FALSE(outcome.reply->ok);
  // The reply json is a JSON string, so it is parsed before its text is compared.
  EXPECT_EQ(Json::parse(outcome.reply->json),
            "invalid args `request` for command `open_paper_word_document`: missing field `documentVersionId`");
}

}  // namespace
}  // namespace tessary
