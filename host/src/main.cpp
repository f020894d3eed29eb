/*
 * Process entry point: passes the arguments to varnel::run and returns its status.
 */
#include "app.h"

int main(int argc, char** argv) { return varnel::run(argc, argv); }
