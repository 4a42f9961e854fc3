#pragma once
// The program that opens Word documents. It is looked up before anything is written, so a machine
// without one keeps no trace of the attempt.
#include <memory>
#include <string>

#include "base/result.h"

namespace tessary::platform {

struct WordApplicationError {
  enum class Kind { Unavailable, Inaccessible, LaunchFailed };
  Kind kind;
  std::string detail;  // the system's description, where it gave one
};

class WordApplication {
 public:
  virtual ~WordApplication() = default;
  // Starts the program on `path` without waiting for it.
  virtual Result<void, WordApplicationError> open(const std::string& path) = 0;
};

class WordApplicationLocator {
 public:
  virtual ~WordApplicationLocator() = default;
  virtual Result<std::unique_ptr<WordApplication>, WordApplicationError> find() = 0;
};

// What the user is told, in the platform's own terms: the desktop's default application on Linux, Word
// itself (found through App Paths) on Windows. `launch_failed` is followed by the system's description.
struct WordApplicationTexts {
  std::string unavailable;
  std::string launch_failed;
};
const WordApplicationTexts& word_application_texts();

// Linux: the desktop's default application for the .docx type; Windows: Word's App Paths registration.
std::unique_ptr<WordApplicationLocator> make_word_application_locator();

}  // namespace tessary::platform
