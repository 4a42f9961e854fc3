/*
 * Maps a command name to one of the program's own commands and runs that command's handler.
 * match_own_command compares a name only against the names of the same byte length.
 * dispatch_command returns false for an unknown name, so the framework answers instead. Otherwise
 * it passes the responder to the handler, which answers the page.
 */
#include "dispatch_command.h"

#include "credentials/credential_commands.h"
#include "desktop_environment.h"
#include "source_url/source_url_command.h"
#include "word_document/open_paper_word_document.h"

namespace tessary {

std::optional<OwnCommand> match_own_command(std::string_view name) {
  switch (name.size()) {
    // Each case number is a name's byte length, so "credential_read" has 15; renaming a command
    // means moving it to the case for its new length.
    case 15:
      if (name == "credential_read") return OwnCommand::CredentialRead;
      break;
    case 16:
      if (name == "credential_write") return OwnCommand::CredentialWrite;
      if (name == "credential_clear") return OwnCommand::CredentialClear;
      break;
    case 19:
      if (name == "desktop_environment") return OwnCommand::DesktopEnvironment;
      break;
    case 21:
      if (name == "open_paper_source_url") return OwnCommand::OpenPaperSourceUrl;
      break;
    case 24:
      if (name == "open_paper_word_document") return OwnCommand::OpenPaperWordDocument;
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool dispatch_command(framework::InvokeRequest& request, framework::Responder& responder, framework::AppHandle& app) {
  const auto command = match_own_command(request.command);
  if (!command) return false;
  switch (*command) {
    case OwnCommand::DesktopEnvironment:
      responder.resolve(desktop_environment());
      return true;
    case OwnCommand::CredentialRead:
      // All three credential commands act on the one process-wide credential store.
      credentials::credential_read(std::move(responder), credentials::process_credential_store());
      return true;
    case OwnCommand::CredentialWrite:
      credentials::credential_write(std::move(request), std::move(responder), credentials::process_credential_store());
      return true;
    case OwnCommand::CredentialClear:
      credentials::credential_clear(std::move(responder), credentials::process_credential_store());
      return true;
    case OwnCommand::OpenPaperSourceUrl:
      open_paper_source_url(request, std::move(responder));
      return true;
    case OwnCommand::OpenPaperWordDocument:
      open_paper_word_document(request, responder, app);
      return true;
  }
  // Reached only for an OwnCommand value that the switch does not handle.
  return false;
}

}  // namespace tessary
