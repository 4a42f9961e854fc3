// The builder's registrations: plain bookkeeping, the same on every toolkit.
#include "framework/app.h"

namespace tessary::framework {

// Plugins keep their registration order, which plugin_names reports and build passes on.
AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
  // A later call replaces the earlier handler; only the last one set reaches build.
  handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::external_link_handler(std::function<void(std::string)> handler) {
  // Like invoke_handler, the last handler set wins.
  link_handler_ = std::move(handler);
  return *this;
}

std::vector<std::string> AppBuilder::plugin_names() const {
  std::vector<std::string> names;
  for (const auto& plugin : plugins_) names.emplace_back(plugin->name());
  return names;
}

Result<std::unique_ptr<App>> AppBuilder::build(ApplicationContext context, AppOptions options,
                                               const AppFactory& factory) {
  // Plugins and both handlers are moved into the parts, so from here they belong to what the
  // factory builds, not to the builder.
  return factory(AppParts{std::move(context), std::move(options), std::move(plugins_), std::move(handler_),
                          std::move(link_handler_)});
}

}  // namespace tessary::framework
