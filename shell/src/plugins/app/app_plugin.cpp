/*
 * Answers the page's "app" commands with fixed facts. Version, name and identifier come from the
 * application context. The framework version is a constant, the bundle type is null, and multiple
 * windows are reported as unsupported.
 */
#include "app_plugin.h"

#include "framework/context.h"

namespace tessary {
namespace {

constexpr std::string_view kFrameworkVersion = "1.0.0";

class AppPlugin final : public framework::Plugin {
 public:
  std::string_view name() const override { return "app"; }

  // For any other command it returns false and leaves the responder unused.
  bool invoke(std::string_view command, framework::InvokeRequest&, framework::Responder& responder,
              framework::AppHandle& app) override {
    const auto& context = app.context();
    if (command == "version") {
      responder.resolve(context.version);
    } else if (command == "name") {
      responder.resolve(context.product_name);
    } else if (command == "identifier") {
      responder.resolve(context.identifier);
    } else if (command == "framework_version") {
      responder.resolve(kFrameworkVersion);
    } else if (command == "bundle_type") {
      responder.resolve_null();
    } else if (command == "supports_multiple_windows") {
      responder.resolve(false);
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<framework::Plugin> make_app_plugin() { return std::make_unique<AppPlugin>(); }

}  // namespace tessary
