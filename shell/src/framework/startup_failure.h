#pragma once
// The program cannot start. The user is told where they can see it (on Windows, which gives a GUI program
// no console: a message box in the program's language with the error code for support, and the reason
// appended to <LocalAppData>\<identifier>\startup.log; on Linux, standard error), and the process ends
// with status 101. Each toolkit's host implements end_start once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::framework {

inline constexpr int kStartupFailureStatus = 101;

struct StartFailure {
  std::string message;                // for the user: what is wrong and what to do; empty for "cannot start"
  std::string detail;                 // for support: the technical reason, in English
  std::optional<std::uint32_t> code;  // the system's error code, shown in hexadecimal
};

[[noreturn]] void end_start(std::string_view product_name, std::string_view identifier, const StartFailure& failure);

}  // namespace tessary::framework
