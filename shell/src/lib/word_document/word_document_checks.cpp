/*
 * Stateless checks on the request and its bytes, run before any file is written. They are text
 * rules for the identifiers, the hash and the file name, a libzip look into the package, and a
 * libsodium SHA-256 rendered as lowercase hex.
 */
#include "word_document_checks.h"

#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "base/owned.h"

namespace tessary {
namespace {

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number of UTF-16 units of valid UTF-8 text, or nothing for invalid text.
std::optional<std::size_t> utf16_length(std::string_view text) {
  // Counts by lead byte: one unit for a 1- to 3-byte sequence, two for a 4-byte one. "é.docx" is 7
  // bytes and 6 units; a byte that cannot start a sequence, or a sequence cut off at the end,
  // answers nothing.
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

// U+007F to U+009F: DEL as one byte, the C1 controls as "C2 80" to "C2 9F".
bool has_forbidden_name_character(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos) return true;
    if (c == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

using ZipSourcePtr = Owned<zip_source_t, zip_source_free>;
using ZipPtr = Owned<zip_t, zip_discard>;
using ZipFilePtr = Owned<zip_file_t, zip_fclose>;

}  // namespace

bool is_valid_path_id(std::string_view id) {
  // An id has 1 to 128 characters and starts with a letter or digit, so "..", ".x" and "-x" are
  // refused while "v1.2_a" passes.
  if (id.empty() || id.size() > 128 || !is_ascii_alnum(id.front())) return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_'; });
}

bool is_valid_sha256_text(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

bool is_valid_word_file_name(std::string_view name) {
  // Separators, drive colons, quotes and controls are all refused characters, so what remains is one
  // component; "." and ".." cannot end in ".docx".
  if (has_forbidden_name_character(name)) return false;
  const auto units = utf16_length(name);
  // Both limits apply: 100 three-byte characters are only 100 units but 300 bytes, so they are
  // refused. The five-byte minimum keeps the substr below in range.
  if (!units || *units > 240 || name.size() > 255 || name.size() < 5) return false;
  std::string ending(name.substr(name.size() - 5));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return ending == ".docx";
}

Result<void, CommandError> check_docx(std::span<const std::uint8_t> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The final 0 tells libzip not to free the buffer, so `bytes` must outlive the archive, which
  // holds within this call.
  ZipSourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  ZipPtr archive;
  if (source) {
    archive.reset(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
    if (archive) static_cast<void>(source.release());  // the archive owns its source now
  }
  if (!archive) {
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail(CommandError{"invalid_docx", "DOCX 压缩包无法读取：" + text});
  }
  zip_error_fini(&error);
  // Each required entry must open and give its first byte without a read error. An empty entry
  // reads zero bytes and still passes.
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"}) {
    ZipFilePtr entry(zip_fopen(archive.get(), name, 0));
    if (!entry) return fail(CommandError{"invalid_docx", std::string("DOCX 缺少 ") + name + "。"});
    std::uint8_t first = 0;
    if (zip_fread(entry.get(), &first, 1) < 0) {
      return fail(CommandError{"invalid_docx",
                               std::string("DOCX 中的 ") + name + " 无法读取：" + zip_file_strerror(entry.get())});
    }
  }
  return {};
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  // sodium_bin2hex writes a terminating nul, hence the extra byte that is dropped again: 32 digest
  // bytes give 64 hex characters.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

}  // namespace tessary
