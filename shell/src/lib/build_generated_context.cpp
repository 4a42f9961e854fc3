/*
 * Fills an ApplicationContext from compile-time config constants and from generated tables: the
 * asset table, the capability grant and the window icon's pixel bytes. The context is returned by
 * value, but the asset table is held only by pointer, so the generated table must live as long as
 * the context.
 */
#include "build_generated_context.h"

#include "app_config.h"
#include "framework/app.h"

// The icon's pixels come from a flat RGBA byte array defined elsewhere in the build, which is read
// below as 32 by 32 pixels of 4 bytes each.
extern "C" const std::uint8_t tessary_window_icon_rgba[];

namespace tessary {
namespace generated {
const framework::AssetTable& asset_table();
const framework::CapabilityGrant& capability_grant();
}  // namespace generated

framework::ApplicationContext build_generated_context() {
  framework::ApplicationContext context;
  context.product_name = config::kProductName;
  context.version = config::kVersion;
  context.identifier = config::kIdentifier;
  context.description = config::kDescription;
  context.authors = config::kAuthors;
  context.package_name = config::kPackageName;
  context.content_security_policy = config::kContentSecurityPolicy;
  context.app_origin = framework::kAppOrigin;
  // Positional aggregate initialization: the argument order must match the order of WindowConfig's
  // members.
  context.main_window = framework::WindowConfig{std::string(config::kMainWindowLabel),
                                                std::string(config::kMainWindowPage),
                                                std::string(config::kMainWindowTitle),
                                                config::kMainWindowWidth,
                                                config::kMainWindowHeight,
                                                config::kMainWindowMinWidth,
                                                config::kMainWindowMinHeight,
                                                /*centered=*/true,
                                                /*drag_drop_enabled=*/false};
  context.capability = generated::capability_grant();
  context.updater =
      framework::UpdaterSettings{std::string(config::kUpdaterEndpoint), std::string(config::kUpdaterPublicKey),
                                 std::string(config::kUpdaterWindowsInstallMode)};
  // Copies 32 * 32 * 4 = 4096 bytes into the icon, so the external array must hold at least that
  // many.
  context.icon =
      framework::Icon{32, 32, {tessary_window_icon_rgba, tessary_window_icon_rgba + std::ptrdiff_t{32} * 32 * 4}};
  context.assets = &generated::asset_table();
  return context;
}

}  // namespace tessary
