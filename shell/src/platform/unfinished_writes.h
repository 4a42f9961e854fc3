#pragma once
// Replacing writes run on worker threads, and the program may be told to end in the middle of one. Each
// write keeps its temporary file's path here from its creation until it was moved over the target or
// removed, so that the program's end can wait for it or remove what it would leave in the user's folder.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace tessary::platform {

class UnfinishedWrite {
 public:
  // Calls `create`, which makes the temporary file and answers its path (empty when it could not), while the
  // program's end is held off. Once the program is ending nothing new is started: `create` is not called
  // and the write is refused.
  explicit UnfinishedWrite(const std::function<std::filesystem::path()>& create);
  ~UnfinishedWrite();  // the writer has moved its file into place or removed it
  UnfinishedWrite(const UnfinishedWrite&) = delete;
  UnfinishedWrite& operator=(const UnfinishedWrite&) = delete;

  bool refused() const { return id_ == 0; }

 private:
  std::uint64_t id_ = 0;
};

// As the program ends: refuses new writes, waits up to `limit` for those running to finish, then removes
// the temporary files of those still unfinished (their targets stay as they were). Answers how many.
std::size_t settle_unfinished_writes(std::chrono::milliseconds limit);

}  // namespace tessary::platform
