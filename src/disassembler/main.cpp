// The tolva-dis command: one run on the real console.

#include <iostream>
#include <string>
#include <vector>

#include "disassembler/run_disassembler.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tolva::run_disassembler(arguments, std::cout, std::cerr);
}
