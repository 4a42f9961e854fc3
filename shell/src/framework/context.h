#pragma once
// The compiled-in description of the program that the shell hands to the framework at start.
#include <cstdint>
#include <string>
#include <vector>

#include "asset_table.h"
#include "capability.h"

namespace tessary::framework {

struct WindowConfig {
  std::string label;
  std::string page;  // path in the asset table
  std::string title;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
  bool centered = false;
  bool drag_drop_enabled = true;
};

struct UpdaterSettings {
  std::string endpoint;
  std::string public_key;  // base64 of the two-line minisign public key file
  std::string windows_install_mode;
};

struct Icon {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

struct ApplicationContext {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  std::string authors;
  std::string package_name;
  std::string content_security_policy;
  std::string app_origin;  // where the asset table is served, e.g. "tessary://localhost"
  WindowConfig main_window;
  CapabilityGrant capability;
  UpdaterSettings updater;
  Icon icon;
  const AssetTable* assets = nullptr;
};

}  // namespace tessary::framework
