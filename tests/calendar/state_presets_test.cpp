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
    for (int k = 1; k <= 23; ++k) choices.SetEntry(k, value);
    return choices;
}

HolidayChoices Preset(std::string_view code) {
    HolidayChoices choices;
    ApplyStatePreset(*FindStatePreset(code), choices);
    return choices;
}

// The name HolidayName gives the date.
std::string NameOn(const HolidayChoices& choices, int day, int month, int year) {
    CurrentDate date{1, 1, static_cast<double>(year)};
    const FeastTable feasts = ComputeFeastTable(date);
    date = CurrentDate{static_cast<double>(day), static_cast<double>(month),
                       static_cast<double>(year)};
    return std::string(HolidayName(date, feasts, choices));
}

TEST(StatePresets, MarkTheStatesPublicHolidaysOfEachYear) {
    ASSERT_EQ(StatePresets().size(), law::StateLaws().size());
    // From a first start (empty entries) and from a file with every switch on or off.
    const HolidayChoices starts[] = {HolidayChoices{}, AllSwitches("ja"), AllSwitches("nein")};
    for (const law::StateLaw& state : law::StateLaws()) {
        const StatePreset* preset = FindStatePreset(state.code);
        ASSERT_NE(preset, nullptr) << state.code;
        for (const HolidayChoices& start : starts) {
            HolidayChoices choices = start;
            ApplyStatePreset(*preset, choices);
            for (int year = 1990; year <= 2060; ++year)
                ASSERT_EQ(MarkedWorkdays(choices, year), law::WorkdayHolidays(state, year))
                    << state.code << ' ' << year;
        }
    }
}

// The years in which the laws changed, one case each side of the change.
TEST(StatePresets, TheYearDecidesWhatTheLawMakesAHoliday) {
    struct Case {
        const char* state;
        int year, day, month;
        const char* name;
    };
    const Case cases[] = {
        {"BE", 2018, 8, 3, ""},
        {"BE", 2019, 8, 3, "Frauentag"},
        {"MV", 2019, 8, 3, ""},
        {"MV", 2022, 8, 3, ""},
        {"MV", 2023, 8, 3, "Frauentag"},
        {"TH", 2018, 20, 9, ""},
        {"TH", 2019, 20, 9, "Weltkindertag"},
        {"TH-EIC", 2020, 20, 9, "Weltkindertag"},
        {"BB", 1990, 31, 10, "Reformationstag"},
        {"TH", 1995, 31, 10, "Reformationstag"},
        {"BY", 2016, 31, 10, ""},
        {"BY", 2017, 31, 10, "Reformationstag"},
        {"BE", 2017, 31, 10, "Reformationstag"},
        {"NI", 2017, 31, 10, "Reformationstag"},
        {"BY", 2018, 31, 10, ""},
        {"NI", 2016, 31, 10, ""},
        {"HB", 2018, 31, 10, "Reformationstag"},
        {"SH", 2020, 31, 10, "Reformationstag"},
        {"BW", 1990, 21, 11, "Buß- und Bettag"},
        {"BW", 1994, 16, 11, "Buß- und Bettag"},
        {"BW", 1995, 22, 11, ""},
        {"SN", 1994, 16, 11, "Buß- und Bettag"},
        {"SN", 1995, 22, 11, "Buß- und Bettag"},
        {"SN-SORB", 2025, 19, 11, "Buß- und Bettag"},
        {"BE", 2019, 8, 5, ""},
        {"BE", 2020, 8, 5, "Tag der Befreiung"},
        {"BE", 2021, 8, 5, ""},
        {"BE", 2025, 8, 5, "Tag der Befreiung"},
        {"BB", 2025, 8, 5, ""},
        {"BE", 2028, 17, 6, "Jahrestag des Volksaufstandes"},
        {"BE", 2027, 17, 6, ""},
        {"BY-A", 2025, 8, 8, "Friedensfest"},
        {"BY", 2025, 8, 8, ""},
        {"BY-A", 2025, 15, 8, "Maria Himmelfahrt"},
        {"BY-EV", 2025, 15, 8, ""},
        {"BY-EV", 2025, 6, 1, "Hl. Drei Könige"},
        {"SN-SORB", 2025, 19, 6, "Fronleichnam"},
        {"TH-EIC", 2025, 19, 6, "Fronleichnam"},
        {"SN", 2025, 19, 6, ""},
        {"TH", 2025, 19, 6, ""},
        // Karsamstag is a public holiday nowhere.
        {"BY", 2025, 19, 4, ""},
        {"BE", 2025, 19, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOn(Preset(c.state), c.day, c.month, c.year), c.name)
            << c.state << ' ' << c.day << '.' << c.month << '.' << c.year;
}

TEST(StatePresets, ASwitchChangedByHandDecidesInEveryYear) {
    HolidayChoices mv = Preset("MV");
    mv.SetEntry(20, "nein");
    EXPECT_EQ(NameOn(mv, 8, 3, 2024), "");
    HolidayChoices by = Preset("BY");
    by.SetEntry(21, "ja");
    EXPECT_EQ(NameOn(by, 31, 10, 2016), "Reformationstag");
    by.SetEntry(4, "ja");
    EXPECT_EQ(NameOn(by, 19, 4, 2025), "Karsamstag");
    // A switch the window never showed follows the law as long as it is empty.
    HolidayChoices augsburg = Preset("BY-A");
    augsburg.SetEntry(23, "");
    EXPECT_EQ(NameOn(augsburg, 8, 8, 2025), "Friedensfest");
    augsburg.SetEntry(23, "nein");
    EXPECT_EQ(NameOn(augsburg, 8, 8, 2025), "");
}

// A parameter file without a state keeps the marking of the switches alone.
TEST(StatePresets, WithoutAStateOnlyTheSwitchesDecide) {
    HolidayChoices none = AllSwitches("ja");
    none.SetEntry(kStateEntry, "");
    EXPECT_EQ(NameOn(none, 31, 10, 2016), "Reformationstag");
    EXPECT_EQ(NameOn(none, 8, 3, 2018), "");  // Frauentag never before 2019
    EXPECT_EQ(NameOn(none, 8, 3, 2020), "Frauentag");
    EXPECT_EQ(NameOn(none, 22, 11, 1995), "Buß- und Bettag");
    EXPECT_EQ(NameOn(none, 8, 5, 2020), "");
    EXPECT_EQ(NameOn(none, 8, 8, 2025), "Friedensfest");
    EXPECT_EQ(NameOn(HolidayChoices{}, 8, 8, 2025), "");
    none.SetEntry(kStateEntry, "Bayern");  // no code: as without a state
    EXPECT_EQ(NameOn(none, 19, 4, 2025), "Karsamstag");
}

TEST(StatePresets, LeaveObservancesAndUserDaysAloneAndRememberTheCode) {
    HolidayChoices choices;
    const int observances[] = {5, 9, 16, 17, 18};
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
    EXPECT_EQ(choices.Entry(4), "nein");
    EXPECT_EQ(choices.Entry(23), "nein");
    ApplyStatePreset(*FindStatePreset("BY-A"), choices);
    EXPECT_EQ(choices.Entry(23), "ja");
    EXPECT_EQ(choices.Entry(31), "BY-A");
}

TEST(StatePresets, CodesAreExactCodes) {
    for (const char* code : {"", "by", "Bayern", "BYX", " BY", "XX", "BY-", "by-a", "SN SORB"})
        EXPECT_EQ(FindStatePreset(code), nullptr) << '"' << code << '"';
    EXPECT_EQ(FindStatePreset("BY")->name, "Bayern");
    EXPECT_EQ(FindStatePreset("MV")->name, "Mecklenburg-Vorpommern");
    EXPECT_EQ(FindStatePreset("SN-SORB")->name, "Sachsen, sorbisch");
    EXPECT_EQ(StateCodeList(),
              "BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH, BY-EV, BY-A, "
              "SN-SORB, TH-EIC");
}

}  // namespace
}  // namespace orvalo
