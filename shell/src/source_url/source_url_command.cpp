/*
 * Implements open_paper_source_url. The url argument is read on the main thread; normalising and
 * launching run in the worker, and failures reach the page as coded CommandError records.
 */
#include "source_url_command.h"

#include "framework/args.h"
#include "framework/runtime.h"
#include "platform/url_launcher.h"
#include "source_url.h"

namespace tessary {

Result<void, CommandError> open_source_url(const std::string& text) {
  auto address = normalize_web_address(text);
  // The normaliser's reason is not passed on; the page gets only a fixed code and message.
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
  framework::Runtime::instance().complete_on_main(
      [url = std::move(url).value()] { return open_source_url(url); },
      [responder = std::move(responder)](auto opened) mutable {
        // Rejects with the error's JSON record, so the page sees its code and message.
        if (!opened) return responder.reject_record(opened.error().to_json());
        responder.resolve_null();
      },
      [](const std::string&) {
        return CommandError{"source_browser_open_failed", "无法打开来源，请稍后重试。"};
      });
}

}  // namespace tessary
