#pragma once
#include <memory>
#include <string>

#include "framework/plugin.h"

namespace tessary {
struct HttpOptions {
  // PEM certificates that alone vouch for servers (a test's own authority); empty: the system's store.
  std::string trusted_certificates_pem;
};

std::unique_ptr<framework::Plugin> make_http_plugin(HttpOptions options = {});
}  // namespace tessary
