#pragma once
namespace tessary {
// Start-up: no-proxy list, plugins, command handler, context (built on an 8 MiB-stack thread),
// window "main", then the main loop. Answers the exit status; every start-up failure exits 101.
int run();
int app_main();
}  // namespace tessary
