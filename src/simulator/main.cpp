// The tolva-sim command: one run on the real console.

#include <iostream>
#include <string>
#include <vector>

#include "simulator/run_simulator.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tolva::run_simulator(arguments, std::cout, std::cerr);
}
