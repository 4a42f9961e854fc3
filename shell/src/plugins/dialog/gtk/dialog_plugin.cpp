/*
 * Handles the "save" command with GTK directly: it builds a native file chooser over the main
 * window and answers from the dialog's response signal. A heap PendingSave carries the dialog, the
 * responder and the shared ChosenPaths from invoke to on_save_response, which takes ownership of
 * it and frees it. An accepted, non-empty UTF-8 path is allowed in ChosenPaths and returned. A
 * cancel or an empty name resolves to null.
 */
#include "plugins/dialog/dialog_plugin.h"

#include <gtk/gtk.h>

#include "platform/known_folders.h"
#include "plugins/dialog/save_dialog_options.h"

namespace tessary {
namespace {

// One open save dialog: owns the native dialog and the command's responder until the user answers.
struct PendingSave {
  // Released by the response handler once it has answered.
  GtkFileChooserNative* dialog;
  // Moved in from invoke and answered by on_save_response.
  framework::Responder responder;
  std::shared_ptr<ChosenPaths> chosen;
};

void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back ownership of the PendingSave given to g_signal_connect, so it is deleted when the
  // handler returns.
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* raw = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    // A null filename, which GTK gives for a location with no local path, becomes empty and is
    // answered like a cancel.
    const std::string path = raw ? raw : "";
    g_free(raw);
    if (path.empty()) {
      pending->responder.resolve_null();
    } else if (!g_utf8_validate(path.c_str(), static_cast<gssize>(path.size()), nullptr)) {
      // The page speaks UTF-8 only: a path it cannot spell could not be written back faithfully.
      pending->responder.reject_text("the chosen path is not valid UTF-8; choose a name made of readable characters");
    } else {
      pending->chosen->allow(path);
      pending->responder.resolve(OrderedJson(path));
    }
  } else {
    // Any other response, such as the dialog being closed, counts as a cancel.
    pending->responder.resolve_null();
  }
  // Drops the reference that gtk_file_chooser_native_new gave this code.
  g_object_unref(pending->dialog);
}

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
    // Without a title option, the dialog uses the fixed default title shown here.
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(options->title ? options->title->c_str() : "保存文件", app.main_window(),
                                    GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    // Never replace an existing file unasked.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // Starts in the downloads folder, or in the home folder when there is none.
    gtk_file_chooser_set_current_folder(chooser, platform::download_folder().value_or(platform::home_folder()).c_str());
    if (options->suggested_name) gtk_file_chooser_set_current_name(chooser, options->suggested_name->c_str());
    for (const auto& filter : options->filters) {
      GtkFileFilter* file_filter = gtk_file_filter_new();
      gtk_file_filter_set_name(file_filter, filter.name.c_str());
      for (const auto& extension : filter.extensions) {
        gtk_file_filter_add_pattern(file_filter, extension_pattern(extension).c_str());
      }
      gtk_file_chooser_add_filter(chooser, file_filter);  // takes the floating reference
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    // Kept on the heap so it outlives invoke; on_save_response deletes it.
    auto* pending = new PendingSave{dialog, std::move(responder), chosen_};
    g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), pending);
    // Showing does not wait; the response signal delivers the user's choice later.
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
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
