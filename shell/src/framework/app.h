#pragma once
// The application: window "main" with its web view, the app's URI scheme serving the asset table, the
// command bridge with its grant check, the navigation guard, and the toolkit's main loop. The builder
// is portable; each toolkit's host implements App.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "context.h"
#include "plugin.h"

namespace tessary::framework {

struct AppOptions {
  // Started by a WebDriver: the web context allows automation and the automation session is given
  // window "main"'s web view.
  bool automation = false;
  // Commands whose argument text is handed over as it was sent instead of as a parsed JSON value
  // (for arguments that are read as a stream, such as a document spelled out as byte values).
  std::vector<std::string> text_argument_commands;
};

class App;

// What the builder collected, handed whole to the toolkit's host.
struct AppParts {
  ApplicationContext context;
  AppOptions options;
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler handler;
  std::function<void(std::string)> link_handler;
};

// Creates window "main" on a toolkit from the parts. Fails with the reason (e.g. no display).
using AppFactory = std::function<Result<std::unique_ptr<App>>(AppParts parts)>;

// This platform's host: framework/gtk on Linux, framework/win32 on Windows.
Result<std::unique_ptr<App>> create_platform_app(AppParts parts);

class AppBuilder {
 public:
  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  AppBuilder& invoke_handler(CommandHandler handler);
  // Called on the main thread with the address of a link the user clicked that leads out of the app.
  AppBuilder& external_link_handler(std::function<void(std::string uri)> handler);
  // Creates window "main" from the context through `factory` (the platform's host unless a test gives
  // its own). Fails with the reason (e.g. no display).
  Result<std::unique_ptr<App>> build(ApplicationContext context, AppOptions options,
                                     const AppFactory& factory = create_platform_app);

  // Registered plugin names, in registration order.
  std::vector<std::string> plugin_names() const;

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
  std::function<void(std::string)> link_handler_;
};

class App {
 public:
  virtual ~App() = default;
  // Runs the toolkit's main loop until the program ends; answers the exit status.
  virtual int run() = 0;
};

// The scheme and host the page is served from.
inline constexpr const char* kAppScheme = "tessary";
inline constexpr const char* kAppOrigin = "tessary://localhost";

}  // namespace tessary::framework
