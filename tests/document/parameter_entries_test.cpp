#include "document/parameter_entries.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "document/parameter_table.h"

namespace orvalo {
namespace {

// "34: Papier, Fotos bis" for every number that more than one name takes.
std::vector<std::string> SharedNumbers(std::span<const ParameterEntry> table) {
    std::map<int, std::vector<std::string_view>> names;
    for (const ParameterEntry& e : table) names[e.number].push_back(e.name);
    std::vector<std::string> shared;
    for (const auto& [number, those] : names) {
        if (those.size() < 2) continue;
        std::string line = std::to_string(number) + ":";
        for (std::string_view name : those) line += " " + std::string(name);
        shared.push_back(line);
    }
    return shared;
}

TEST(ParameterEntries, NoTwoNamesShareANumber) {
    EXPECT_EQ(SharedNumbers(kParameterEntries), std::vector<std::string>{});

    // Two features that took the same number, as a merge of both would leave them.
    const ParameterEntry clash[] = {
        {36, "Fotos bis", "resolution", "as they are"},
        {37, "Druckrand", "margin", "none"},
        {37, "Schuljahr", "start month", "January"},
    };
    EXPECT_EQ(SharedNumbers(clash), std::vector<std::string>{"37: Druckrand Schuljahr"});
}

TEST(ParameterEntries, NoNameTwiceAndEachSaysWhatItKeepsAndWhatEmptyMeans) {
    std::map<std::string_view, int> numberOf;
    for (const ParameterEntry& e : kParameterEntries) {
        EXPECT_TRUE(numberOf.emplace(e.name, e.number).second)
            << e.name << " names entries " << numberOf[e.name] << " and " << e.number;
        EXPECT_FALSE(e.meaning.empty()) << e.number;
        EXPECT_FALSE(e.whenEmpty.empty()) << e.number;
    }
}

// Only lines 1 to 200 reach the file: an entry beyond them would be lost at every save.
TEST(ParameterEntries, EveryEntryIsALineOfTheFile) {
    for (const ParameterEntry& e : kParameterEntries) {
        EXPECT_GE(e.number, 1) << e.name;
        EXPECT_LE(e.number, HolidayChoices::kStoredEntries) << e.name;
    }
}

}  // namespace
}  // namespace orvalo
