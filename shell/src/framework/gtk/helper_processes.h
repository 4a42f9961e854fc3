#pragma once
// WebKit's helper processes (the page's and the network's) die with the program: the system kills them as
// soon as it exits. Once the web context is released they end on their own, the network process after
// writing out what the page left it (its storage among it), and the program waits for that.
#include <chrono>

namespace tessary::framework {

// Waits until none of the program's WebKit helper processes runs any more, or `limit` has passed.
void wait_for_helper_processes(std::chrono::milliseconds limit);

}  // namespace tessary::framework
