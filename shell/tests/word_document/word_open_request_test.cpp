/*
 * Tests read_word_open_request, which reads the command's argument text and takes its request
 * member either as an object with named fields or as a five-element array in field order. Every
 * error text begins with kPrefix, and the cases pin each text exactly.
 */
#include <gtest/gtest.h>

#include "lib/word_document/word_open_request.h"

namespace tessary {
namespace {

// This is the prefix every reader error carries; the missing-request case spells it out in full.
constexpr const char* kPrefix = "invalid args `request` for command `open_paper_word_document`: ";

TEST(WordOpenRequest, ReadsTheObjectAndTheArrayForm) {
  auto object = read_word_open_request(
      R"({"request":{"projectId":"p1","documentVersionId":"v1","fileSha256":"ab","fileName":"a.docx",)"
      R"("bytes":[0,1,255],"extra":{"deep":[[1],{"x":[2]}]}},"other":[1,{"a":2}]})");
  ASSERT_TRUE(object.ok()) << object.error();
  EXPECT_EQ(object->projectId, "p1");
  EXPECT_EQ(object->documentVersionId, "v1");
  EXPECT_EQ(object->fileSha256, "ab");
  EXPECT_EQ(object->fileName, "a.docx");
  EXPECT_EQ(object->bytes, (std::vector<std::uint8_t>{0, 1, 255}));

  // The array order is projectId, documentVersionId, fileSha256, fileName, bytes.
  auto array = read_word_open_request(R"({"request":["p","v","s","n.docx",[7]]})");
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->fileName, "n.docx");
  EXPECT_EQ(array->bytes, std::vector<std::uint8_t>{7});

  // A repeated member counts once, with its last value.
  auto repeated = read_word_open_request(
      R"({"request":{"projectId":"a","projectId":"b","documentVersionId":"v","fileSha256":"s","fileName":"n",)"
      R"("bytes":[1,2],"bytes":[3]}})");
  ASSERT_TRUE(repeated.ok()) << repeated.error();
  EXPECT_EQ(repeated->projectId, "b");
  EXPECT_EQ(repeated->bytes, std::vector<std::uint8_t>{3});
}

TEST(WordOpenRequest, RefusesMalformedRequestsWithTheReadersTexts) {
  // Missing fields are reported in field order, so an empty object names projectId. A wrong type
  // is reported before any missing field. Bytes must be an array of whole numbers from 0 to 255,
  // and a text form is refused.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"request":{"projectId":"p"}})", std::string(kPrefix) + "missing field `documentVersionId`"},
      {R"({"request":{}})", std::string(kPrefix) + "missing field `projectId`"},
      {R"({"request":["p","v","s"]})",
       std::string(kPrefix) + "invalid length 3, expected struct PaperWordOpenRequest with 5 elements"},
      {R"({"request":["p","v","s","n",[1],{"x":1}]})",
       std::string(kPrefix) + "invalid length 6, expected fewer elements in array"},
      {R"({"request":"text"})", std::string(kPrefix) + "invalid type: string, expected struct PaperWordOpenRequest"},
      {R"({"request":null})", std::string(kPrefix) + "invalid type: null, expected struct PaperWordOpenRequest"},
      {R"({"request":{"projectId":5}})", std::string(kPrefix) + "invalid type: integer, expected a string"},
      {R"({"request":{"bytes":"AAEC"}})", std::string(kPrefix) + "invalid type: string, expected a sequence"},
      {R"({"request":{"bytes":[1,256]}})", std::string(kPrefix) + "invalid value: integer `256`, expected u8"},
      {R"({"request":{"bytes":[-1]}})", std::string(kPrefix) + "invalid value: integer `-1`, expected u8"},
      {R"({"request":{"bytes":[1.5]}})", std::string(kPrefix) + "invalid type: floating point `1.5`, expected u8"},
      {R"({"request":{"bytes":[[1]]}})", std::string(kPrefix) + "invalid type: sequence, expected u8"},
      {R"({"other":1})",
       "invalid args `request` for command `open_paper_word_document`: command open_paper_word_document missing "
       "required key request"},
  };
  for (const auto& [text, expected] : cases) {
    auto request = read_word_open_request(text);
    ASSERT_FALSE(request.ok()) << text;
    EXPECT_EQ(request.error(), expected) << text;
  }
  // Truncated JSON fails in the parser itself; only the words "parse error" are checked, not the
  // rest of the text.
  auto broken = read_word_open_request(R"({"request":{"bytes":[1,)");
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find("parse error"), std::string::npos) << broken.error();
}

}  // namespace
}  // namespace tessary
