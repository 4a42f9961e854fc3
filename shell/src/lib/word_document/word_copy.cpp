/*
 * Names, creates and fills the per-copy folders. word_copy_dir gives each call in the process a
 * different name, create_word_copy_dir makes the folder, and write_word_copy writes the file
 * inside it, wrapping platform errors as io_error.
 */
#include "word_copy.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/files.h"

namespace tessary {
namespace {

std::atomic<std::uint64_t> copy_counter{0};

}  // namespace

std::string word_copy_dir(const std::string& data_dir, const std::string& project_id,
                          const std::string& document_version_id) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A clock before the epoch is clamped to 0. The counter suffix keeps two calls in the same
  // millisecond apart, e.g. "5000-3" and "5000-4".
  const auto ms = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
  const auto n = copy_counter.fetch_add(1, std::memory_order_seq_cst);
  return data_dir + "/paper_word_copies/" + project_id + "/" + document_version_id + "/" + std::to_string(ms) + "-" +
         std::to_string(n);
}

Result<void, CommandError> create_word_copy_dir(const std::string& dir) {
  if (auto created = platform::create_folders(dir); !created) {
    return fail(CommandError{"io_error", "Word 副本目录创建失败：" + created.error()});
  }
  return {};
}

Result<void, CommandError> write_word_copy(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (auto written = platform::write_new_file(path, bytes); !written) {
    return fail(CommandError{"io_error", "Word 本地副本写入失败：" + written.error()});
  }
  return {};
}

}  // namespace tessary
