// A page message's argument text and byte body, then the HTTP plugin's reading of the arguments.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/args.h"
#include "framework/bridge_message.h"
#include "plugins/http/fetch_request.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto args = framework::parse_arguments(text)) {
    framework::InvokeRequest request{"plugin:http|fetch", std::move(args).value()};
    (void)http::read_fetch_request(request);
    (void)framework::read_rid(request, "rid");
    (void)framework::read_optional_string(request, "url");
    (void)framework::read_object(request, "clientConfig");
  }
  (void)framework::decode_base64_body(text);
  (void)framework::parse_body_headers(text);
  return 0;
}
