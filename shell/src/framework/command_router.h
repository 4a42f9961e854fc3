#pragma once
// Where a command from the page goes: "plugin:<name>|<command>" through the grant check to its plugin,
// everything else to the command handler. The same on every toolkit.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ipc.h"
#include "framework/plugin.h"

namespace tessary::framework {

class CommandRouter {
 public:
  CommandRouter(std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler);

  // Exactly one reply reaches `responder`: the plugin's or handler's, or a refusal naming the command
  // (not granted to window "main", or no such command). Main thread only.
  void route(InvokeRequest request, Responder responder, AppHandle& app);

 private:
  std::map<std::string, std::unique_ptr<Plugin>, std::less<>> plugins_;
  CommandHandler handler_;
};

}  // namespace tessary::framework
