/*
 * Hands the command line to pelorin::run and returns its result as the exit status.
 */
#include "app/startup.hpp"

int main(int argc, char** argv) { return pelorin::run(argc, argv); }
