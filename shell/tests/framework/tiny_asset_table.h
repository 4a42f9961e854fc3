/*
 * TinyTable builds an AssetTable from pairs of path and body. It brotli-compresses each body and
 * sorts the entries by path. The entries point at compressed bytes held in the table's own
 * storage, so a TinyTable must outlive any AssetTable taken from it.
 */
#pragma once
// A small asset table built the way the generator builds the real one (brotli bodies, sorted paths).
#include <brotli/encode.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/asset_table.h"

namespace tessary::framework {

class TinyTable {
 public:
  TinyTable(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, body] : files) {
      std::size_t size = BrotliEncoderMaxCompressedSize(body.size()) + 16;
      auto& compressed = bodies_.emplace_back(size);
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, body.size(),
                            reinterpret_cast<const std::uint8_t*>(body.data()), &size, compressed.data());
      compressed.resize(size);
      paths_.push_back(path);
      entries_.push_back({paths_.back(), compressed.data(), compressed.size(), body.size()});
    }
    std::sort(entries_.begin(), entries_.end(), [](auto& a, auto& b) { return a.path < b.path; });
  }
  AssetTable table() const { return AssetTable(entries_, {}); }

 private:
  // Deques, because emplace_back and push_back on a deque never move existing elements, so
  // pointers already stored in entries_ stay valid as more files are added.
  std::deque<Bytes> bodies_;
  std::deque<std::string> paths_;
  std::vector<AssetEntry> entries_;
};

}  // namespace tessary::framework
