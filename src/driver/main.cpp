// The tolva command: the real platform and one run.

#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
    tolva::PosixPlatform platform;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tolva::run(arguments, platform);
}
