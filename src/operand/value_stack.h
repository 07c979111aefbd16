#pragma once
// The stack of typed values on which operands are evaluated while they are parsed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace tolva {

struct Symbol;

/// The kind of value an entry holds.
enum class ValueType : uint8_t {
    number = 1,        ///< a signed 32-bit value
    string = 2,        ///< the raw text between quotes (escapes not yet interpreted), or a struct-body name
    undefined = 3,     ///< a value not known in this pass; its value is 0
    registerCode = 5,  ///< a register, port or operand code pushed by the grammar
};

/// One value on the stack. `text` is used only by string entries.
struct ValueEntry {
    ValueType type = ValueType::undefined;
    int32_t value = 0;
    std::string text;
    /// For an entry that is a name's value and nothing else yet: that name.
    /// Pass 1 checks a forward jump's guess by it; warnings name a target by it.
    const Symbol* name = nullptr;
};

/// A fixed-capacity stack of 100 entries, numbered from 0 at the bottom.
///
/// The storage is part of the object; a push only moves the entry into its slot,
/// so nothing is allocated apart from the texts that string entries already own.
/// Popping, reading the top or reading by index require an entry to be there:
/// the grammar guarantees what each caller finds.
class ValueStack {
public:
    /// Number of entries the stack can hold.
    static constexpr size_t capacity = 100;

    /// Pushes `entry`. When the stack already holds `capacity` entries, returns false
    /// and drops the entry (its text is released); the caller reports the overflow.
    bool push(ValueEntry entry);

    /// Pushes a number entry; false when the stack is full.
    bool push_number(int32_t value) { return push_scalar(ValueType::number, value); }
    /// Pushes an undefined entry (value 0); false when the stack is full.
    bool push_undefined() { return push_scalar(ValueType::undefined, 0); }
    /// Pushes an entry without text (a number, undefined or register code); false when full.
    bool push_scalar(ValueType type, int32_t value) {
        if (size_ == capacity) return false;
        ValueEntry& slot = entries_[size_++];
        slot.type = type;  // a free slot's text is always empty
        slot.value = value;
        slot.name = nullptr;
        return true;
    }
    /// Pushes the value of a name (undefined for one met before its
    /// definition); `name` may be null for a name that has no symbol. False when full.
    bool push_name_value(ValueType type, int32_t value, const Symbol* name) {
        if (!push_scalar(type, value)) return false;
        entries_[size_ - 1].name = name;
        return true;
    }
    /// Pushes a string entry that takes over `text`; false (text released) when full.
    bool push_string(std::string text) { return push(ValueEntry{ValueType::string, 0, std::move(text)}); }
    /// Pushes a register-code entry; false when the stack is full.
    bool push_register(int32_t code) { return push_scalar(ValueType::registerCode, code); }

    /// Removes the top entry and returns it; the caller takes over its text.
    ValueEntry pop();

    /// Removes the top entry, releasing its text.
    void drop_top() {
        ValueEntry& slot = entries_[--size_];
        if (!slot.text.empty()) slot.text = std::string();
    }

    /// Replaces the top entry by one without text: popping it and pushing the new one.
    void replace_top(ValueType type, int32_t value) {
        ValueEntry& slot = entries_[size_ - 1];
        slot.type = type;
        slot.value = value;
        slot.name = nullptr;
        if (!slot.text.empty()) slot.text = std::string();
    }

    /// The top entry.
    ValueEntry& top();
    const ValueEntry& top() const;

    /// The entry `fromBottom` places above the bottom (0 is the bottom entry).
    const ValueEntry& at(size_t fromBottom) const;
    ValueEntry& at(size_t fromBottom);

    /// Number of entries held.
    size_t size() const { return size_; }
    /// True when the stack holds no entry.
    bool empty() const { return size_ == 0; }
    /// True when the stack holds `capacity` entries.
    bool full() const { return size_ == capacity; }

    /// Discards every entry and releases the texts of string entries.
    void clear() {
        if (holdsText_) release_texts();
        size_ = 0;
    }

private:
    std::array<ValueEntry, capacity> entries_{};
    size_t size_ = 0;
    /// A text may have been pushed since the last clear (only `push` brings texts in).
    bool holdsText_ = false;
    void release_texts();
};

}  // namespace tolva
