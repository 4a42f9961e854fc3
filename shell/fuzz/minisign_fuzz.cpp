// Minisign signatures and public keys as a manifest or the configuration carries them (base64).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "plugins/updater/minisign.h"

using namespace tessary::updater;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)parse_minisign_public_key(text);
  if (auto signature = parse_minisign_signature(text)) {
    MinisignPublicKey key;
    key.key_id = signature->key_id;
    (void)key_id_text(signature->key_id);
    (void)verify_minisign(key, *signature, std::span<const std::uint8_t>(data, size));
  }
  return 0;
}
