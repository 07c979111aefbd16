// Tests of the value stack: order, indexing, capacity and release of entries.

#include "operand/value_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva {
namespace {

TEST(ValueStack, PushesAndPopsInLastInFirstOutOrderWithTypes) {
    ValueStack stack;
    EXPECT_TRUE(stack.empty());
    EXPECT_TRUE(stack.push_number(-7));
    EXPECT_TRUE(stack.push_string("it's"));
    EXPECT_TRUE(stack.push_undefined());
    EXPECT_TRUE(stack.push_register(-1));
    EXPECT_TRUE(stack.push(ValueEntry{ValueType::number, 42, {}}));
    ASSERT_EQ(stack.size(), 5u);

    // Read by index from the bottom.
    EXPECT_EQ(stack.at(0).type, ValueType::number);
    EXPECT_EQ(stack.at(0).value, -7);
    EXPECT_EQ(stack.at(1).type, ValueType::string);
    EXPECT_EQ(stack.at(1).text, "it's");
    EXPECT_EQ(stack.at(2).type, ValueType::undefined);
    EXPECT_EQ(stack.at(2).value, 0);
    EXPECT_EQ(stack.at(3).type, ValueType::registerCode);
    EXPECT_EQ(stack.at(3).value, -1);
    EXPECT_EQ(stack.top().value, 42);

    EXPECT_EQ(stack.pop().value, 42);
    EXPECT_EQ(stack.pop().type, ValueType::registerCode);
    EXPECT_EQ(stack.pop().type, ValueType::undefined);
    const ValueEntry s = stack.pop();
    EXPECT_EQ(s.type, ValueType::string);
    EXPECT_EQ(s.text, "it's");
    EXPECT_EQ(stack.top().value, -7);
    stack.top().value = 9;  // the top may be rewritten in place
    EXPECT_EQ(stack.pop().value, 9);
    EXPECT_TRUE(stack.empty());
}

TEST(ValueStack, HoldsExactlyOneHundredEntries) {
    ValueStack stack;
    for (int32_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(stack.push_number(i)) << "push " << i;
    }
    EXPECT_TRUE(stack.full());

    // The 101st value of any type is dropped and the stack keeps its 100 entries.
    EXPECT_FALSE(stack.push_number(100));
    EXPECT_FALSE(stack.push_string("dropped"));
    EXPECT_FALSE(stack.push_undefined());
    EXPECT_FALSE(stack.push_register(3));
    EXPECT_EQ(stack.size(), 100u);
    EXPECT_EQ(stack.top().type, ValueType::number);
    EXPECT_EQ(stack.top().value, 99);
    EXPECT_EQ(stack.at(0).value, 0);
    EXPECT_EQ(stack.at(50).value, 50);

    // Room made by a pop can be used again.
    EXPECT_EQ(stack.pop().value, 99);
    EXPECT_TRUE(stack.push_number(-5));
    EXPECT_EQ(stack.top().value, -5);
    EXPECT_FALSE(stack.push_number(0));
}

TEST(ValueStack, ClearDiscardsEverythingAndSlotsStartFresh) {
    ValueStack stack;
    stack.push_string("a text long enough to live outside any small-string buffer");
    stack.push_number(1);
    stack.clear();
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.size(), 0u);

    // A slot reused after clear or pop carries nothing of its former entry.
    stack.push_number(5);
    EXPECT_EQ(stack.at(0).type, ValueType::number);
    EXPECT_EQ(stack.at(0).value, 5);
    EXPECT_TRUE(stack.at(0).text.empty());

    stack.push_string("xyz");
    stack.pop();
    stack.push_register(8);
    EXPECT_TRUE(stack.top().text.empty());
    EXPECT_EQ(stack.size(), 2u);

    // Clearing a full stack makes all 100 places available again.
    stack.clear();
    for (int32_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(stack.push_string(std::string(1, static_cast<char>('a' + i % 26))));
    }
    EXPECT_FALSE(stack.push_number(0));
    stack.clear();
    EXPECT_TRUE(stack.push_number(0));
}

}  // namespace
}  // namespace tolva
