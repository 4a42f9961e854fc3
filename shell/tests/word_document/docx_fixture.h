/*
 * Builds small zip archives for the DOCX tests: make_zip writes each name and content pair into a
 * temporary file with libzip, reads the finished archive back as bytes and deletes the file, and
 * minimal_docx holds the three entries the package check requires.
 */
#pragma once
// Small DOCX-like packages made on the spot: only the entries the shell's check looks at.
#include <zip.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include <random>
#include <system_error>

namespace tessary::testing {

inline std::vector<std::uint8_t> make_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  const auto file =
      std::filesystem::temp_directory_path() / ("tessary-docx-" + std::to_string(std::random_device{}()) + ".zip");
  const std::string path = file.string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  std::deque<std::string> contents;  // libzip reads them at close
  for (const auto& [name, content] : entries) {
    const auto& kept = contents.emplace_back(content);
    // The last argument 0 leaves the buffer owned here, and a deque keeps earlier strings in place
    // as new ones are appended, so every buffer is still valid when zip_close reads it.
    zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
    const auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Deflate at level 9 turns each entry's data into a compressed stream, which the
    // damaged-package test depends on.
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return bytes;
}

inline std::vector<std::uint8_t> minimal_docx() {
  return make_zip({{"[Content_Types].xml", "<Types/>"},
                   {"_rels/.rels", "<Relationships/>"},
                   {"word/document.xml", std::string(4096, 'x')}});
}

}  // namespace tessary::testing
