// A bridge message as JSON text: its fields, then the command or upload step they carry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/bridge_request.h"
#include "framework/main_thread.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto fields = framework::parse_bridge_fields(text);
  if (!fields) return 0;
  (void)framework::read_request(*fields, {"open_paper_word_document"});
  if (fields->has_step) {
    framework::ResourceTable resources;
    const auto take = [](std::string_view token) -> std::optional<Bytes> {
      if (token.empty()) return std::nullopt;
      return Bytes(token.begin(), token.end());
    };
    // An upload opened first, so that "put" and "fail" reach a stream.
    auto opening = *fields;
    opening.step = "open";
    opening.length = 64;
    framework::answer_upload_step(
        opening, resources, framework::Responder(std::make_shared<framework::FunctionSink>([](framework::Reply) {})),
        take);
    framework::answer_upload_step(
        *fields, resources, framework::Responder(std::make_shared<framework::FunctionSink>([](framework::Reply) {})),
        take);
    while (framework::run_pending_main_thread_tasks()) {
    }
    resources.close_all();
    while (framework::run_pending_main_thread_tasks()) {
    }
  }
  return 0;
}
