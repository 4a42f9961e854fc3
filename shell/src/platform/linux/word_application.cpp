/*
 * Finds the desktop's default application for the .docx type through GIO and launches it on a file
 * path. The locator's find answers an application object holding that GAppInfo, and each open call
 * hands it one document.
 */
#include "platform/word_application.h"

#include <gio/gio.h>

#include "base/gobject_ptr.h"

namespace tessary::platform {
namespace {

constexpr const char* kDocxType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

class DefaultApplication final : public WordApplication {
 public:
  // Takes over the reference that g_app_info_get_default_for_type hands out; the GObjectPtr
  // releases it with the object.
  explicit DefaultApplication(GAppInfo* info) : info_(info) {}

  Result<void, WordApplicationError> open(const std::string& path) override {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    // A one-node list on the stack is enough here, because `file` stays alive until the launch
    // call has returned.
    GList files{file.get(), nullptr, nullptr};
    GError* raw_error = nullptr;
    if (!g_app_info_launch(info_.get(), &files, nullptr, &raw_error)) {
      GErrorPtr error(raw_error);
      return fail(
          WordApplicationError{WordApplicationError::Kind::LaunchFailed, error ? error->message : "unknown error"});
    }
    return {};
  }

 private:
  GObjectPtr<GAppInfo> info_;
};

class DefaultApplicationLocator final : public WordApplicationLocator {
 public:
  Result<std::unique_ptr<WordApplication>, WordApplicationError> find() override {
    GAppInfo* info = g_app_info_get_default_for_type(kDocxType, FALSE);
    // When no default application is registered for the type, find answers Unavailable with an
    // empty message.
    if (!info) return fail(WordApplicationError{WordApplicationError::Kind::Unavailable, {}});
    return std::unique_ptr<WordApplication>(std::make_unique<DefaultApplication>(info));
  }
};

}  // namespace

const WordApplicationTexts& word_application_texts() {
  // Two fixed user-facing texts, built once on first use and shared by every caller.
  static const WordApplicationTexts texts{"未找到可打开 Word 文档（.docx）的默认应用。", "Word 默认应用启动失败："};
  return texts;
}

std::unique_ptr<WordApplicationLocator> make_word_application_locator() {
  return std::make_unique<DefaultApplicationLocator>();
}

}  // namespace tessary::platform
