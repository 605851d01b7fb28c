#include "document/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvalo {
namespace {

TEST(Val, ReadsTheLeadingNumberAfterBlanks) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},          {"abc", 0},  {"  12", 12},      {"12abc", 12}, {"-7", -7},    {"+3", 3},
        {" -3.5x", -3.5}, {".5", 0.5}, {"5.", 5},         {"1e3", 1000}, {"1e", 1},     {"-", 0},
        {".", 0},         {"05", 5},   {"3.5.1999", 3.5}, {"\t4", 4},    {"1e-400", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(Val("1e300"), 1e300);
    EXPECT_EQ(Val("1e400"), std::numeric_limits<double>::max());
    EXPECT_EQ(Val("-1e400"), -std::numeric_limits<double>::max());
}

TEST(IsNumberText, TakesOnlyTextsThatAreOneNumberWhole) {
    for (const char* yes : {"1", "0", " 12 ", "\t-3.5", "+2", ".5", "5.", "1e9", "1E-3", "999"})
        EXPECT_TRUE(IsNumberText(yes)) << '"' << yes << '"';
    for (const char* no : {"", " ", "abc", "12abc", "1e", "1e+", ".", "-", "1 2", "1,5", "0x10"})
        EXPECT_FALSE(IsNumberText(no)) << '"' << no << '"';
}

TEST(NumText, GivesTheShortestForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},
        {12, "12"},
        {-3, "-3"},
        {0.5, "0.5"},
        {0, "0"},
        {-0.0, "0"},
        {1995, "1995"},
        {25, "25"},
        {-24, "-24"},
        {0.1 + 0.2, "0.3"},
        {123456789012345, "123456789012345"},
        // Whole numbers keep their digits up to 15 of them, and take an exponent beyond.
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1234567890123456, "1.23456789012346e+15"},
        {1e300, "1e+300"},
        {-0.5, "-0.5"},
        {2.5e-7, "2.5e-07"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumText(c.value), c.text) << c.value;
    EXPECT_EQ(NumText(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(TruncToInt, ClampsBeforeTruncating) {
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TruncToInt64(99999999999.0), 99999999999LL);
    EXPECT_EQ(FloorToInt(-2.1), -3);
    EXPECT_EQ(FloorToInt(1e300), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace orvalo
