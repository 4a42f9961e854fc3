#pragma once
// `open_paper_source_url`: opens a paper source's web address in the default browser. The page has
// checked the address already; the shell checks again and opens only its own serialised form.
#include "base/command_error.h"
#include "framework/plugin.h"

namespace tessary {

// The body, on a blocking thread: the checks, then the default handler.
Result<void, CommandError> open_source_url(const std::string& text);

void open_paper_source_url(framework::InvokeRequest& request, framework::Responder responder);

}  // namespace tessary
