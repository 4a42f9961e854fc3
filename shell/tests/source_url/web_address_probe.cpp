// Reads a JSON array of texts on standard input; writes a JSON array of the normalised web address
// of each, or null where the shell refuses it.
#include <iostream>
#include <iterator>

#include "base/json.h"
#include "source_url/source_url.h"

int main() {
  const std::string input(std::istreambuf_iterator<char>(std::cin), {});
  const auto texts = tessary::Json::parse(input);
  auto answers = tessary::Json::array();
  for (const auto& text : texts) {
    auto address = tessary::normalize_web_address(text.get<std::string>());
    answers.push_back(address ? tessary::Json(address.value()) : tessary::Json(nullptr));
  }
  std::cout << answers.dump() << '\n';
  return 0;
}
