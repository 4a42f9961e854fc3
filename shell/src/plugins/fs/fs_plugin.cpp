#include "fs_plugin.h"

#include <glib.h>

#include "base/gobject_ptr.h"
#include "framework/args.h"
#include "framework/runtime.h"
#include "write_file_path.h"

namespace tessary {
namespace {

// What the user can do about a failed write comes first; the system's own text follows as detail.
std::string write_failure_text(const GError* error) {
  const std::string detail = error ? error->message : "the file could not be written";
  const char* lead = "文件未能写入，请换一个位置或名称后重试。";
  if (error && error->domain == G_FILE_ERROR) {
    switch (error->code) {
      case G_FILE_ERROR_NAMETOOLONG: lead = "名称太长，请换一个较短的名称。"; break;
      case G_FILE_ERROR_ISDIR: lead = "这个名称已是一个文件夹，请换一个名称。"; break;
      case G_FILE_ERROR_ACCES:
      case G_FILE_ERROR_PERM: lead = "没有写入这个位置的权限，请换一个位置。"; break;
      case G_FILE_ERROR_ROFS: lead = "这个位置是只读的，请换一个位置。"; break;
      case G_FILE_ERROR_NOSPC: lead = "磁盘空间不足，请清理空间或换一个位置。"; break;
      case G_FILE_ERROR_NOENT:
      case G_FILE_ERROR_NOTDIR: lead = "保存位置已不存在，请重新选择位置。"; break;
      default: break;
    }
  }
  return std::string(lead) + "（" + detail + "）";
}

// GLib writes a temporary file beside the target, flushes it and renames it over the target: a failed
// write leaves the old file as it was, and a link at the target is replaced rather than followed.
Status write_whole_file(const std::string& path, const Bytes& bytes) {
  GError* raw_error = nullptr;
  if (!g_file_set_contents_full(
          path.c_str(), reinterpret_cast<const gchar*>(bytes.data()), static_cast<gssize>(bytes.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0666,
          &raw_error)) {
    GErrorPtr error(raw_error);
    return fail(write_failure_text(error.get()));
  }
  return {};
}

class Plugin final : public framework::Plugin {
 public:
  explicit Plugin(std::shared_ptr<const ChosenPaths> chosen) : chosen_(std::move(chosen)) {}

  std::string_view name() const override { return "fs"; }

  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle&) override {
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
    auto path = decode_write_path(header->second);
    if (!path) {
      responder.reject_text("invalid args for command `write_file`: " + path.error());
      return true;
    }
    if (!chosen_->allows(*path)) {
      responder.reject_text("forbidden path: " + *path + " was not chosen in the save dialog");
      return true;
    }
    framework::Runtime::instance().complete_on_main(
        [path = std::move(path).value(), bytes = body->bytes] { return write_whole_file(path, bytes); },
        [responder = std::move(responder)](Status written) mutable {
          if (!written) return responder.reject_text(written.error());
          responder.resolve_null();
        });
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
