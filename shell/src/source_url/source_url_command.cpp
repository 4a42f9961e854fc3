#include "source_url_command.h"

#include "framework/args.h"
#include "framework/runtime.h"
#include "platform/url_launcher.h"
#include "source_url.h"

namespace tessary {

Result<void, CommandError> open_source_url(const std::string& text) {
  auto address = normalize_web_address(text);
  if (!address) return fail(CommandError{"invalid_source_url", "来源链接无效，无法打开。"});
  if (!platform::launch_default_for_uri(*address)) {
    return fail(CommandError{"source_browser_open_failed", "无法打开来源，请检查系统默认浏览器设置后重试。"});
  }
  return {};
}

void open_paper_source_url(framework::InvokeRequest& request, framework::Responder responder) {
  auto url = framework::read_string(request, "url");
  if (!url) {
    responder.reject_text(url.error());
    return;
  }
  framework::Runtime::instance().run_blocking(
      [url = std::move(url).value()] { return open_source_url(url); },
      [responder = std::move(responder)](auto outcome) mutable {
        if (!outcome) {
          responder.reject_record(CommandError{"source_browser_open_failed", "无法打开来源，请稍后重试。"}.to_json());
        } else if (!outcome.value()) {
          responder.reject_record(outcome.value().error().to_json());
        } else {
          responder.resolve_null();
        }
      });
}

}  // namespace tessary
