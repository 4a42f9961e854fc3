#pragma once
#include <string>

namespace tessary::http {
// The standard reason phrase of a status code (HTTP/2 answers carry none of their own); empty if unknown.
std::string canonical_status_text(long status);
}  // namespace tessary::http
