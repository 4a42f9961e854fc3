/*
 * Waits, polling every 20 ms up to a limit, until no child process whose /proc command name starts
 * with "WebKit" is still running; zombies count as ended.
 */
#include "helper_processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace tessary::framework {
namespace {

// The program's children that are WebKit's helpers and still run (a zombie has ended).
std::vector<int> running_helpers() {
  std::vector<int> helpers;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    int pid = 0;
    while (children >> pid) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      // The name is read between the first '(' and the last ')', since a name may itself hold
      // parentheses; the state letter sits two characters past the closing one.
      const auto open = line.find('(');
      const auto close = line.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close + 2 >= line.size()) continue;
      const auto name = line.substr(open + 1, close - open - 1);
      if (name.rfind("WebKit", 0) == 0 && line[close + 2] != 'Z') helpers.push_back(pid);
    }
  }
  return helpers;
}

}  // namespace

void wait_for_helper_processes(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // A zero limit still scans once and returns.
  while (!running_helpers().empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tessary::framework
