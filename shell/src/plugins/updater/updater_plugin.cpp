/*
 * Serves the page's three updater commands: check, download and install. Each command checks its
 * arguments on the main thread, runs the network or disk work in complete_on_main's first callback
 * off the main thread, and answers from the second. A check stores the offered manifest as an
 * UpdateResource and returns its rid. download needs that rid; it streams the package with
 * Started, Progress and Finished channel events, verifies its minisign signature and registers a
 * PackageResource tied to the update. install needs both rids; it hands the package to an
 * installer or replaces the program file, then exits the process.
 */
#include "updater_plugin.h"

#include <atomic>
#include <chrono>
#include <limits>

#include "app_config.h"
#include "framework/args.h"
#include "framework/channel.h"
#include "framework/context.h"
#include "framework/runtime.h"
#include "installer_handoff.h"
#include "minisign.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/process_launcher.h"
#include "platform/system_open.h"
#ifndef _WIN32
#include "program_replacement.h"
#endif
#include "update_manifest.h"
#include "update_resources.h"
#include "update_transfer.h"
#include "update_url.h"

namespace tessary {
namespace {

using framework::AppHandle;
using framework::InvokeRequest;
using framework::Responder;
using framework::Rid;
using framework::Runtime;
using updater::PackageResource;
using updater::UpdateResource;

// A number from the page as a handle; one beyond the table's range names nothing (rid 0 is never used).
Rid as_rid(std::uint64_t value) { return value <= std::numeric_limits<Rid>::max() ? static_cast<Rid>(value) : 0; }

// What a check found: nothing newer, or the manifest of the offered update.
using CheckOutcome = std::optional<updater::UpdateManifest>;

// The same instance handles every request. Across requests it keeps only installing_; per-update
// state lives in the app's resource table.
class UpdaterPlugin final : public framework::Plugin {
 public:
  // An empty platform key is filled once here, so every check uses this build's key unless the
  // options name another.
  explicit UpdaterPlugin(UpdaterPluginOptions options) : options_(std::move(options)) {
    if (options_.platform_key.empty()) options_.platform_key = updater::current_platform_key();
  }

  std::string_view name() const override { return "updater"; }

  // Each handled command takes the responder by move and must answer it, now or from a completion;
  // false is returned only for names other than the three below.
  bool invoke(std::string_view command, InvokeRequest& request, Responder& responder, AppHandle& app) override {
    if (command == "check") {
      check(request, std::move(responder), app);
    } else if (command == "download") {
      download(request, std::move(responder), app);
    } else if (command == "install") {
      install(request, std::move(responder), app);
    } else {
      return false;  // download_and_install is never granted, and nothing else exists
    }
    return true;
  }

 private:
  // Sends package name and version as the user agent, e.g. "app/1.2.0", and carries the loopback
  // rule into each transfer.
  updater::TransferRules transfer_rules(const AppHandle& app) const {
    return {options_.allow_loopback_http, app.context().package_name + "/" + app.context().version};
  }

  // A malformed timeout, public key, endpoint or running version is rejected before any network
  // work, so the worker only fetches, parses and compares. The key is parsed here only to be
  // checked; its text travels on to the resource.
  void check(InvokeRequest& request, Responder responder, AppHandle& app) {
    auto timeout = framework::read_optional_u64(request, "timeout");
    if (!timeout) return responder.reject_text(timeout.error());
    const auto& settings = app.context().updater;
    if (auto key = updater::parse_minisign_public_key(settings.public_key); !key) {
      return responder.reject_text(key.error());
    }
    if (auto allowed =
            updater::check_update_url(settings.endpoint, options_.allow_loopback_http, "the update manifest address");
        !allowed) {
      return responder.reject_text(allowed.error());
    }
    auto running = updater::SemanticVersion::parse(app.context().version);
    if (!running) return responder.reject_text("the running version " + running.error());

    std::optional<std::chrono::milliseconds> limit;
    // A present timeout, e.g. 5000, becomes a 5 s limit; an absent one leaves limit empty, so
    // fetch_manifest gets no time-out.
    if (*timeout) limit = std::chrono::milliseconds(**timeout);
    const updater::ManifestRules rules{options_.platform_key, options_.allow_loopback_http,
                                       updater::current_installer_kind()};
    // The worker holds copies of everything it uses and does not touch app, since it runs off the
    // main thread.
    Runtime::instance().complete_on_main(
        [endpoint = settings.endpoint, limit, rules, transfer = transfer_rules(app),
         running = std::move(*running)]() -> Result<CheckOutcome> {
          auto response = updater::fetch_manifest(endpoint, limit, transfer);
          if (!response) return fail(std::move(response).error());
          // A 204 means the server has nothing to offer, and the page gets null, as it does for a
          // version that is not newer.
          if (response->status == 204) return CheckOutcome();
          auto manifest = updater::parse_update_manifest(response->body, rules);
          if (!manifest) return fail(std::move(manifest).error());
          // A manifest that parses but is not newer than the running version is also "nothing
          // newer".
          if (!updater::is_newer_version(manifest->version, running)) return CheckOutcome();
          return CheckOutcome(std::move(*manifest));
        },
        [responder = std::move(responder), app = &app, public_key = settings.public_key,
         transfer = transfer_rules(app)](Result<CheckOutcome> done) mutable {
          if (!done) return responder.reject_text(done.error());
          auto& found = done.value();
          if (!found) return responder.resolve_null();
          // Runs on the main thread, where the resource table is touched.
          answer_update(std::move(*found), std::move(public_key), std::move(transfer), std::move(responder), *app);
        });
  }

  static void answer_update(updater::UpdateManifest manifest, std::string public_key, updater::TransferRules transfer,
                            Responder responder, AppHandle& app) {
    // rid is written as 0 first so the key keeps its first place in the ordered JSON. It is
    // replaced once the resource exists. The fields are copied out before the manifest is moved
    // into the resource.
    OrderedJson answer;
    answer["rid"] = 0;
    answer["currentVersion"] = app.context().version;
    answer["version"] = manifest.version_text;
    answer["date"] = manifest.pub_date ? OrderedJson(*manifest.pub_date) : OrderedJson(nullptr);
    answer["body"] = manifest.notes ? OrderedJson(*manifest.notes) : OrderedJson(nullptr);
    answer["rawJson"] = manifest.raw;
    const Rid rid = app.resources().add(std::make_shared<UpdateResource>(std::move(manifest), std::move(public_key),
                                                                         std::move(transfer), app.resources()));
    answer["rid"] = rid;
    responder.resolve(answer);
  }

  void download(InvokeRequest& request, Responder responder, AppHandle& app) {
    auto channel_arg = framework::arg_value(request, "onEvent");
    if (!channel_arg) return responder.reject_text(channel_arg.error());
    auto channel = framework::Channel::from_arg(**channel_arg, app.channel_delivery());
    if (!channel) {
      return responder.reject_text(framework::wrong_type_text(request.command, "onEvent", **channel_arg, "a channel"));
    }
    auto rid = framework::read_u64(request, "rid");
    if (!rid) return responder.reject_text(rid.error());
    // as_rid turns a number beyond Rid's range into 0, which names no resource, so such a request
    // fails here like a closed update.
    auto update = app.resources().get<UpdateResource>(as_rid(*rid));
    if (!update) return responder.reject_text("the update is no longer available");
    // exchange sets the flag and returns the old value, so a second download of the same update is
    // refused while one runs. The completion clears the flag whatever the outcome.
    if (update->downloading.exchange(true)) return responder.reject_text("this update is already being downloaded");

    Runtime::instance().complete_on_main(
        [update, channel = std::move(*channel),
         directory = package_directory(app)]() -> Result<std::shared_ptr<const updater::PackageFile>> {
          updater::DownloadObserver observer;
          // The observer lambdas capture by reference. They are used only inside download_package,
          // within this worker's run, while channel and update are alive.
          observer.started = [&channel](std::optional<std::uint64_t> length) {
            channel.send({{"event", "Started"},
                          {"data", {{"contentLength", length ? OrderedJson(*length) : OrderedJson(nullptr)}}}});
          };
          observer.progress = [&channel](std::size_t chunk) {
            channel.send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
          };
          // Cancellation follows the update's closed flag, which the transfer polls while it runs.
          observer.cancelled = [&update] { return update->closed.load(); };
          auto package = updater::download_package(update->manifest.url, update->rules, observer, directory);
          if (!package) return fail(std::move(package).error());
          // Finished is sent before verification, so the page may see Finished and then a
          // rejection.
          channel.send({{"event", "Finished"}});
          // A package that fails its signature is dropped here and never reaches the page.
          if (auto verified =
                  updater::verify_minisign(update->public_key, update->manifest.signature, package->bytes());
              !verified) {
            return fail(std::move(verified).error());
          }
          return std::make_shared<const updater::PackageFile>(std::move(*package));
        },
        [update, responder = std::move(responder),
         app = &app](Result<std::shared_ptr<const updater::PackageFile>> done) mutable {
          // Cleared before any answer, so a failed download can be started again.
          update->downloading = false;
          if (!done) return responder.reject_text(done.error());
          // If the update was closed during the transfer, the package is not registered and the
          // result is dropped.
          if (update->closed) return responder.reject_text("the update was closed during its download");
          // The package records its update as a raw owner pointer; install compares that pointer
          // to pair the two rids.
          const Rid rid = app->resources().add(std::make_shared<PackageResource>(done.value(), update.get()));
          update->remember_package(rid);
          responder.resolve(rid);
        });
  }

  // Linux: the package is the new program file itself. Windows: the package is an installer, started in its
  // passive mode.
  void install(InvokeRequest& request, Responder responder, AppHandle& app) {
    // Both rids must be live and the package must belong to that update. Otherwise a package from
    // one check could be installed against another check's manifest.
    auto update_rid = framework::read_u64(request, "updateRid");
    if (!update_rid) return responder.reject_text(update_rid.error());
    auto bytes_rid = framework::read_u64(request, "bytesRid");
    if (!bytes_rid) return responder.reject_text(bytes_rid.error());
    auto update = app.resources().get<UpdateResource>(as_rid(*update_rid));
    if (!update) return responder.reject_text("the update is no longer available");
    auto package = app.resources().get<PackageResource>(as_rid(*bytes_rid));
    if (!package || package->owner != update.get()) {
      return responder.reject_text("the downloaded package is no longer available");
    }
    // Set before the work starts. It is cleared only on failure paths, because a successful
    // install ends the process.
    if (installing_.exchange(true)) return responder.reject_text("an update is already being installed");
#ifdef _WIN32
    hand_over(update->manifest.url, package->package, std::move(responder), app);
#else
    replace_program(package->package, std::move(responder), app);
#endif
  }

#ifdef _WIN32
  void hand_over(const std::string& url, std::shared_ptr<const updater::PackageFile> file, Responder responder,
                 AppHandle& app) {
    // The installer kind is taken from the package's address, not from the downloaded bytes.
    const auto kind = updater::installer_kind(url);
    const std::string folder = platform::temporary_folder() + "/Tessary update";
    finish_install(
        [file = std::move(file), kind, folder]() -> Status {
          // The installer file is started through the system's open handler with the parameters
          // chosen by hand_over_to_installer.
          return updater::hand_over_to_installer(file->bytes(), kind, folder, [](const updater::InstallerStart& start) {
            return platform::open_with_system(start.file, start.parameters);
          });
        },
        std::move(responder), app);
  }

#else
  void replace_program(std::shared_ptr<const updater::PackageFile> file, Responder responder, AppHandle& app) {
    // Falls back to the running program's path when the options name no target.
    std::string target = options_.program_path;
    if (target.empty()) {
      auto running = platform::running_program_path();
      if (!running) {
        // Every failure after installing_ was set must clear it, or later installs would be
        // refused for the rest of the run.
        installing_ = false;
        return responder.reject_text(running.error());
      }
      target = std::move(*running);
    }
    std::vector<std::string> arguments = options_.program_arguments;
    // With no recorded command line, the new program gets only its own path as argv[0].
    if (arguments.empty()) arguments.push_back(target);
    auto start = options_.start_program;
    if (!start) {
      // The default starter schedules the new program to start after this process exits.
      start = [](const std::string& program, const std::vector<std::string>& arguments) -> Status {
        auto started = platform::start_process_after_exit(program, arguments);
        if (!started) return fail(std::move(started).error());
        return {};
      };
    }

    finish_install(
        [target = std::move(target), file = std::move(file), arguments = std::move(arguments),
         start = std::move(start)]() -> Status {
          // The replacement calls start with the program it installed, together with the saved
          // arguments.
          return updater::replace_program_file(target, file->bytes(),
                                               [&](const std::string& program) { return start(program, arguments); });
        },
        std::move(responder), app);
  }
#endif

  // Runs the installation off the main thread; on success answers the page, then the program exits.
  void finish_install(std::function<Status()> work, Responder responder, AppHandle& app) {
    // Both outcomes are handled on the main thread. Only failure resets installing_, because
    // success exits.
    Runtime::instance().complete_on_main(std::move(work),
                                         [this, responder = std::move(responder), app = &app](Status done) mutable {
                                           if (!done) {
                                             installing_ = false;
                                             return responder.reject_text(done.error());
                                           }
                                           responder.resolve_null();
                                           // After the reply has gone out: close the window cleanly, then end with
                                           // status 0.
                                           Runtime::post_main([app] { app->exit_after_shutdown(0); });
                                         });
  }

  // Beside the program's other local data (a disk, where a temporary folder may be memory).
  static std::string package_directory(AppHandle& app) {
    // Falls back to the temporary folder when there is no local data directory or it cannot be
    // created.
    auto directory = app.local_data_dir();
    if (!directory.empty() && platform::create_folders(directory)) return directory;
    return platform::temporary_folder();
  }

  UpdaterPluginOptions options_;
  std::atomic<bool> installing_{false};
};

}  // namespace

std::unique_ptr<framework::Plugin> make_updater_plugin(UpdaterPluginOptions options) {
  return std::make_unique<UpdaterPlugin>(std::move(options));
}

// Loopback http comes from the build configuration. The platform key and program path stay empty,
// so the constructor and replace_program fill them in.
std::unique_ptr<framework::Plugin> make_updater_plugin(std::vector<std::string> program_arguments) {
  UpdaterPluginOptions options;
  options.allow_loopback_http = config::kUpdaterAllowsLoopbackHttp;
  options.program_arguments = std::move(program_arguments);
  return make_updater_plugin(std::move(options));
}

}  // namespace tessary
