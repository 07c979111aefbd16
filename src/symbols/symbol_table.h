#pragma once
// The symbol table: every label, constant, variable, macro and used-but-not-
// yet-defined name of a run, in the order they were entered, found through a
// hash index on the name as the collation sees it. The symbols are never
// moved, so a `Symbol&` stays valid for the whole run.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/macro_body.h"
#include "symbols/name_index.h"
#include "tolva/error_code.h"
#include "tolva/symbol_type.h"

namespace tolva {

/// One entry of the table.
struct Symbol {
    /// A symbol as it is entered: with no macro body.
    Symbol(std::string_view name, SymbolType type, uint8_t flags, int32_t value)
        : name(name), type(type), flags(flags), value(value) {}

    std::string name;                              ///< as first entered, never changed
    std::shared_ptr<const MacroBody> macroBody;  ///< a macro's body, null when none
    SymbolType type;
    uint8_t flags;                                 ///< the definer's attribute code, stored as passed
    /// The pass that defined the symbol last: 0 for pass 1 and 1 for pass 2;
    /// `definedBeforePass1` for the "-D" names and the processor's.
    int8_t lastDefinitionPass = 0;
    int32_t value;                                 ///< for `undefined`: the main-file line of first use
};

inline constexpr int8_t definedBeforePass1 = -1;

/// The name as the collation sees it: the weight of each byte up to the first
/// zero byte. Control characters all weigh 1; upper-case letters sort just
/// before their lower-case forms, letters before digits, digits before the
/// other punctuation; space to "/" and the bytes 128 to 255 weigh their own
/// value. Names that collate equal have equal keys, and names sort as their
/// keys do byte by byte, a prefix first.
std::string collation_key(std::string_view name);

/// Whether a search found the name.
enum class FindOutcome : uint8_t { absent, found };

/// `node` is the symbol found; null when the name is absent.
struct FindResult {
    FindOutcome outcome;
    Symbol* node;
};

/// Told of every definition that the table takes.
class DefinitionListener {
  public:
    virtual void defined(const Symbol& symbol) = 0;

  protected:
    ~DefinitionListener() = default;
};

class SymbolTable {
  public:
    /// From now on `define_symbol` tells `newListener` (none when null) of each definition it takes.
    void listen(DefinitionListener* newListener) { listener = newListener; }

    /// Looks `name` up: names that collate equal are the same name. Enters nothing.
    FindResult find_symbol(std::string_view name);

    /// Enters or updates a symbol. A symbol that exists and is not a constant
    /// takes the new value, type and flags (its name and macro body stay) and
    /// ok is returned. An existing constant is left unchanged: pass 1
    /// (`passIndex` 0) returns redefinition, pass 2 returns ok when `value`
    /// equals the stored value and phaseError otherwise. A new name is entered
    /// with no macro body. Allocation failure throws std::bad_alloc and leaves
    /// the table unchanged.
    /// Every definition records `passIndex` as the symbol's last definition pass.
    ErrorCode define_symbol(std::string_view name, int32_t value, SymbolType type, uint8_t flags,
                            int passIndex);

    struct Lookup {
        SymbolType type;
        int32_t value;
        const Symbol* symbol;  ///< null when the name was neither found nor entered
    };

    /// The lexer's lookup of a name in an operand. A known name gives its type
    /// and value. An unknown name in a conditional directive gives
    /// {constant, 0} and enters nothing. Any other unknown name is entered as
    /// `undefined` with `mainFileLine` as its value, and {undefined, that
    /// value} is returned.
    Lookup lookup_symbol_value(std::string_view name, bool conditionalStatement, uint32_t mainFileLine);
    /// Whether a conditional directive has looked up a name that was not defined yet.
    bool condition_met_undefined_name() const { return conditionMetUndefinedName; }

    /// Calls `visit(Symbol&)` for every symbol in collation order. The visitor
    /// may change a symbol's fields but must not enter new names. The symbols
    /// are sorted again only when names were entered since the last walk.
    template <class Visit>
    void walk_in_order(Visit&& visit) {
        // Names are never removed: the same count means the same names.
        if (collationOrder.size() != symbols.size()) collationOrder = numbers_in_order();
        for (size_t number : collationOrder) visit(symbols[number]);
    }

    /// Calls `visit(const Symbol&)` for every symbol in the order they were
    /// entered: a scan that needs no sorting.
    template <class Visit>
    void for_each_symbol(Visit&& visit) const {
        for (const Symbol& symbol : symbols) visit(symbol);
    }

    /// The number of symbols entered.
    size_t size() const { return symbols.size(); }

    /// What a definition left in a symbol.
    struct Definition {
        SymbolType type;
        uint8_t flags;
        int32_t value;
        bool operator==(const Definition&) const = default;
    };
    /// The definitions of all symbols, in the order they were entered.
    std::vector<Definition> definitions() const;
    /// Puts back what `definitions()` returned, taken after pass 1; names
    /// entered since keep theirs. A symbol that a silent run of pass 2 defined
    /// again counts as defined by pass 1 once more.
    void restore(const std::vector<Definition>& saved);
    /// Before pass 1 runs again: every constant and variable from symbol number
    /// `first` on becomes `carried`, to be defined anew.
    void carry_over(size_t first);
    /// Marks every symbol entered so far as defined before pass 1.
    void mark_predefined();

  private:
    /// The symbol of the name with that hash, or null.
    Symbol* find(std::string_view name, uint32_t hash);
    /// Enters a name that is not in the table.
    Symbol& enter(std::string_view name, uint32_t hash, int32_t value, SymbolType type, uint8_t flags);
    /// The numbers of the symbols, in entry order from 0, sorted in collation order.
    std::vector<size_t> numbers_in_order() const;

    std::deque<Symbol> symbols;
    NameIndex index;
    DefinitionListener* listener = nullptr;
    bool conditionMetUndefinedName = false;
    /// The result of numbers_in_order at the last walk.
    std::vector<size_t> collationOrder;
};

}  // namespace tolva
