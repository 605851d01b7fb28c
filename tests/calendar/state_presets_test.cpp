#include "calendar/state_presets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calendar/feast_days.h"
#include "tests/calendar/public_holidays_by_law.h"

namespace orvalo {
namespace {

namespace law = holiday_law;
namespace chr = std::chrono;

// The dates of the year, Monday to Saturday, that HolidayName gives a legal holiday's name.
std::set<std::string> MarkedWorkdays(const HolidayChoices& choices, int year) {
    CurrentDate date{1, 1, static_cast<double>(year)};
    const FeastTable feasts = ComputeFeastTable(date);
    std::set<std::string> marked;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            date = CurrentDate{static_cast<double>(day), static_cast<double>(month),
                               static_cast<double>(year)};
            const std::string_view weekday = WeekdayText(date);
            if (weekday.empty() || weekday == "So") continue;
            if (law::IsLegalHolidayName(HolidayName(date, feasts, choices)))
                marked.insert(std::to_string(day) + "." + std::to_string(month) + ".");
        }
    }
    return marked;
}

HolidayChoices AllSwitches(const char* value) {
    HolidayChoices choices;
    for (int k = 1; k <= 22; ++k) choices.SetEntry(k, value);
    return choices;
}

TEST(StatePresets, MarkTheStatesPublicHolidaysFrom2023On) {
    ASSERT_EQ(StatePresets().size(), law::StateLaws().size());
    // From a first start (empty entries) and from a file with every switch on or off.
    const HolidayChoices starts[] = {HolidayChoices{}, AllSwitches("ja"), AllSwitches("nein")};
    for (const law::StateLaw& state : law::StateLaws()) {
        const StatePreset* preset = FindStatePreset(state.code);
        ASSERT_NE(preset, nullptr) << state.code;
        for (const HolidayChoices& start : starts) {
            HolidayChoices choices = start;
            ApplyStatePreset(*preset, choices);
            for (int year = 2023; year <= 2100; ++year)
                ASSERT_EQ(MarkedWorkdays(choices, year), law::WorkdayHolidays(state, year))
                    << state.code << ' ' << year;
        }
    }
}

TEST(StatePresets, LeaveObservancesAndUserDaysAloneAndRememberTheCode) {
    HolidayChoices choices;
    const int observances[] = {4, 5, 9, 16, 17, 18};
    for (int k : observances) choices.SetEntry(k, k % 2 == 0 ? "nein" : "ja");
    for (int k = 41; k <= 48; ++k) choices.SetEntry(k, "x" + std::to_string(k));
    choices.SetEntry(30, "Montage");
    const HolidayChoices before = choices;
    ApplyStatePreset(*FindStatePreset("TH"), choices);
    for (int k : observances) EXPECT_EQ(choices.Entry(k), before.Entry(k)) << k;
    for (int k = 41; k <= 48; ++k) EXPECT_EQ(choices.Entry(k), before.Entry(k)) << k;
    EXPECT_EQ(choices.Entry(30), "Montage");
    EXPECT_EQ(choices.Entry(31), "TH");
    EXPECT_EQ(choices.Entry(22), "ja");
    EXPECT_EQ(choices.Entry(21), "ja");
    EXPECT_EQ(choices.Entry(15), "nein");
}

TEST(StatePresets, CodesAreExactTwoLetterCodes) {
    for (const char* code : {"", "by", "Bayern", "BYX", " BY", "XX"})
        EXPECT_EQ(FindStatePreset(code), nullptr) << '"' << code << '"';
    EXPECT_EQ(FindStatePreset("BY")->name, "Bayern");
    EXPECT_EQ(FindStatePreset("MV")->name, "Mecklenburg-Vorpommern");
    EXPECT_EQ(StateCodeList(), "BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH");
}

}  // namespace
}  // namespace orvalo
