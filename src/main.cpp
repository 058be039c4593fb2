/*
 * Passes the arguments to main_program and returns its result as exit status.
 */
#include "app/program.h"

int main(int argc, char** argv) { return quillmar::main_program(argc, argv); }
