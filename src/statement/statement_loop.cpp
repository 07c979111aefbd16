#include "statement/statement_loop.h"

#include "assembly.h"

namespace tolva {

void run_statement_loop(Assembly& as) {
    while (read_line(as)) {
    }
}

}  // namespace tolva
