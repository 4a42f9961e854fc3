#include "framework/random_token.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tessary::framework {

std::string random_token() {
  // libsodium's generator cannot fail once initialised; without it there is no safe token at all.
  if (sodium_init() < 0) std::abort();
  std::array<std::uint8_t, 32> bits{};
  randombytes_buf(bits.data(), bits.size());
  std::array<char, 2 * 32 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bits.data(), bits.size());
  return std::string(hex.data(), 2 * bits.size());
}

}  // namespace tessary::framework
