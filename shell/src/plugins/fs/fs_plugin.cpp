#include "fs_plugin.h"

namespace tessary {
namespace {

// Registered at start in its place; its commands arrive with their own work.
class Plugin final : public framework::Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  bool invoke(std::string_view, framework::InvokeRequest&, framework::Responder&, framework::AppHandle&) override {
    return false;
  }
};

}  // namespace

std::unique_ptr<framework::Plugin> make_fs_plugin() { return std::make_unique<Plugin>(); }

}  // namespace tessary
