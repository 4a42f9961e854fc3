// The save dialog as a user meets it, on a virtual display: where it opens, what it suggests, its
// filters, its question before replacing a file, and what the page gets back.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "plugins/dialog/dialog_plugin.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

// Pumps the main loop until some visible toplevel is a file chooser, or until pump_until gives up.
// The result is null in that case. The toplevel list holds no references to its windows, so only
// the list itself is freed.
GtkFileChooser* wait_for_chooser() {
  GtkFileChooser* found = nullptr;
  testing::pump_until([&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      if (GTK_IS_FILE_CHOOSER(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_FILE_CHOOSER(w->data);
    }
    g_list_free(windows);
    return found != nullptr;
  });
  return found;
}

struct DialogRun {
  // Empty until the plugin answers, which happens only once the dialog ends.
  std::optional<framework::Reply> reply;
};

class SaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // gtk_init_check fails without a display, which stops the test instead of crashing.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    // The plugin shares this ChosenPaths, so the test can see which path the dialog granted.
    chosen_ = std::make_shared<ChosenPaths>();
    plugin_ = make_dialog_plugin(chosen_);
  }

  void open(Json options, DialogRun& run) {
    // The sink captures run by reference, so run must outlive the dialog's reply.
    auto sink = std::make_shared<framework::FunctionSink>([&run](framework::Reply reply) { run.reply = std::move(reply); });
    framework::Responder responder(sink);
    auto request = testing::json_request("plugin:dialog|save", {{"options", std::move(options)}});
    // invoke only reports that the command was taken. The reply arrives later, through the sink,
    // when the dialog closes.
    ASSERT_TRUE(plugin_->invoke("save", request, responder, app_));
  }

  std::shared_ptr<ChosenPaths> chosen_;
  std::unique_ptr<framework::Plugin> plugin_;
  testing::FakeAppHandle app_;
};

TEST_F(SaveDialog, SuggestsTheNameInTheDownloadFolderAndAsksBeforeReplacing) {
  DialogRun run;
  open({{"defaultPath", "论文.docx"}, {"filters", Json::array({{{"name", "Word 文档 (*.docx)"}, {"extensions", {"docx"}}}})}},
       run);
  GtkFileChooser* chooser = wait_for_chooser();
  ASSERT_NE(chooser, nullptr);
  // The dialog must ask before replacing an existing file.
  EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
  gchar* name = gtk_file_chooser_get_current_name(chooser);
  EXPECT_STREQ(name, "论文.docx");
  g_free(name);
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  ASSERT_EQ(g_slist_length(filters), 1u);
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "Word 文档 (*.docx)");
  g_slist_free(filters);

  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // The expected folder is the user's download folder, falling back to home when none is set.
  const std::string folder = downloads ? downloads : g_get_home_dir();
  gtk_file_chooser_set_current_name(chooser, "chosen.docx");
  // As a user would: let the folder load, then press the dialog's save button.
  const auto settle = g_get_monotonic_time() + 500'000;
  // g_get_monotonic_time counts microseconds, so this waits half a second while still running the
  // main loop.
  testing::pump_until([&] { return g_get_monotonic_time() > settle; });
  // Pressing the accept-response button goes through the dialog's own save path, including any
  // overwrite question.
  gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT)));
  ASSERT_TRUE(testing::pump_until([&] { return run.reply.has_value(); }));
  ASSERT_TRUE(run.reply->ok);
  const auto path = Json::parse(run.reply->json).get<std::string>();
  EXPECT_EQ(path, folder + "/chosen.docx");
  // The saved path is recorded in ChosenPaths, and only that path: a sibling name in the same
  // folder stays refused.
  EXPECT_TRUE(chosen_->allows(path));
  EXPECT_FALSE(chosen_->allows(folder + "/other.docx"));
}

TEST_F(SaveDialog, ClosingTheDialogAnswersNull) {
  DialogRun run;
  open(Json::object(), run);
  GtkFileChooser* chooser = wait_for_chooser();
  ASSERT_NE(chooser, nullptr);
  // Cancelling answers ok with null, not with an error.
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(testing::pump_until([&] { return run.reply.has_value(); }));
  EXPECT_TRUE(run.reply->ok);
  EXPECT_EQ(run.reply->json, "null");
}

}  // namespace
}  // namespace tessary
