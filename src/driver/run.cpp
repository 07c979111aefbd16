#include "driver/run.h"

#include "driver/options.h"
#include "exit_status.h"
#include "library/run_outputs.h"
#include "platform/console.h"
#include "tolva/assembler.h"

namespace tolva {

int run(const std::vector<std::string>& arguments, Platform& platform) {
    AssemblerOptions options;
    try {
        options = parse_command_line(arguments, platform);
    } catch (const ExitRequest& request) {
        // Help, the version or a bad argument: what was printed must still get out.
        return flushed_console(host_console(platform), request.status);
    }
    options.keepsResult = false;
    return assemble(options, platform).exitStatus;
}

}  // namespace tolva
