// The value stack: fixed slots, entries moved in and out.

#include "operand/value_stack.h"

#include <cassert>
#include <utility>

namespace tolva {

bool ValueStack::push(ValueEntry entry) {
    if (size_ == capacity) {
        return false;  // `entry` goes out of scope here, releasing a string's text
    }
    if (!entry.text.empty()) holdsText_ = true;
    entries_[size_] = std::move(entry);
    ++size_;
    return true;
}

ValueEntry ValueStack::pop() {
    assert(size_ > 0);
    --size_;
    ValueEntry result = std::move(entries_[size_]);
    // A moved-from string is valid but unspecified; make the free slot hold nothing.
    entries_[size_].text = std::string();
    return result;
}

ValueEntry& ValueStack::top() {
    assert(size_ > 0);
    return entries_[size_ - 1];
}

const ValueEntry& ValueStack::top() const {
    assert(size_ > 0);
    return entries_[size_ - 1];
}

const ValueEntry& ValueStack::at(size_t fromBottom) const {
    assert(fromBottom < size_);
    return entries_[fromBottom];
}

ValueEntry& ValueStack::at(size_t fromBottom) {
    assert(fromBottom < size_);
    return entries_[fromBottom];
}

void ValueStack::release_texts() {
    for (size_t i = 0; i < size_; ++i) {
        if (!entries_[i].text.empty()) entries_[i].text = std::string();
    }
    holdsText_ = false;
}

}  // namespace tolva
