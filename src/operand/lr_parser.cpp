// The parse loop behind an interface, for hosts chosen at run time; the assembler itself runs the
// loop with its concrete host (operand_parser.cpp).

#include "operand/lr_parser.h"

namespace tolva {

int parse_statement(ParserHost& host) {
    return run_parser(parse_loop_tables(), host);
}

}  // namespace tolva
