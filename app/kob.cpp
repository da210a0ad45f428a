// The logger's entry point: everything happens in the program frame.
#include "logger/kobmain.h"

int main(int argc, char** argv) { return kob::kobmain(argc, argv); }
