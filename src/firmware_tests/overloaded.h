#pragma once
// A visitor of a variant made of one lambda per alternative.

namespace tolva::firmware_tests {

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// Spelt out for the compilers that do not yet deduce an aggregate's arguments (clang 14).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace tolva::firmware_tests
