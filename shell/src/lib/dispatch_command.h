#pragma once
// The handler of the page's own commands (everything that is not a plugin command).
#include <optional>
#include <string_view>

#include "framework/plugin.h"

namespace tessary {

enum class OwnCommand {
  DesktopEnvironment,
  CredentialRead,
  CredentialWrite,
  CredentialClear,
  OpenPaperSourceUrl,
  OpenPaperWordDocument,
};

// Byte length first (15 to 24), then an exact, case-sensitive comparison with the names of that length.
std::optional<OwnCommand> match_own_command(std::string_view name);

// Answers false, leaving the responder untouched, when the command is not one of ours (the framework
// then answers "Command {name} not found").
bool dispatch_command(framework::InvokeRequest& request, framework::Responder& responder, framework::AppHandle& app);

}  // namespace tessary
