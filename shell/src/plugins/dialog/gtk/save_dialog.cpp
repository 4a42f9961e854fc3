// The save dialog on Linux: GTK's native file chooser (the desktop portal's where there is one).
#include "plugins/dialog/save_dialog.h"

#include <gtk/gtk.h>

#include "base/gobject_ptr.h"
#include "platform/known_folders.h"

namespace tessary {
namespace {

// One open dialog: owns the native dialog and the answer until the user chose; the response hands it
// back to a unique_ptr, which releases both.
struct PendingSave {
  GObjectPtr<GtkFileChooserNative> dialog;
  std::unique_ptr<SaveAnswer> answer;
};

void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  const std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    pending->answer->chosen(path ? path.get() : "");
  } else {
    pending->answer->cancelled();
  }
}

}  // namespace

void show_save_dialog(const SaveDialogOptions& options, framework::NativeWindow parent,
                      std::unique_ptr<SaveAnswer> answer) {
  auto pending = std::make_unique<PendingSave>(PendingSave{
      GObjectPtr<GtkFileChooserNative>(gtk_file_chooser_native_new(
          options.title ? options.title->c_str() : "保存文件", parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr)),
      std::move(answer)});
  GtkFileChooserNative* dialog = pending->dialog.get();
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  // Never replace an existing file unasked.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, platform::download_folder().value_or(platform::home_folder()).c_str());
  if (options.suggested_name) gtk_file_chooser_set_current_name(chooser, options.suggested_name->c_str());
  for (const auto& filter : options.filters) {
    GtkFileFilter* file_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(file_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(file_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, file_filter);  // takes the floating reference
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The response signal owns the pending save from here on.
  g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), pending.release());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace tessary
