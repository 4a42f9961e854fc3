#include "run.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "app_config.h"
#include "build_generated_context.h"
#include "dispatch_command.h"
#include "extend_no_proxy.h"
#include "framework/app.h"
#include "framework/startup_failure.h"
#include "platform/unfinished_writes.h"
#include "plugins/app/app_plugin.h"
#include "plugins/dialog/dialog_plugin.h"
#include "plugins/fs/fs_plugin.h"
#include "plugins/http/http_plugin.h"
#include "plugins/resources/resources_plugin.h"
#include "plugins/updater/updater_plugin.h"
#include "process_arguments.h"
#include "source_url/open_link.h"

namespace tessary {
namespace {

constexpr std::chrono::seconds kUnfinishedWriteGrace{10};
constexpr std::size_t kContextThreadStack = std::size_t{8} * 1024 * 1024;

// Every start-up failure reaches the user the same way: on Windows, which gives a GUI program no
// standard error, in a message box and the start-up log.
[[noreturn]] void fatal(const std::string& message) {
  framework::end_start(config::kProductName, config::kIdentifier, framework::StartFailure{.detail = message});
}

// Builds the context on a thread of its own with an 8 MiB stack and waits for it at once.
framework::ApplicationContext build_context_on_thread() {
  struct Job {
    std::optional<framework::ApplicationContext> context;
    std::string failure;
  } job;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto* job = static_cast<Job*>(data);
        try {
          job->context = build_generated_context();
        } catch (const std::exception& e) {
          job->failure = e.what();
        } catch (...) {
          job->failure = "unknown error";
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) fatal("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.context) fatal("the generated context failed during creation: " + job.failure);
  return std::move(*job.context);
}

}  // namespace

int run() {
  if (auto rewritten = extend_no_proxy(); !rewritten) fatal(rewritten.error());

  framework::AppBuilder builder;
  // The save dialog decides which paths the file-writing plugin may write.
  auto chosen_paths = std::make_shared<ChosenPaths>();
  builder.plugin(make_fs_plugin(chosen_paths))
      .plugin(make_dialog_plugin(chosen_paths))
      .plugin(make_http_plugin())
      .plugin(make_updater_plugin(process_arguments()));
  // The framework's own built-in command sets.
  builder.plugin(make_app_plugin()).plugin(make_resources_plugin());
  builder.invoke_handler(&dispatch_command);
  builder.external_link_handler(&open_link_in_default_browser);

  auto context = build_context_on_thread();

  const auto& arguments = process_arguments();
  framework::AppOptions options;
  options.automation = std::find(arguments.begin(), arguments.end(), "--automation") != arguments.end();
  // The Word document arrives as byte values: read as a stream, never as one JSON value per byte.
  options.text_argument_commands = {"open_paper_word_document"};

  auto app = builder.build(std::move(context), options);
  if (!app) fatal("failed to run Tessary Desktop: " + app.error());
  const int status = app.value()->run();
  // The program's own last writes first: its plugins end with it, and the HTTP engine writes every cookie.
  app.value().reset();
  // Then a save the user started may still be writing on a worker thread (a signal ended the program): it
  // gets a moment to finish, what it cannot finish leaves no temporary file in the user's folder, and
  // nothing starts writing after this.
  platform::settle_unfinished_writes(kUnfinishedWriteGrace);
  return status;
}

int app_main() { return run(); }

}  // namespace tessary
