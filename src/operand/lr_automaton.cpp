// Builds the LR(0) automaton of a grammar: the canonical collection of LR(0) item sets and the
// transitions between them, with one reduction per state and look-ahead reductions for the one state
// that completes two productions.

#include "operand/lr_automaton.h"

#include <algorithm>
#include <bitset>
#include <compare>
#include <cstddef>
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
                    reject("a right side holds a symbol that is not a token 1 to 114 or a nonterminal");
                }
                if (symbol.is_nonterminal()) {
                    count = std::max(count, static_cast<size_t>(symbol.nonterminal()) + 1);
                }
            }
        }
        if (count > nonterminalCount) {
            reject("a nonterminal above " + std::to_string(nonterminalCount - 1));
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

/// An item of a state advanced over the symbol after its dot, an item of the kernel of the successor by
/// that symbol. The symbol is token t as t and nonterminal n as tokenCount + n, so that sorting the
/// moves groups them by successor, by ascending token and then ascending nonterminal.
struct Move {
    size_t symbol;
    uint16_t item;
    friend auto operator<=>(const Move&, const Move&) = default;
};

/// Builds the states breadth first, the actions and gotos of one state after the other.
class AutomatonBuilder {
public:
    explicit AutomatonBuilder(std::span<const Production> grammar)
        : grammar_(grammar), analysis_(grammar), closedIn_(analysis_.nonterminal_count(), notClosed) {}

    ParseTables build() {
        state_for({analysis_.item(0, 0)});
        for (size_t state = 0; state < kernels_.size(); ++state) {
            add_row(state);
        }
        check_empty_right_sides();
        tables_.actions.resize(actionRows_.size());
        const size_t stateCount = kernels_.size();
        for (size_t state = 0; state < stateCount; ++state) {
            for (size_t column = 0; column < tokenCount; ++column) {
                tables_.actions[column * stateCount + state] = actionRows_[state * tokenCount + column];
            }
        }
        return std::move(tables_);
    }

private:
    /// The state whose kernel (a sorted list of items) is `kernel`, made a new one if there is none.
    uint16_t state_for(std::vector<uint16_t>&& kernel) {
        const auto found = stateOfKernel_.find(kernel);
        if (found != stateOfKernel_.end()) {
            return found->second;
        }
        if (kernels_.size() >= noState) {
            reject("too many states");
        }
        const auto state = static_cast<uint16_t>(kernels_.size());
        stateOfKernel_.emplace(kernel, state);
        kernels_.push_back(std::move(kernel));
        return state;
    }

    /// The kernel of `state` and the initial items of every nonterminal that follows a dot in it.
    void close(size_t state) {
        items_ = kernels_[state];
        for (size_t i = 0; i < items_.size(); ++i) {
            if (analysis_.completed(items_[i])) {
                continue;
            }
            const GrammarSymbol next = analysis_.next_symbol(items_[i]);
            if (!next.is_nonterminal()) {
                continue;
            }
            const auto n = static_cast<size_t>(next.nonterminal());
            if (closedIn_[n] == state) {
                continue;
            }
            closedIn_[n] = state;
            for (uint16_t p : analysis_.productions_of(n)) {
                items_.push_back(analysis_.item(p, 0));
            }
        }
    }

    void add_row(size_t state) {
        close(state);
        std::vector<size_t> completed;
        std::vector<Move> moves;
        TokenSet shifted;
        for (uint16_t item : items_) {
            if (analysis_.completed(item)) {
                completed.push_back(analysis_.production_of(item));
                continue;
            }
            const GrammarSymbol next = analysis_.next_symbol(item);
            if (next.is_terminal()) {
                shifted.set(static_cast<size_t>(next.token()));
            }
            const size_t symbol = next.is_terminal() ? static_cast<size_t>(next.token())
                                                     : tokenCount + static_cast<size_t>(next.nonterminal());
            moves.push_back({symbol, static_cast<uint16_t>(item + 1)});
        }
        std::sort(moves.begin(), moves.end());

        actionRows_.resize((state + 1) * tokenCount);
        tables_.gotos.resize((state + 1) * nonterminalCount, noState);
        const std::span<ParseAction> row(actionRows_.data() + state * tokenCount, tokenCount);
        set_reductions(state, row, completed, shifted);

        for (size_t first = 0; first < moves.size();) {
            const size_t symbol = moves[first].symbol;
            std::vector<uint16_t> kernel;
            for (; first < moves.size() && moves[first].symbol == symbol; ++first) {
                kernel.push_back(moves[first].item);
            }
            const uint16_t target = state_for(std::move(kernel));
            if (symbol < tokenCount) {
                row[symbol] = {ParseAction::Kind::shift, target};
            } else {
                tables_.gotos[state * nonterminalCount + symbol - tokenCount] = target;
            }
        }
    }

    /// A reduction by an empty right side adds a state without a shift. The parser has room for one
    /// such state above those that shifts leave, so the state reached must not reduce in its turn.
    void check_empty_right_sides() const {
        const size_t stateCount = kernels_.size();
        for (size_t p = 0; p < grammar_.size(); ++p) {
            if (grammar_[p].length != 0) continue;
            for (size_t state = 0; state < stateCount; ++state) {
                const uint16_t target = tables_.gotos[state * nonterminalCount + static_cast<size_t>(grammar_[p].lhs)];
                if (target == noState) continue;
                const auto row = actionRows_.begin() + static_cast<std::ptrdiff_t>(target * tokenCount);
                const auto reduces = [](ParseAction action) { return action.kind == ParseAction::Kind::reduce; };
                if (std::any_of(row, row + tokenCount, reduces)) {
                    reject("state " + std::to_string(target) + " reduces after the empty right side of " +
                           describe(p));
                }
            }
        }
    }

    /// Fills `row` with the reductions of the `completed` productions. Shifts are entered afterwards and
    /// take precedence, so a completed production must not be able to see any token the state shifts.
    void set_reductions(size_t state, std::span<ParseAction> row, const std::vector<size_t>& completed,
                        const TokenSet& shifted) {
        const auto reject_state = [state](const std::string& why) {
            reject("state " + std::to_string(state) + why);
        };
        if (completed.size() > 2) {
            reject_state(" completes more than two productions");
        }
        if (completed.size() == 1) {
            const size_t p = completed[0];
            if ((analysis_.follow(grammar_[p].lhs) & shifted).any()) {
                reject_state(": shift/reduce conflict on " + describe(p));
            }
            const ParseAction action = p == 0 ? ParseAction{ParseAction::Kind::accept, 0} : reduce_by(p);
            std::fill(row.begin(), row.end(), action);
        }
        if (completed.size() == 2) {
            const size_t earlier = std::min(completed[0], completed[1]);
            const size_t later = std::max(completed[0], completed[1]);
            if (twoCompletionsSeen_) {
                reject_state(": a second state completes two productions (" + describe(earlier) + ", " +
                             describe(later) + ")");
            }
            twoCompletionsSeen_ = true;
            const TokenSet& earlierFollow = analysis_.follow(grammar_[earlier].lhs);
            if (((earlierFollow | analysis_.follow(grammar_[later].lhs)) & shifted).any()) {
                reject_state(": shift/reduce conflict on " + describe(earlier) + " or " + describe(later));
            }
            if (earlier == 0) {
                reject_state(": the accepting production conflicts");
            }
            for (size_t t = 0; t < tokenCount; ++t) {
                const size_t p = earlierFollow.test(t) ? earlier : later;
                row[t] = reduce_by(p);
            }
        }
    }

    ParseAction reduce_by(size_t p) const {
        return {ParseAction::Kind::reduce, static_cast<uint16_t>(p), Reduction(grammar_[p])};
    }

    std::span<const Production> grammar_;
    GrammarAnalysis analysis_;
    ParseTables tables_;
    /// The actions one state after the other, as the rows are built; the tables hold them by column.
    std::vector<ParseAction> actionRows_;
    std::vector<std::vector<uint16_t>> kernels_;
    std::map<std::vector<uint16_t>, uint16_t> stateOfKernel_;
    static constexpr size_t notClosed = std::numeric_limits<size_t>::max();
    /// The state whose closure last took in the productions of each nonterminal.
    std::vector<size_t> closedIn_;
    /// The closure of the state being built.
    std::vector<uint16_t> items_;
    bool twoCompletionsSeen_ = false;
};

}  // namespace

ParseTables build_parse_tables(std::span<const Production> grammar) {
    return AutomatonBuilder(grammar).build();
}

}  // namespace tolva
