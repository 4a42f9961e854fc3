#include "platform/unfinished_writes.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>

namespace tessary::platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::condition_variable finished;
  std::map<std::uint64_t, std::filesystem::path> running;
  std::uint64_t next_id = 1;
  bool ending = false;
};

Registry& registry() {
  // Never destroyed: worker threads may still be writing while the process exits.
  static auto* const instance = new Registry();
  return *instance;
}

}  // namespace

UnfinishedWrite::UnfinishedWrite(const std::function<std::filesystem::path()>& create) {
  auto& state = registry();
  const std::lock_guard lock(state.mutex);
  if (state.ending) return;
  id_ = state.next_id++;
  state.running.emplace(id_, create());
}

UnfinishedWrite::~UnfinishedWrite() {
  if (id_ == 0) return;
  auto& state = registry();
  const std::lock_guard lock(state.mutex);
  state.running.erase(id_);
  state.finished.notify_all();
}

std::size_t settle_unfinished_writes(std::chrono::milliseconds limit) {
  auto& state = registry();
  std::unique_lock lock(state.mutex);
  state.ending = true;
  state.finished.wait_for(lock, limit, [&] { return state.running.empty(); });
  std::size_t removed = 0;
  for (const auto& [id, temporary] : state.running) {
    if (temporary.empty()) continue;
    std::error_code ignored;
    if (std::filesystem::remove(temporary, ignored)) ++removed;
  }
  // A writer still running finds its temporary file gone: its move over the target fails, and the target
  // stays as it was.
  state.running.clear();
  return removed;
}

}  // namespace tessary::platform
