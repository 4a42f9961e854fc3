/*
 * Stores the command line, then runs the program and returns its exit status.
 */
#include "process_arguments.h"
#include "run.h"

int main(int argc, char** argv) {
  tessary::set_process_arguments(argc, argv);
  return tessary::app_main();
}
