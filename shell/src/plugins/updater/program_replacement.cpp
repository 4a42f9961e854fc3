/*
 * Replaces a regular program file on POSIX systems. The package is first written into a new
 * staging folder made by mkdtemp beside the target, given the target's permission bits and flushed
 * to disk. The old file then gets a second name inside that folder, the new file is renamed over
 * the target, and the directory is synced. The starter is called last, and if it fails, the old
 * file is renamed back. The staging folder's destructor removes both staged names and the folder
 * on each return once the folder exists.
 */
#include "program_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/owned_fd.h"

namespace tessary::updater {
namespace {

std::string describe(int error) { return std::strerror(error); }

// For example, "/opt/app/run" gives "/opt/app", "/run" gives "/" and "run" gives ".".
std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The private folder beside the target; whatever is left in it goes with it.
class StagingFolder {
 public:
  static Result<StagingFolder> create(const std::string& beside) {
    // Staging beside the target keeps the later rename on one file system, which rename requires.
    std::string pattern = directory_of(beside) + "/.tessary-update-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      return fail("cannot prepare the update beside " + beside + ": " + describe(errno));
    }
    return StagingFolder(std::move(pattern));
  }
  // The moved-from object's path is cleared so that its destructor removes nothing.
  StagingFolder(StagingFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  StagingFolder(const StagingFolder&) = delete;
  ~StagingFolder() {
    if (path_.empty()) return;
    // After a successful replacement "program" no longer exists, and "previous" is only a second
    // link to the old file, so unlinking it drops that name alone. rmdir succeeds only once the
    // folder is empty.
    for (const char* name : {kPackage, kPrevious}) ::unlink((path_ + "/" + name).c_str());
    ::rmdir(path_.c_str());
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

  static constexpr const char* kPackage = "program";
  static constexpr const char* kPrevious = "previous";

 private:
  explicit StagingFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// Resumes after short writes and retries interrupted ones. The failure text is strerror alone, and
// the caller adds its own prefix.
Status write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(describe(errno));
    written += static_cast<std::size_t>(n);
  }
  return {};
}

// Syncing the directory makes the rename itself durable. A failure to open or sync it is ignored.
void sync_directory(const std::string& directory) {
  OwnedFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

Status replace_program_file(const std::string& target, std::span<const std::uint8_t> package,
                            const ProgramStarter& start) {
  struct stat current {};
  // stat follows symbolic links, so a link to a regular file is accepted; a missing target or a
  // non-regular one fails before anything is created.
  if (::stat(target.c_str(), &current) != 0 || !S_ISREG(current.st_mode)) {
    return fail("cannot find the program file " + target);
  }
  auto folder = StagingFolder::create(target);
  if (!folder) return fail(std::move(folder).error());

  // The new file keeps the old one's permissions (never set-id), executable by its owner at least.
  const mode_t mode = (current.st_mode & 0777) | S_IXUSR;
  const auto staged = folder->file(StagingFolder::kPackage);
  {
    // O_EXCL and O_NOFOLLOW make this open fail if the name already exists or is a symbolic link,
    // so a fresh file is always the one written.
    OwnedFd fd(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    if (!fd) return fail("cannot write the update: " + describe(errno));
    if (auto written = write_all(fd.get(), package); !written) {
      return fail("cannot write the update: " + written.error());
    }
    // fchmod sets the mode exactly, because the 0700 given to open is reduced by the umask. For
    // example, an old 04755 gives 0755 and an old 0640 gives 0740. The data is fsynced before the
    // rename so that the target never names unwritten data. close_now lets a failing close be
    // reported.
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0 || close_now(fd) != 0) {
      return fail("cannot write the update: " + describe(errno));
    }
  }

  // A second name for the old file, so it can be put back if the new one does not start.
  const auto previous = folder->file(StagingFolder::kPrevious);
  // If the link fails, for example because the file system has no hard links, the update goes on
  // without any way back.
  const bool can_roll_back = ::link(target.c_str(), previous.c_str()) == 0;

  // rename replaces the target in one step. If it fails, the target is untouched and the staged
  // file goes with the folder.
  if (::rename(staged.c_str(), target.c_str()) != 0) {
    return fail("cannot replace " + target + ": " + describe(errno));
  }
  sync_directory(directory_of(target));

  if (auto started = start(target); !started) {
    // Renaming "previous" back restores the old file under the target name and drops the new one.
    if (can_roll_back && ::rename(previous.c_str(), target.c_str()) == 0) sync_directory(directory_of(target));
    return fail("the new program could not be started: " + started.error());
  }
  return {};
}

}  // namespace tessary::updater
