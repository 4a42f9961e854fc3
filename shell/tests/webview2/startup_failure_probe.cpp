// Ends its start as the program does when window "main" cannot be had (run.cpp's fatal): started by the
// start-up failure test, which reads the message box it shows.
#include "framework/startup_failure.h"

int main() {
  tessary::framework::end_start(
      "Tessary Desktop", "com.tessary.desktop",
      tessary::framework::StartFailure{.detail = "failed to run Tessary Desktop: cannot create window \"main\""});
}
