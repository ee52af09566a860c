// TAVO, the school editor for C and C++ sources.
#include "app/Startup.h"

int main(int argc, char **argv) { return Startup::run(argc, argv); }
