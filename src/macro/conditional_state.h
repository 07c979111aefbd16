#pragma once
// The nesting of `if` blocks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/source_position.h"
#include "line_place.h"

namespace tolva {

struct ConditionalState {
    static constexpr int16_t maxDepth = 9;

    /// Entry k: statements at conditional level k are assembled. Entry 0 is always set.
    std::array<bool, 10> condActive{true};
    /// Entry k: a branch of the condition of level k has been taken, so its `elseif`s are not.
    std::array<bool, 10> branchTaken{};
    /// Entry k: the condition of level k has had its `else`; an `elseif` may not follow.
    std::array<bool, 10> elseSeen{};
    /// Open conditions that have an entry in `condActive`.
    int16_t condDepth = 0;
    /// `if` directives met inside a skipped block and still open.
    int16_t condSkipNesting = 0;
    /// Entry k: where the `if` of level k stands, kept only for the GNU form of "If without endif".
    std::array<SourcePosition, 10> openedAt{};

    /// Whether each `ifdef` and `ifndef` of the run found its name defined, in
    /// the order pass 1 met them: pass 2 knows every name, so it takes pass 1's answers.
    std::vector<bool> definedAnswers;
    /// The next of `definedAnswers` that pass 2 takes.
    size_t nextDefinedAnswer = 0;

    /// A name that a condition of pass 1 read before anything defined it, counting it as 0.
    struct EarlyRead {
        std::string name;
        LinePlace place;  ///< of the condition
    };
    /// The early reads of the current run of pass 1: should pass 1 end with
    /// errors, no pass 2 warns about the names that were defined after all.
    std::vector<EarlyRead> earlyReads;

    bool active() const { return condActive[static_cast<size_t>(condDepth)]; }

    /// Pass 1 (`pass` 0) starts the answers anew; pass 2 reads them from the first.
    void begin_pass(int16_t pass) {
        condDepth = 0;
        condSkipNesting = 0;
        if (pass == 0) {
            definedAnswers.clear();
            earlyReads.clear();
        }
        nextDefinedAnswer = 0;
    }
};

}  // namespace tolva
