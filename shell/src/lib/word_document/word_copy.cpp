#include "word_copy.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace tessary {
namespace {

std::atomic<std::uint64_t> copy_counter{0};

std::string os_error(int error) { return std::strerror(error); }

CommandError write_failed(int error) { return {"io_error", "Word 本地副本写入失败：" + os_error(error)}; }

}  // namespace

std::string word_copy_dir(const std::string& data_dir, const std::string& project_id,
                          const std::string& document_version_id) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
  const auto n = copy_counter.fetch_add(1, std::memory_order_seq_cst);
  return data_dir + "/paper_word_copies/" + project_id + "/" + document_version_id + "/" + std::to_string(ms) + "-" +
         std::to_string(n);
}

Result<void, CommandError> create_word_copy_dir(const std::string& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) {
    return fail(CommandError{"io_error", "Word 副本目录创建失败：" + os_error(errno)});
  }
  return {};
}

Result<void, CommandError> write_word_copy(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(write_failed(errno));
  std::size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    ::unlink(path.c_str());
    return fail(write_failed(error));
  }
  return {};
}

}  // namespace tessary
