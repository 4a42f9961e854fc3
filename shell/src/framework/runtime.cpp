/*
 * Holds the two thread pools and the task counter behind the Runtime singleton, and builds the
 * failure texts that run_blocking reports.
 */
#include "runtime.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/json.h"

namespace tessary::framework {

struct Runtime::Pools {
  // At least two asynchronous workers even where the hardware count is reported as 0 or 1; the
  // blocking pool is fixed at 16 threads.
  boost::asio::thread_pool async{std::max(2u, std::thread::hardware_concurrency())};
  boost::asio::thread_pool blocking{16};
  std::atomic<std::uint64_t> next_id{1};
};

Runtime::Runtime() : pools_(new Pools) {}

Runtime& Runtime::instance() {
  // Deliberately never destroyed: worker threads may still run while the process exits.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

boost::asio::thread_pool& Runtime::async_pool() { return pools_->async; }
boost::asio::thread_pool& Runtime::blocking_pool() { return pools_->blocking; }

std::uint64_t Runtime::next_task_id() { return pools_->next_id.fetch_add(1); }

std::string Runtime::panic_text(std::uint64_t id, const char* message) {
  auto text = "task " + std::to_string(id) + " panicked";
  if (message && *message) {
    // The message is JSON-quoted, e.g. boom becomes: task 7 panicked with message "boom".
    text += " with message " + Json(std::string(message)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return text;
}

std::string Runtime::cancelled_text(std::uint64_t id) { return "task " + std::to_string(id) + " was cancelled"; }

}  // namespace tessary::framework
