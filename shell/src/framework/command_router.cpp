/*
 * Routes each command from the page. A "plugin:<name>|<command>" command goes to the plugin of
 * that name, but only if the grant for the main window's label allows the full command. Any other
 * command goes to the handler. If nobody takes the command and nobody has replied, the responder
 * gets a not-found refusal.
 */
#include "framework/command_router.h"

#include "framework/bridge_message.h"
#include "framework/capability.h"
#include "framework/context.h"

namespace tessary::framework {

CommandRouter::CommandRouter(std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler)
    : handler_(std::move(handler)) {
  for (auto& plugin : plugins) {
    const std::string name(plugin->name());
    plugins_.emplace(name, std::move(plugin));
  }
}

void CommandRouter::route(InvokeRequest request, Responder responder, AppHandle& app) {
  const std::string command = request.command;
  const ApplicationContext& context = app.context();
  if (command.starts_with("plugin:")) {
    const auto bar = command.find('|');
    // Example: "plugin:fs|read" gives "fs" and "read"; with no '|', both names stay empty.
    const auto plugin_name = bar == std::string::npos ? std::string() : command.substr(7, bar - 7);
    const auto short_name = bar == std::string::npos ? std::string() : command.substr(bar + 1);
    if (!context.capability.allows(context.main_window.label, command)) {
      responder.reject_text(not_allowed_text(command, context.main_window.label));
      return;
    }
    auto it = plugins_.find(plugin_name);
    if (it == plugins_.end() || !it->second->invoke(short_name, request, responder, app)) {
      // A plugin or handler may reply and still return false; the answered() check keeps the reply
      // single.
      if (!responder.answered()) responder.reject_text(command_not_found_text(command));
    }
    return;
  }
  if (!handler_ || !handler_(request, responder, app)) {
    if (!responder.answered()) responder.reject_text(command_not_found_text(command));
  }
}

}  // namespace tessary::framework
