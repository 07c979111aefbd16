// Builds the LR(0) automaton of a grammar: the canonical collection of LR(0) item sets, the
// transitions between them, and one default reduction per state with look-ahead reductions for the
// one state that completes two productions.

#include "operand/lr_automaton.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace tolva {

namespace {

using TokenSet = std::bitset<tokenCount>;

/// Rejects a grammar the tables cannot represent.
[[noreturn]] void reject(const std::string& why) {
    throw std::logic_error("operand grammar: " + why);
}

/// The grammar in the shape the construction needs: items numbered densely, productions grouped by left
/// side, and the FOLLOW set of every nonterminal.
class GrammarAnalysis {
public:
    explicit GrammarAnalysis(std::span<const Production> grammar) : grammar_(grammar) {
        if (grammar.empty()) {
            reject("no productions");
        }
        size_t count = 1;
        for (const Production& production : grammar) {
            count = std::max(count, static_cast<size_t>(production.lhs) + 1);
            for (GrammarSymbol symbol : production) {
                if (symbol.code() == 0 || symbol.code() >= static_cast<int16_t>(tokenCount)) {
                    reject("a right side holds a symbol that is not a token 1 to 105 or a nonterminal");
                }
                if (symbol.is_nonterminal()) {
                    count = std::max(count, static_cast<size_t>(symbol.nonterminal()) + 1);
                }
            }
        }
        nonterminalCount_ = count;
        byLhs_.resize(count);
        itemBase_.reserve(grammar.size());
        size_t item = 0;
        for (size_t p = 0; p < grammar.size(); ++p) {
            byLhs_[static_cast<size_t>(grammar[p].lhs)].push_back(static_cast<uint16_t>(p));
            itemBase_.push_back(item);
            item += grammar[p].length + 1u;
        }
        if (item > std::numeric_limits<uint16_t>::max()) {
            reject("too many items");
        }
        itemProduction_.resize(item);
        for (size_t p = 0; p < grammar.size(); ++p) {
            for (size_t dot = 0; dot <= grammar[p].length; ++dot) {
                itemProduction_[itemBase_[p] + dot] = static_cast<uint16_t>(p);
            }
        }
        compute_follow_sets();
    }

    size_t nonterminal_count() const { return nonterminalCount_; }
    size_t item_count() const { return itemProduction_.size(); }

    /// The item of production `p` with the dot before its symbol `dot`.
    uint16_t item(size_t p, size_t dot) const { return static_cast<uint16_t>(itemBase_[p] + dot); }
    size_t production_of(uint16_t item) const { return itemProduction_[item]; }
    size_t dot_of(uint16_t item) const { return item - itemBase_[itemProduction_[item]]; }
    bool completed(uint16_t item) const { return dot_of(item) == grammar_[production_of(item)].length; }
    /// The symbol after the dot; only for an item that is not completed.
    GrammarSymbol next_symbol(uint16_t item) const { return grammar_[production_of(item)].rhs[dot_of(item)]; }

    const std::vector<uint16_t>& productions_of(size_t nonterminal) const { return byLhs_[nonterminal]; }
    const TokenSet& follow(Nonterminal nonterminal) const { return follow_[static_cast<size_t>(nonterminal)]; }

private:
    void compute_follow_sets() {
        std::vector<bool> nullable(nonterminalCount_, false);
        std::vector<TokenSet> first(nonterminalCount_);
        follow_.assign(nonterminalCount_, TokenSet{});

        // FIRST of a right side from position `from`; true when that suffix can derive nothing.
        auto first_of_suffix = [&](const Production& production, size_t from, TokenSet& out) {
            for (size_t i = from; i < production.length; ++i) {
                const GrammarSymbol symbol = production.rhs[i];
                if (symbol.is_terminal()) {
                    out.set(static_cast<size_t>(symbol.token()));
                    return false;
                }
                const auto n = static_cast<size_t>(symbol.nonterminal());
                out |= first[n];
                if (!nullable[n]) {
                    return false;
                }
            }
            return true;
        };

        for (bool changed = true; changed;) {
            changed = false;
            for (const Production& production : grammar_) {
                const auto lhs = static_cast<size_t>(production.lhs);
                TokenSet set = first[lhs];
                const bool empty = first_of_suffix(production, 0, set);
                if (set != first[lhs] || (empty && !nullable[lhs])) {
                    first[lhs] = set;
                    nullable[lhs] = nullable[lhs] || empty;
                    changed = true;
                }
            }
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (const Production& production : grammar_) {
                for (size_t i = 0; i < production.length; ++i) {
                    if (!production.rhs[i].is_nonterminal()) {
                        continue;
                    }
                    const auto n = static_cast<size_t>(production.rhs[i].nonterminal());
                    TokenSet set = follow_[n];
                    if (first_of_suffix(production, i + 1, set)) {
                        set |= follow_[static_cast<size_t>(production.lhs)];
                    }
                    if (set != follow_[n]) {
                        follow_[n] = set;
                        changed = true;
                    }
                }
            }
        }
    }

    std::span<const Production> grammar_;
    size_t nonterminalCount_ = 0;
    std::vector<std::vector<uint16_t>> byLhs_;
    std::vector<size_t> itemBase_;
    std::vector<uint16_t> itemProduction_;
    std::vector<TokenSet> follow_;
};

/// Text naming a production for a rejection message.
std::string describe(size_t production) {
    return "production " + std::to_string(production);
}

/// The unit production without an action that `state` reduces by on every look-ahead, or -1: the
/// state shifts nothing and completes that production alone.
int16_t only_unit_reduction(const ParseTables& tables, size_t state) {
    const int16_t production = tables.defaultReduction[state];
    if (production <= acceptReduction || !tables.shifts(state).empty() || !tables.lookaheads(state).empty()) {
        return -1;
    }
    const ProductionData& data = tables.productionData[static_cast<size_t>(production)];
    return data.length == 1 && data.action == RuleAction::none ? production : int16_t{-1};
}

/// True when `state` shifts nothing and accepts on every look-ahead.
bool only_accepts(const ParseTables& tables, size_t state) {
    return tables.defaultReduction[state] == acceptReduction && tables.shifts(state).empty() &&
           tables.lookaheads(state).empty();
}

/// Marks the shifts whose target decides nothing. A shift into a state that only reduces by a unit
/// production without an action becomes the shifting state's transition by the production's left
/// side: the loop reads the look-ahead and takes that transition's chained goto, as the reduction
/// would. A shift into a state that only accepts becomes `shiftAndAcceptAction`.
void fuse_shifts(ParseTables& tables) {
    const size_t states = tables.state_count();
    if (states + tables.gotoTarget.size() >= static_cast<size_t>(shiftAndAcceptAction)) {
        reject("too many states and transitions for the action table");
    }
    for (size_t origin = 0; origin < states; ++origin) {
        for (uint16_t target : tables.shifts(origin)) {
            const size_t column = ParseTables::lookahead_column(tables.accessingSymbol[target]);
            if (only_accepts(tables, target)) {
                tables.actionOn[origin * tokenCount + column] = shiftAndAcceptAction;
                continue;
            }
            const int16_t production = only_unit_reduction(tables, target);
            if (production < 0) continue;
            const auto lhs = static_cast<size_t>(tables.productionData[static_cast<size_t>(production)].lhs);
            const uint16_t transition = tables.gotoIndex[origin * nonterminalCount + lhs];
            if (transition == noTransition) {
                reject("state " + std::to_string(origin) + " has no transition by the left side of " +
                       describe(static_cast<size_t>(production)));
            }
            tables.actionOn[origin * tokenCount + column] = static_cast<int16_t>(states + transition);
        }
    }
}

/// Fills the tables of the parse loop from the successor lists and the reductions.
void derive_parse_loop_tables(ParseTables& tables) {
    const size_t states = tables.state_count();
    if (states > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        reject("too many states for the action table");
    }

    tables.actionOn.assign(states * tokenCount, errorAction);
    for (size_t state = 0; state < states; ++state) {
        int16_t* const row = tables.actionOn.data() + state * tokenCount;
        // Lowest priority first, so that look-ahead reductions and shifts overwrite it.
        const int16_t fallback = tables.defaultReduction[state];
        if (fallback != errorReduction) {
            std::fill(row, row + tokenCount, reduce_action(fallback));
        }
        for (const LookaheadReduction& pair : tables.lookaheads(state)) {
            row[ParseTables::lookahead_column(pair.token)] = reduce_action(pair.production);
        }
        for (uint16_t successor : tables.shifts(state)) {
            row[ParseTables::lookahead_column(tables.accessingSymbol[successor])] = static_cast<int16_t>(successor);
        }
    }

    tables.gotoIndex.assign(states * nonterminalCount, noTransition);
    for (size_t state = 0; state < states; ++state) {
        for (size_t i = tables.gotoStart[state]; i < tables.gotoStart[state + 1]; ++i) {
            const auto nonterminal = static_cast<size_t>(-tables.accessingSymbol[tables.gotoTarget[i]]);
            if (nonterminal >= nonterminalCount) {
                reject("a nonterminal above " + std::to_string(nonterminalCount - 1));
            }
            tables.gotoIndex[state * nonterminalCount + nonterminal] = static_cast<uint16_t>(i);
        }
    }

    // A unit reduction in the target pops the target and pushes it back, so the origin stays on top
    // and the next transition is the origin's by the production's left side.
    tables.chainedGoto.assign(tables.gotoTarget.size() * tokenCount, 0);
    for (size_t origin = 0; origin < states; ++origin) {
        for (size_t i = tables.gotoStart[origin]; i < tables.gotoStart[origin + 1]; ++i) {
            for (size_t column = 0; column < tokenCount; ++column) {
                size_t state = tables.gotoTarget[i];
                for (size_t steps = 0;; ++steps) {
                    const int16_t entry = tables.actionOn[state * tokenCount + column];
                    if (entry >= acceptAction) {
                        break;  // a shift, an error or the acceptance
                    }
                    const ProductionData& data = tables.productionData[static_cast<size_t>(reduced_production(entry))];
                    if (data.length != 1 || data.action != RuleAction::none) {
                        break;
                    }
                    if (steps == states) {
                        reject("a cycle of productions of length 1 without an action");
                    }
                    const uint16_t next = tables.gotoIndex[origin * nonterminalCount + static_cast<size_t>(data.lhs)];
                    if (next == noTransition) {
                        reject("state " + std::to_string(origin) + " has no transition by the left side of " +
                               describe(static_cast<size_t>(reduced_production(entry))));
                    }
                    state = tables.gotoTarget[next];
                }
                tables.chainedGoto[i * tokenCount + column] = static_cast<uint16_t>(state);
            }
        }
    }

    fuse_shifts(tables);
}

}  // namespace

ParseTables build_parse_tables(std::span<const Production> grammar) {
    const GrammarAnalysis analysis(grammar);
    ParseTables tables;

    tables.productionData.reserve(grammar.size());
    for (const Production& production : grammar) {
        tables.productionData.push_back(ProductionData{production.length, static_cast<int16_t>(production.lhs),
                                                       production.action, production.argument});
    }

    // Kernels of the states found so far, and the state of each kernel (a kernel is the sorted list of
    // its items).
    std::vector<std::vector<uint16_t>> kernels;
    std::map<std::vector<uint16_t>, uint16_t> stateOfKernel;
    auto state_for = [&](std::vector<uint16_t>&& kernel, GrammarSymbol accessing) -> uint16_t {
        const auto found = stateOfKernel.find(kernel);
        if (found != stateOfKernel.end()) {
            return found->second;
        }
        if (kernels.size() > std::numeric_limits<uint16_t>::max()) {
            reject("too many states");
        }
        const auto state = static_cast<uint16_t>(kernels.size());
        stateOfKernel.emplace(kernel, state);
        kernels.push_back(std::move(kernel));
        tables.accessingSymbol.push_back(accessing.code());
        return state;
    };
    state_for({analysis.item(0, 0)}, GrammarSymbol{});

    // One bucket per grammar symbol collects the advanced items of a transition: terminals at their token
    // number, nonterminal n at tokenCount + n. Walking the buckets in index order generates the
    // successors by ascending token, then ascending nonterminal.
    std::vector<std::vector<uint16_t>> buckets(tokenCount + analysis.nonterminal_count());
    std::vector<size_t> closedIn(analysis.nonterminal_count(), std::numeric_limits<size_t>::max());
    std::vector<uint16_t> items;
    std::vector<size_t> completedProductions;
    bool twoCompletionsSeen = false;

    tables.shiftStart.push_back(0);
    tables.gotoStart.push_back(0);
    tables.lookaheadStart.push_back(0);

    for (size_t state = 0; state < kernels.size(); ++state) {
        // Closure: the kernel, then the initial items of every nonterminal that follows a dot.
        items = kernels[state];
        for (size_t i = 0; i < items.size(); ++i) {
            if (analysis.completed(items[i])) {
                continue;
            }
            const GrammarSymbol next = analysis.next_symbol(items[i]);
            if (!next.is_nonterminal()) {
                continue;
            }
            const auto n = static_cast<size_t>(next.nonterminal());
            if (closedIn[n] == state) {
                continue;
            }
            closedIn[n] = state;
            for (uint16_t p : analysis.productions_of(n)) {
                items.push_back(analysis.item(p, 0));
            }
        }

        completedProductions.clear();
        for (uint16_t item : items) {
            if (analysis.completed(item)) {
                completedProductions.push_back(analysis.production_of(item));
                continue;
            }
            const GrammarSymbol next = analysis.next_symbol(item);
            const size_t bucket = next.is_terminal() ? static_cast<size_t>(next.token())
                                                     : tokenCount + static_cast<size_t>(next.nonterminal());
            buckets[bucket].push_back(static_cast<uint16_t>(item + 1));
        }

        TokenSet shifted;
        for (size_t bucket = 0; bucket < buckets.size(); ++bucket) {
            if (buckets[bucket].empty()) {
                continue;
            }
            std::vector<uint16_t> kernel = std::move(buckets[bucket]);
            buckets[bucket].clear();
            std::sort(kernel.begin(), kernel.end());
            if (bucket < tokenCount) {
                shifted.set(bucket);
                const uint16_t target = state_for(std::move(kernel), GrammarSymbol{static_cast<Token>(bucket)});
                tables.shiftTarget.push_back(target);
            } else {
                const auto nonterminal = static_cast<Nonterminal>(bucket - tokenCount);
                tables.gotoTarget.push_back(state_for(std::move(kernel), GrammarSymbol{nonterminal}));
            }
        }

        // Reductions. Shifts are tried first, so a completed production must not be able to see any token
        // the state shifts.
        int16_t reduction = errorReduction;
        if (completedProductions.size() == 1) {
            const size_t p = completedProductions[0];
            if ((analysis.follow(grammar[p].lhs) & shifted).any()) {
                reject("state " + std::to_string(state) + ": shift/reduce conflict on " + describe(p));
            }
            reduction = static_cast<int16_t>(p);
        } else if (completedProductions.size() == 2) {
            const size_t earlier = std::min(completedProductions[0], completedProductions[1]);
            const size_t later = std::max(completedProductions[0], completedProductions[1]);
            if (twoCompletionsSeen) {
                reject("state " + std::to_string(state) + ": a second state completes two productions (" +
                       describe(earlier) + ", " + describe(later) + ")");
            }
            twoCompletionsSeen = true;
            const TokenSet& earlierFollow = analysis.follow(grammar[earlier].lhs);
            if (((earlierFollow | analysis.follow(grammar[later].lhs)) & shifted).any()) {
                reject("state " + std::to_string(state) + ": shift/reduce conflict on " + describe(earlier) +
                       " or " + describe(later));
            }
            if (earlier == 0) {
                reject("state " + std::to_string(state) + ": the accepting production conflicts");
            }
            for (size_t t = 0; t < tokenCount; ++t) {
                if (earlierFollow.test(t)) {
                    tables.lookaheadReductions.push_back(
                        LookaheadReduction{static_cast<Token>(t), static_cast<int16_t>(earlier)});
                }
            }
            reduction = static_cast<int16_t>(later);
        } else if (completedProductions.size() > 2) {
            reject("state " + std::to_string(state) + " completes more than two productions");
        }
        tables.defaultReduction.push_back(reduction);

        tables.shiftStart.push_back(static_cast<uint16_t>(tables.shiftTarget.size()));
        tables.gotoStart.push_back(static_cast<uint16_t>(tables.gotoTarget.size()));
        tables.lookaheadStart.push_back(static_cast<uint16_t>(tables.lookaheadReductions.size()));
    }
    derive_parse_loop_tables(tables);
    return tables;
}

}  // namespace tolva
