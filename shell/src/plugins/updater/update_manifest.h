#pragma once
// The update manifest: which version is offered and where its signed package lies for this platform.
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "semantic_version.h"

namespace tessary::updater {

struct UpdateManifest {  // NOLINT(bugprone-exception-escape): its members move without throwing
  SemanticVersion version;
  std::string version_text;  // as the manifest spells it
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;        // the package for this platform
  std::string signature;  // base64 of its minisign signature file
  OrderedJson raw;        // the manifest as received
};

struct ManifestRules {
  std::string platform_key;  // "linux-x86_64"
  bool allow_loopback_http = false;
  // The kind of installer this build is shipped as ("msi"); empty when it has none. The manifest's entry
  // "<platform_key>-<installer_kind>" is preferred over the plain "<platform_key>".
  std::string installer_kind;
};

// "<system>-<architecture>" of the running build.
std::string current_platform_key();

// The installer kind of the running build: "msi" on Windows (the package the Windows build ships), none
// elsewhere.
std::string current_installer_kind();

Result<UpdateManifest> parse_update_manifest(std::string_view body, const ManifestRules& rules);

// Offered only when strictly newer in precedence order.
bool is_newer_version(const SemanticVersion& candidate, const SemanticVersion& running);

}  // namespace tessary::updater
