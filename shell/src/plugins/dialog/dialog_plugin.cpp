/*
 * Handles the "save" command. It reads the dialog options and rejects bad ones at once; otherwise
 * it opens the toolkit's save dialog with a SaveAnswer that resolves the command later.
 * SaveAnswer::chosen turns the user's choice into the page's reply and records an accepted path in
 * the shared ChosenPaths.
 */
#include "plugins/dialog/dialog_plugin.h"

#include "base/utf8.h"
#include "plugins/dialog/save_dialog.h"

namespace tessary {

void SaveAnswer::chosen(const std::string& path) {
  // An empty path counts as a cancel and is answered with null.
  if (path.empty()) return cancelled();
  // The page speaks UTF-8 only: a path it cannot spell could not be written back faithfully.
  if (!is_valid_utf8(path)) {
    return failed("the chosen path is not valid UTF-8; choose a name made of readable characters");
  }
  // The path is allowed before the page hears of it, so a write the page starts on that answer is
  // already permitted.
  chosen_->allow(path);
  responder_.resolve(OrderedJson(path));
}

namespace {

class Plugin final : public framework::Plugin {
 public:
  explicit Plugin(std::shared_ptr<ChosenPaths> chosen) : chosen_(std::move(chosen)) {}

  std::string_view name() const override { return "dialog"; }

  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle& app) override {
    if (command != "save") return false;
    auto options = read_save_dialog_options(request);
    if (!options) {
      responder.reject_text(options.error());
      return true;
    }
    // The responder moves into the answer: invoke returns at once, and the reply comes when the
    // user closes the dialog.
    show_save_dialog(*options, app.main_window(), std::make_unique<SaveAnswer>(std::move(responder), chosen_));
    return true;
  }

 private:
  std::shared_ptr<ChosenPaths> chosen_;
};

}  // namespace

std::unique_ptr<framework::Plugin> make_dialog_plugin(std::shared_ptr<ChosenPaths> chosen) {
  return std::make_unique<Plugin>(std::move(chosen));
}

}  // namespace tessary
