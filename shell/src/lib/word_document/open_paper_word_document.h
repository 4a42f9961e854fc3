#pragma once
// `open_paper_word_document`: checks a paper's Word document, writes a fresh local copy and opens it
// with the desktop's Word application. Runs on the main thread, one call at a time.
#include <string>

#include "base/command_error.h"
#include "framework/plugin.h"
#include "platform/word_application.h"
#include "word_open_request.h"

namespace tessary {

// Steps in order; the first failure answers. `data_dir` is the program's data folder (empty when it
// cannot be resolved). Answers the copy's full path.
Result<std::string, CommandError> open_word_document(const PaperWordOpenRequest& request, const std::string& data_dir,
                                                     platform::WordApplicationLocator& locator);

void open_paper_word_document(const framework::InvokeRequest& request, framework::Responder& responder,
                              framework::AppHandle& app);

}  // namespace tessary
