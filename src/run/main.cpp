/*
 * Hands the command line to run_process and returns its exit code.
 */
#include "run/process_start.h"

int main(int argc, char** argv) { return kestrovan::run_process(argc, argv); }
