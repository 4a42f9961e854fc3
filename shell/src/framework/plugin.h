#pragma once
// How plugins and the shell's own command handler meet the framework.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "channel.h"
#include "ipc.h"
#include "native_window.h"
#include "resource_table.h"

namespace tessary::framework {

struct ApplicationContext;

// What a command may ask of the running application. Used on the main thread only.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual const ApplicationContext& context() const = 0;
  virtual ResourceTable& resources() = 0;
  virtual NativeWindow main_window() = 0;  // parent for dialogs; null in tests without a window
  virtual ChannelDelivery channel_delivery() = 0;
  // Closes window "main" cleanly (the page's storage is flushed with the web view), then ends the
  // process with `status`.
  virtual void exit_after_shutdown(int status) = 0;
  // <XDG data>/<identifier>, created on demand by whoever writes there.
  virtual std::string local_data_dir() const = 0;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;  // "fs", "dialog", "http", "updater", "app", "resources"
  // Called on the main thread for "plugin:<name>|<command>" once the grant allowed it. Answers false,
  // without touching the responder, for a command the plugin does not have.
  virtual bool invoke(std::string_view command, InvokeRequest& request, Responder& responder, AppHandle& app) = 0;
};

// The handler of every command that is not a plugin command; false means "not handled".
using CommandHandler = std::function<bool(InvokeRequest& request, Responder& responder, AppHandle& app)>;

std::string command_not_found_text(std::string_view command);

}  // namespace tessary::framework
