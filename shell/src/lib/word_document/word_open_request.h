#pragma once
// Reading `open_paper_word_document`'s argument `request` straight from the argument text. The
// document arrives as a JSON array of byte values; a JSON value per byte would cost some sixteen times
// the document, so the text is read as a stream of events instead.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tessary {

struct PaperWordOpenRequest {
  std::string projectId;
  std::string documentVersionId;
  std::string fileSha256;
  std::string fileName;
  std::vector<std::uint8_t> bytes;
};

// `arguments` is the whole argument text of the command ({"request": ...}). Errors are the complete
// texts the page receives ("invalid args `request` for command `open_paper_word_document`: ...").
Result<PaperWordOpenRequest> read_word_open_request(std::string_view arguments);

}  // namespace tessary
