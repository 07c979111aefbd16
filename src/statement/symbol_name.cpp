// The names kept apart: longer than fit in place.

#include "statement/symbol_name.h"

namespace tolva {

void SymbolName::copy_apart(std::string_view text) {
    longText = std::make_unique_for_overwrite<char[]>(length + 1);
    std::memcpy(longText.get(), text.data(), length);
    longText[length] = '\0';
}

SymbolName& SymbolName::operator=(const SymbolName& other) {
    if (this != &other) {
        SymbolName copy(other);
        shortText = copy.shortText;
        length = copy.length;
        longText = std::move(copy.longText);
    }
    return *this;
}

}  // namespace tolva
