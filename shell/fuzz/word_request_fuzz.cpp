// The Word-document command's argument text and the DOCX check of the bytes it downloads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "lib/word_document/word_document_checks.h"
#include "lib/word_document/word_open_request.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)read_word_open_request(text);
  (void)check_docx(std::span<const std::uint8_t>(data, size));
  (void)is_valid_word_file_name(text);
  return 0;
}
