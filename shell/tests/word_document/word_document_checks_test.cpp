/*
 * Tests each of the separate checks behind opening a Word copy: path identifiers, SHA-256 text,
 * file names, the DOCX package check and sha256_hex. The packages come from docx_fixture.h and are
 * built fresh on each call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "docx_fixture.h"
#include "lib/word_document/word_document_checks.h"

namespace tessary {
namespace {

TEST(WordDocumentChecks, PathIdentifiers) {
  // 128 characters is the longest identifier accepted.
  EXPECT_TRUE(is_valid_path_id(std::string(128, 'a')));
  EXPECT_FALSE(is_valid_path_id(std::string(129, 'a')));
  for (const char* ok : {"a.b-c_d", "0", "A9"}) EXPECT_TRUE(is_valid_path_id(ok)) << ok;
  // The first character must be a letter or digit, the rest may also be a dot, dash or underscore,
  // and a non-ASCII letter is refused.
  for (const char* bad : {"", "-a", "_a", ".a", "a b", "a/b", "a\\b", "é"}) EXPECT_FALSE(is_valid_path_id(bad)) << bad;
}

TEST(WordDocumentChecks, Sha256Text) {
  // Exactly 64 hex digits, in either case.
  EXPECT_TRUE(is_valid_sha256_text(std::string(64, 'A')));
  EXPECT_TRUE(is_valid_sha256_text(std::string(64, 'f')));
  EXPECT_FALSE(is_valid_sha256_text(std::string(63, 'a')));
  EXPECT_FALSE(is_valid_sha256_text(std::string(63, 'a') + "g"));
}

TEST(WordDocumentChecks, FileNames) {
  // The limit is 240 characters including the suffix, so 235 + 5 passes and 236 + 5 fails; the
  // suffix matches in any case and may be the whole name.
  for (const std::string& ok : std::vector<std::string>{"Report.DOCX", ".docx", "论文 v2.docx", std::string(235, 'a') + ".docx"}) {
    EXPECT_TRUE(is_valid_word_file_name(ok)) << ok;
  }
  const std::string bad[] = {"report.doc", "a/b.docx", "a\\b.docx", "C:x.docx", "..", "r|.docx", "a\"b.docx",
                             "a\x01.docx", "a\x7f.docx", "a\xC2\x85.docx", "docx", std::string(236, 'a') + ".docx"};
  for (const auto& name : bad) EXPECT_FALSE(is_valid_word_file_name(name)) << name;
  // Within 240 UTF-16 units but over 255 bytes of UTF-8: no Linux file system holds the name.
  std::string wide;
  for (int i = 0; i < 84; ++i) wide += "文";  // 84 units, 252 bytes
  EXPECT_FALSE(is_valid_word_file_name(wide + ".docx"));  // 257 bytes
}

TEST(WordDocumentChecks, PackageNeedsItsThreeEntriesReadable) {
  EXPECT_TRUE(check_docx(testing::minimal_docx()).ok());

  const auto not_zip = check_docx(std::vector<std::uint8_t>{'n', 'o', 't'});
  ASSERT_FALSE(not_zip.ok());
  EXPECT_EQ(not_zip.error().code, "invalid_docx");
  EXPECT_EQ(not_zip.error().message.rfind("DOCX 压缩包无法读取：", 0), 0u) << not_zip.error().message;

  const auto no_rels = check_docx(testing::make_zip({{"[Content_Types].xml", "x"}, {"word/document.xml", "x"}}));
  ASSERT_FALSE(no_rels.ok());
  EXPECT_EQ(no_rels.error().message, "DOCX 缺少 _rels/.rels。");
  const auto neither = check_docx(testing::make_zip({{"word/document.xml", "x"}}));
  ASSERT_FALSE(neither.ok());
  // With both entries missing, the content types entry is reported first.
  EXPECT_EQ(neither.error().message, "DOCX 缺少 [Content_Types].xml。");

  // A damaged compressed stream: the first deflate block claims the reserved type.
  auto damaged = testing::minimal_docx();
  const std::string name = "word/document.xml";
  const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end()) - damaged.begin();
  // A zip local header is 30 bytes with the name right after it, and the extra-field length sits
  // at offsets 28 and 29, so the entry's data begins at header + 30 + name length + extra.
  const std::size_t header = static_cast<std::size_t>(at) - 30;
  const std::size_t extra = damaged[header + 28] | (damaged[header + 29] << 8);
  // 0xFF sets the final-block bit and a block type of 3 in its low three bits.
  damaged[header + 30 + name.size() + extra] = 0xFF;
  const auto unreadable = check_docx(damaged);
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error().message.rfind("DOCX 中的 word/document.xml 无法读取：", 0), 0u)
      << unreadable.error().message;
}

TEST(WordDocumentChecks, Sha256IsLowerCaseHex) {
  // These are the standard digests of empty input and of "abc", in lower case.
  EXPECT_EQ(sha256_hex(std::vector<std::uint8_t>{}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(std::vector<std::uint8_t>{'a', 'b', 'c'}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tessary
