/*
 * Provides a plugin named "resources" whose only command, "close", reads a rid from the request
 * and closes that entry in the app's resource table.
 */
#include "resources_plugin.h"

#include "framework/args.h"

namespace tessary {
namespace {

class ResourcesPlugin final : public framework::Plugin {
 public:
  std::string_view name() const override { return "resources"; }

  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle& app) override {
    // Any other command returns false without touching the responder. Each handled path answers
    // the responder once, then returns true.
    if (command != "close") return false;
    auto rid = framework::read_rid(request, "rid");
    if (!rid) {
      responder.reject_text(rid.error());
      return true;
    }
    app.resources().close(*rid);
    responder.resolve_null();
    return true;
  }
};

}  // namespace

std::unique_ptr<framework::Plugin> make_resources_plugin() { return std::make_unique<ResourcesPlugin>(); }

}  // namespace tessary
