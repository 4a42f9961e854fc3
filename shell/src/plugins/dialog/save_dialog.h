#pragma once
// The desktop's own save dialog, one implementation per toolkit (gtk/, windows/). The plugin opens it and
// answers the page through a SaveAnswer, the only place a chosen path becomes writable.
#include <memory>
#include <string>

#include "framework/ipc.h"
#include "framework/native_window.h"
#include "plugins/dialog/save_dialog_options.h"
#include "plugins/fs/chosen_paths.h"

namespace tessary {

class SaveAnswer {
 public:
  SaveAnswer(framework::Responder responder, std::shared_ptr<ChosenPaths> chosen)
      : responder_(std::move(responder)), chosen_(std::move(chosen)) {}

  void chosen(const std::string& path);
  void cancelled() { responder_.resolve_null(); }
  void failed(const std::string& why) { responder_.reject_text(why); }

 private:
  framework::Responder responder_;
  std::shared_ptr<ChosenPaths> chosen_;
};

// Shows the dialog modal over `parent` (null: no parent) and answers through `answer` once the user chose.
void show_save_dialog(const SaveDialogOptions& options, framework::NativeWindow parent,
                      std::unique_ptr<SaveAnswer> answer);

}  // namespace tessary
