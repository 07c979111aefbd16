// The dispatch tables: each opcode decoded once through the instruction
// table, its row named by the operation the interpreter runs for it.

#include "sim/dispatch.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "isa/decoder.h"
#include "isa/instruction_rows.h"

namespace tolva::sim {
namespace {

using isa::row_named;
using O = Operation;

struct RowOperation {
    const isa::InstructionRow* row;
    Operation operation;
};

// The array is constexpr, so row_named looks the rows up while compiling and the pointers are
// constants. An operation may serve more than one row: ret has its own, but retr and reti both
// give O::retr. O::unknown and O::untilMark have no entry, because no row stands for them.
constexpr RowOperation rowOperations[] = {
    {row_named("add", "a,r%r"), O::addR},        {row_named("add", "a,@r%i"), O::addInd},
    {row_named("add", "a,#%d"), O::addImm},      {row_named("addc", "a,r%r"), O::addcR},
    {row_named("addc", "a,@r%i"), O::addcInd},   {row_named("addc", "a,#%d"), O::addcImm},
    {row_named("anl", "a,r%r"), O::anlR},        {row_named("anl", "a,@r%i"), O::anlInd},
    {row_named("anl", "a,#%d"), O::anlImm},      {row_named("orl", "a,r%r"), O::orlR},
    {row_named("orl", "a,@r%i"), O::orlInd},     {row_named("orl", "a,#%d"), O::orlImm},
    {row_named("xrl", "a,r%r"), O::xrlR},        {row_named("xrl", "a,@r%i"), O::xrlInd},
    {row_named("xrl", "a,#%d"), O::xrlImm},      {row_named("xch", "a,r%r"), O::xchR},
    {row_named("xch", "a,@r%i"), O::xchInd},     {row_named("xchd", "a,@r%i"), O::xchdInd},
    {row_named("inc", "a"), O::incA},            {row_named("inc", "r%r"), O::incR},
    {row_named("inc", "@r%i"), O::incInd},       {row_named("dec", "a"), O::decA},
    {row_named("dec", "r%r"), O::decR},          {row_named("clr", "a"), O::clrA},
    {row_named("cpl", "a"), O::cplA},            {row_named("da", "a"), O::daA},
    {row_named("swap", "a"), O::swapA},          {row_named("rl", "a"), O::rlA},
    {row_named("rlc", "a"), O::rlcA},            {row_named("rr", "a"), O::rrA},
    {row_named("rrc", "a"), O::rrcA},            {row_named("clr", "c"), O::clrC},
    {row_named("cpl", "c"), O::cplC},            {row_named("clr", "f0"), O::clrF0},
    {row_named("cpl", "f0"), O::cplF0},          {row_named("clr", "f1"), O::clrF1},
    {row_named("cpl", "f1"), O::cplF1},          {row_named("en", "i"), O::enI},
    {row_named("dis", "i"), O::disI},            {row_named("en", "tcnti"), O::enTcnti},
    {row_named("dis", "tcnti"), O::disTcnti},    {row_named("sel", "rb0"), O::selRb0},
    {row_named("sel", "rb1"), O::selRb1},        {row_named("sel", "mb0"), O::selMb0},
    {row_named("sel", "mb1"), O::selMb1},        {row_named("strt", "t"), O::strtT},
    {row_named("strt", "cnt"), O::strtCnt},      {row_named("stop", "tcnt"), O::stopTcnt},
    {row_named("ent0", "clk"), O::ent0Clk},      {row_named("nop", ""), O::nop},
    {row_named("idl", ""), O::idl},              {row_named("mov", "a,#%d"), O::movAImm},
    {row_named("mov", "a,r%r"), O::movAR},       {row_named("mov", "a,@r%i"), O::movAInd},
    {row_named("mov", "r%r,a"), O::movRA},       {row_named("mov", "@r%i,a"), O::movIndA},
    {row_named("mov", "r%r,#%d"), O::movRImm},   {row_named("mov", "@r%i,#%d"), O::movIndImm},
    {row_named("mov", "a,psw"), O::movAPsw},     {row_named("mov", "psw,a"), O::movPswA},
    {row_named("mov", "a,t"), O::movAT},         {row_named("mov", "t,a"), O::movTA},
    {row_named("movp", "a,@a"), O::movpA},       {row_named("movp3", "a,@a"), O::movp3A},
    {row_named("movx", "a,@r%i"), O::movxAInd},  {row_named("movx", "@r%i,a"), O::movxIndA},
    {row_named("in", "a,p0"), O::inP0},          {row_named("in", "a,p1"), O::inP1},
    {row_named("in", "a,p2"), O::inP2},          {row_named("ins", "a,bus"), O::insBus},
    {row_named("outl", "p0,a"), O::outlP0},      {row_named("outl", "p1,a"), O::outlP1},
    {row_named("outl", "p2,a"), O::outlP2},      {row_named("outl", "bus,a"), O::outlBus},
    {row_named("anl", "bus,#%d"), O::anlBus},    {row_named("anl", "p1,#%d"), O::anlP1},
    {row_named("anl", "p2,#%d"), O::anlP2},      {row_named("orl", "bus,#%d"), O::orlBus},
    {row_named("orl", "p1,#%d"), O::orlP1},      {row_named("orl", "p2,#%d"), O::orlP2},
    {row_named("movd", "a,p%p"), O::movdAP},     {row_named("movd", "p%p,a"), O::movdPA},
    {row_named("anld", "p%p,a"), O::anldPA},     {row_named("orld", "p%p,a"), O::orldPA},
    {row_named("in", "a,dbb"), O::inDbb},        {row_named("out", "dbb,a"), O::outDbb},
    {row_named("mov", "sts,a"), O::movStsA},     {row_named("en", "dma"), O::enDma},
    {row_named("en", "flags"), O::enFlags},      {row_named("jobf", "%t"), O::jobf},
    {row_named("jnibf", "%t"), O::jnibf},        {row_named("rad", ""), O::rad},
    {row_named("sel", "an0"), O::selAn0},        {row_named("sel", "an1"), O::selAn1},
    {row_named("jmp", "%t"), O::jmp},            {row_named("call", "%t"), O::call},
    {row_named("jmpp", "@a"), O::jmppA},         {row_named("ret", ""), O::ret},
    {row_named("retr", ""), O::retr},            {row_named("reti", ""), O::retr},
    {row_named("djnz", "r%r,%t"), O::djnz},      {row_named("jz", "%t"), O::jz},
    {row_named("jnz", "%t"), O::jnz},            {row_named("jc", "%t"), O::jc},
    {row_named("jnc", "%t"), O::jnc},            {row_named("jt0", "%t"), O::jt0},
    {row_named("jnt0", "%t"), O::jnt0},          {row_named("jt1", "%t"), O::jt1},
    {row_named("jnt1", "%t"), O::jnt1},          {row_named("jf0", "%t"), O::jf0},
    {row_named("jf1", "%t"), O::jf1},            {row_named("jtf", "%t"), O::jtf},
    {row_named("jni", "%t"), O::jni},            {row_named("jb%b", "%t"), O::jb},
};
// Compares counts: a row added to isa::familyRows stops the build until it gets an entry above.
// List each row once, since a repeated entry would count for a missing one.
static_assert(std::size(rowOperations) == isa::familyRows.size(), "every row of the table has its operation");

// Tries every opcode on the chip's decoder and keeps what the opcode alone settles, so the
// interpreter can index by opcode instead of decoding again.
DispatchTable build_table(const isa::Chip& chip) {
    DispatchTable table{};
    // An unknown opcode counts one cycle for the fast path's test alone, so
    // that the path leaves it to a careful step whenever an event is due.
    for (DispatchEntry& entry : table) entry.cycles = 1;
    // The counter must be wider than a byte: a uint8_t would wrap from 255 to 0 and the loop would
    // not end.
    for (unsigned opcode = 0; opcode < 256; ++opcode) {
        // The second byte lets two-byte instructions decode as well. Its value and the address 0
        // are fillers: the entry keeps no immediate or jump target, so those have to be fetched
        // when the instruction runs.
        const uint8_t bytes[2] = {static_cast<uint8_t>(opcode), 0};
        const auto instruction = isa::decode(chip, 0, bytes);
        // An opcode this chip lacks keeps the defaults: Operation::unknown, one cycle, length 1,
        // number 0. The same opcode may thus be known in one chip's table and unknown in
        // another's.
        if (!instruction) continue;
        DispatchEntry& entry = table[opcode];
        entry.operation = operation_of(*instruction->row);
        entry.cycles = instruction->cycles;
        entry.length = instruction->length;
        entry.number = instruction->operands.number;
    }
    return table;
}

}  // namespace

// Finds the entry by the row's address, not its contents, so row must be the instruction table's
// own object; a copy gives Operation::unknown. The search is linear, and build_table makes it at
// most 256 times per chip.
Operation operation_of(const isa::InstructionRow& row) {
    const auto found = std::ranges::find(rowOperations, &row, &RowOperation::row);
    return found == std::end(rowOperations) ? Operation::unknown : found->operation;
}

const DispatchTable& dispatch_table(const isa::Chip& chip) {
    // Runs once, at the first call, and C++ makes other threads wait until it is finished. The
    // vector does not change afterwards, so references to its elements stay valid. Tables are
    // pushed in the order of isa::chips(), which the index below relies on.
    static const std::vector<DispatchTable> tables = [] {
        std::vector<DispatchTable> built;
        for (const isa::Chip& each : isa::chips()) built.push_back(build_table(each));
        return built;
    }();
    const std::span<const isa::Chip> all = isa::chips();
    for (size_t index = 0; index < all.size(); ++index) {
        // Compares addresses: a Chip copied from the table does not match here, even with equal
        // contents, and goes on to the search by name.
        if (&all[index] == &chip) return tables[index];
    }
    // A chip of its own, not of the table: the first of the table with its name.
    const isa::Chip* named = isa::find_chip(chip.name);
    if (named == nullptr) throw std::invalid_argument("no dispatch table for a chip outside the chips table");
    // Calls itself once more with the table's own chip, whose address the loop then finds. The
    // caller gets the table built for that chip, so features changed in a copy have no effect on
    // it.
    return dispatch_table(*named);
}

}  // namespace tolva::sim
