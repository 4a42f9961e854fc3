#pragma once
// Tokens the page cannot guess: the bridge token and one-shot answer tokens.
#include <string>

namespace tessary::framework {

// 256 random bits from the system's generator, as 64 lowercase hex digits (safe in a URL path).
std::string random_token();

}  // namespace tessary::framework
