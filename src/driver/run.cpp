#include "driver/run.h"

#include "assembly.h"
#include "driver/options.h"
#include "library/run.h"
#include "platform/console.h"

namespace tolva {

int run(Assembly& as, const std::vector<std::string>& arguments) {
    return run_assembly(as, [&as, &arguments] { return parse_command_line(arguments, as.platform); });
}

int run(const std::vector<std::string>& arguments, Platform& platform) {
    Assembly as(platform, host_console(platform));
    return run(as, arguments);
}

}  // namespace tolva
