#pragma once

// The public holidays of the sixteen German states and the four regions with holidays of
// their own, year by year as the holiday laws name them from 1990 on, with dates computed here
// from the standard library's calendar and an Easter rule of its own, for the tests of the
// state presets. Written from the laws: see the sources beside each state.

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvalo::holiday_law {

namespace chr = std::chrono;

// Easter Sunday by the anonymous Gregorian algorithm (Meeus, Jones, Butcher).
inline chr::sys_days EasterSunday(int year) {
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return chr::sys_days{chr::year{year} / month / day};
}

enum class Holiday {
    Neujahr,
    HeiligeDreiKoenige,
    Frauentag,
    Karfreitag,
    Ostermontag,
    TagDerArbeit,
    ChristiHimmelfahrt,
    Pfingstmontag,
    Fronleichnam,
    MariaeHimmelfahrt,
    Weltkindertag,
    TagDerDeutschenEinheit,
    Reformationstag,
    Allerheiligen,
    BussUndBettag,
    ErsterWeihnachtstag,
    ZweiterWeihnachtstag,
    Friedensfest,
    TagDerBefreiung,
    JahrestagDesVolksaufstandes,
};

inline chr::sys_days DateOf(Holiday h, int year) {
    const auto fixed = [year](unsigned month, unsigned day) {
        return chr::sys_days{chr::year{year} / chr::month{month} / chr::day{day}};
    };
    const chr::sys_days easter = EasterSunday(year);
    switch (h) {
        case Holiday::Neujahr:
            return fixed(1, 1);
        case Holiday::HeiligeDreiKoenige:
            return fixed(1, 6);
        case Holiday::Frauentag:
            return fixed(3, 8);
        case Holiday::Karfreitag:
            return easter - chr::days{2};
        case Holiday::Ostermontag:
            return easter + chr::days{1};
        case Holiday::TagDerArbeit:
            return fixed(5, 1);
        case Holiday::ChristiHimmelfahrt:
            return easter + chr::days{39};
        case Holiday::Pfingstmontag:
            return easter + chr::days{50};
        case Holiday::Fronleichnam:
            return easter + chr::days{60};
        case Holiday::MariaeHimmelfahrt:
            return fixed(8, 15);
        case Holiday::Weltkindertag:
            return fixed(9, 20);
        case Holiday::TagDerDeutschenEinheit:
            return fixed(10, 3);
        case Holiday::Reformationstag:
            return fixed(10, 31);
        case Holiday::Allerheiligen:
            return fixed(11, 1);
        case Holiday::BussUndBettag: {
            // The Wednesday before 23 November.
            chr::sys_days d = fixed(11, 22);
            while (chr::weekday{d} != chr::Wednesday) d -= chr::days{1};
            return d;
        }
        case Holiday::ErsterWeihnachtstag:
            return fixed(12, 25);
        case Holiday::ZweiterWeihnachtstag:
            return fixed(12, 26);
        case Holiday::Friedensfest:
            return fixed(8, 8);
        case Holiday::TagDerBefreiung:
            return fixed(5, 8);
        case Holiday::JahrestagDesVolksaufstandes:
            return fixed(6, 17);
    }
    return {};
}

// A holiday of a state in the years from .. to (both included).
struct Term {
    Holiday holiday;
    int from = 0;
    int to = 9999;
};

struct StateLaw {
    std::string_view code;
    std::vector<Term> own;  // besides the holidays of every state
};

using H = Holiday;

// In every state in the year: the nine of all laws, Buß- und Bettag until it was given up
// for the care insurance (last kept 1994), and 31 October 2017 for the Reformation's 500th
// anniversary.
inline std::vector<Holiday> EveryState(int year) {
    std::vector<Holiday> all = {H::Neujahr,
                                H::Karfreitag,
                                H::Ostermontag,
                                H::TagDerArbeit,
                                H::ChristiHimmelfahrt,
                                H::Pfingstmontag,
                                H::TagDerDeutschenEinheit,
                                H::ErsterWeihnachtstag,
                                H::ZweiterWeihnachtstag};
    if (year <= 1994) all.push_back(H::BussUndBettag);
    if (year == 2017) all.push_back(H::Reformationstag);
    return all;
}

// Statewide holidays, and the regions' own: Fronleichnam in the Sorbian communities of
// Sachsen and in the Eichsfeld of Thüringen, the Augsburg peace festival. Maria Himmelfahrt
// counts for Bayern, where most communities keep it.
inline const std::vector<StateLaw>& StateLaws() {
    static const std::vector<StateLaw> laws = {
        {"BW", {{H::HeiligeDreiKoenige}, {H::Fronleichnam}, {H::Allerheiligen}}},
        {"BY",
         {{H::HeiligeDreiKoenige}, {H::Fronleichnam}, {H::MariaeHimmelfahrt}, {H::Allerheiligen}}},
        // Frauentag from 2019; 8 May 2020 and 2025 and 17 June 2028 once each.
        {"BE",
         {{H::Frauentag, 2019},
          {H::TagDerBefreiung, 2020, 2020},
          {H::TagDerBefreiung, 2025, 2025},
          {H::JahrestagDesVolksaufstandes, 2028, 2028}}},
        {"BB", {{H::Reformationstag}}},
        // Reformationstag from 2018 in the four northern states.
        {"HB", {{H::Reformationstag, 2018}}},
        {"HH", {{H::Reformationstag, 2018}}},
        {"HE", {{H::Fronleichnam}}},
        // Frauentag from 2023.
        {"MV", {{H::Frauentag, 2023}, {H::Reformationstag}}},
        {"NI", {{H::Reformationstag, 2018}}},
        {"NW", {{H::Fronleichnam}, {H::Allerheiligen}}},
        {"RP", {{H::Fronleichnam}, {H::Allerheiligen}}},
        {"SL", {{H::Fronleichnam}, {H::MariaeHimmelfahrt}, {H::Allerheiligen}}},
        // The one state that kept Buß- und Bettag from 1995 on.
        {"SN", {{H::Reformationstag}, {H::BussUndBettag, 1995}}},
        {"ST", {{H::HeiligeDreiKoenige}, {H::Reformationstag}}},
        {"SH", {{H::Reformationstag, 2018}}},
        // Weltkindertag from 2019.
        {"TH", {{H::Weltkindertag, 2019}, {H::Reformationstag}}},
        {"BY-EV", {{H::HeiligeDreiKoenige}, {H::Fronleichnam}, {H::Allerheiligen}}},
        {"BY-A",
         {{H::HeiligeDreiKoenige},
          {H::Fronleichnam},
          {H::MariaeHimmelfahrt},
          {H::Allerheiligen},
          {H::Friedensfest}}},
        {"SN-SORB", {{H::Reformationstag}, {H::BussUndBettag, 1995}, {H::Fronleichnam}}},
        {"TH-EIC", {{H::Weltkindertag, 2019}, {H::Reformationstag}, {H::Fronleichnam}}},
    };
    return laws;
}

inline const StateLaw* LawOf(std::string_view code) {
    for (const StateLaw& law : StateLaws())
        if (law.code == code) return &law;
    return nullptr;
}

// "d.m." of the state's public holidays of the year that fall on Monday to Saturday.
inline std::set<std::string> WorkdayHolidays(const StateLaw& law, int year) {
    std::set<std::string> dates;
    std::vector<Holiday> all = EveryState(year);
    for (const Term& t : law.own)
        if (year >= t.from && year <= t.to) all.push_back(t.holiday);
    for (Holiday h : all) {
        const chr::sys_days d = DateOf(h, year);
        if (chr::weekday{d} == chr::Sunday) continue;
        const chr::year_month_day ymd{d};
        dates.insert(std::to_string(static_cast<unsigned>(ymd.day())) + "." +
                     std::to_string(static_cast<unsigned>(ymd.month())) + ".");
    }
    return dates;
}

// The names a calendar prints for legal holidays (the others are days of observance).
inline bool IsLegalHolidayName(std::string_view name) {
    static const std::set<std::string_view> names = {"Neujahr",
                                                     "Hl. Drei Könige",
                                                     "Karfreitag",
                                                     "Ostermontag",
                                                     "Maifeiertag",
                                                     "Christi Himmelfahrt",
                                                     "Pfingstmontag",
                                                     "Fronleichnam",
                                                     "Maria Himmelfahrt",
                                                     "Tag d. Dt. Einheit",
                                                     "Allerheiligen",
                                                     "Buß- und Bettag",
                                                     "Weihnachten",
                                                     "Frauentag",
                                                     "Reformationstag",
                                                     "Weltkindertag",
                                                     "Friedensfest",
                                                     "Tag der Befreiung",
                                                     "Jahrestag des Volksaufstandes"};
    return names.contains(name);
}

}  // namespace orvalo::holiday_law
