/*
 * Implements the "write_file" command of the "fs" plugin. It takes the file's bytes as a raw body
 * and its path from a percent-encoded `path` header. It refuses any path missing from the
 * ChosenPaths set that the save dialog fills. It then hands the write and the answer to the
 * runtime as two lambdas. A failed write is reported as a lead sentence the user can act on,
 * followed by the system's detail.
 */
#include "fs_plugin.h"

#include "framework/args.h"
#include "framework/runtime.h"
#include "platform/files.h"
#include "write_file_path.h"

namespace tessary {
namespace {

// What the user can do about a failed write comes first; the system's own text follows as detail.
std::string write_failure_text(const platform::WriteError& error) {
  const char* lead = "文件未能写入，请换一个位置或名称后重试。";
  // Each known failure kind replaces the generic lead; `other` keeps it.
  switch (error.kind) {
    case platform::WriteFailure::name_too_long: lead = "名称太长，请换一个较短的名称。"; break;
    case platform::WriteFailure::is_folder: lead = "这个名称已是一个文件夹，请换一个名称。"; break;
    case platform::WriteFailure::no_permission: lead = "没有写入这个位置的权限，请换一个位置。"; break;
    case platform::WriteFailure::read_only: lead = "这个位置是只读的，请换一个位置。"; break;
    case platform::WriteFailure::no_space: lead = "磁盘空间不足，请清理空间或换一个位置。"; break;
    case platform::WriteFailure::folder_gone: lead = "保存位置已不存在，请重新选择位置。"; break;
    case platform::WriteFailure::other: break;
  }
  return std::string(lead) + "（" + error.detail + "）";
}

Status write_whole_file(const std::string& path, const Bytes& bytes) {
  // replace_file writes the whole file or reports an error, and that error's kind picks the
  // message.
  auto written = platform::replace_file(path, bytes);
  if (!written) return fail(write_failure_text(written.error()));
  return {};
}

class Plugin final : public framework::Plugin {
 public:
  explicit Plugin(std::shared_ptr<const ChosenPaths> chosen) : chosen_(std::move(chosen)) {}

  std::string_view name() const override { return "fs"; }

  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle&) override {
    // Returning false leaves other commands to other plugins.
    if (command != "write_file") return false;
    auto* body = request.raw_body();
    if (!body) {
      responder.reject_text("invalid args for command `write_file`: the file's bytes must be sent as a raw body");
      return true;
    }
    const auto header = body->headers.find("path");
    if (header == body->headers.end()) {
      responder.reject_text("invalid args for command `write_file`: missing `path` header");
      return true;
    }
    // The header is decoded here exactly once, so the string compared below is spelled the same
    // way as the one the dialog stored.
    auto path = decode_write_path(header->second);
    if (!path) {
      responder.reject_text("invalid args for command `write_file`: " + path.error());
      return true;
    }
    // ChosenPaths matches exact strings, so a different spelling of the same file, such as one
    // with a "..", is refused.
    if (!chosen_->allows(*path)) {
      responder.reject_text("forbidden path: " + *path + " was not chosen in the save dialog");
      return true;
    }
    // The responder is moved into the completion lambda, so invoke returns before the write
    // finishes and the answer comes later.
    framework::Runtime::instance().complete_on_main(
        [path = std::move(path).value(), bytes = body->bytes] { return write_whole_file(path, bytes); },
        [responder = std::move(responder)](Status written) mutable {
          if (!written) return responder.reject_text(written.error());
          responder.resolve_null();
        });
    // True means the command was handled, even though the answer has not been sent yet.
    return true;
  }

 private:
  std::shared_ptr<const ChosenPaths> chosen_;
};

}  // namespace

std::unique_ptr<framework::Plugin> make_fs_plugin(std::shared_ptr<const ChosenPaths> chosen) {
  return std::make_unique<Plugin>(std::move(chosen));
}

}  // namespace tessary
