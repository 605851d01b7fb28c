#include "calendar/holiday_law.h"

#include <array>

namespace orvalo {

namespace {

// A row starting here holds for every earlier year as well: the table begins with the
// holiday laws of united Germany and does not follow the laws before them.
constexpr int kLawTableStart = 1990;
constexpr int kStillInForce = 9999;

// One public holiday, where and when the law makes it one.
struct LawRow {
    int entry;                // the holiday's switch; 0 for a one-off day without a switch
    std::string_view states;  // preset codes separated by blanks; "*" = every preset
    int firstYear;
    int lastYear;
    int day = 0;  // one-off days: their date and name
    int month = 0;
    std::string_view name = {};
};

constexpr int kNeujahr = ParameterEntryNumber("Neujahr");
constexpr int kDreiKoenige = ParameterEntryNumber("Hl. drei Könige");
constexpr int kKarfreitag = ParameterEntryNumber("Karfreitag");
constexpr int kOstermontag = ParameterEntryNumber("Ostermontag");
constexpr int kMaifeiertag = ParameterEntryNumber("Maifeiertag");
constexpr int kChristiHimmelfahrt = ParameterEntryNumber("Christi Himmelfahrt");
constexpr int kPfingstmontag = ParameterEntryNumber("Pfingstmontag");
constexpr int kFronleichnam = ParameterEntryNumber("Fronleichnam");
constexpr int kMariaHimmelfahrt = ParameterEntryNumber("Maria Himmelfahrt");
constexpr int kDeutscheEinheit = ParameterEntryNumber("Tag der dt. Einheit");
constexpr int kAllerheiligen = ParameterEntryNumber("Allerheiligen");
constexpr int kBussUndBettag = ParameterEntryNumber("Buß- und Bettag");
constexpr int kWeihnachten = ParameterEntryNumber("Weihnachten");

constexpr int kAlways = kLawTableStart;
constexpr int kOpen = kStillInForce;

// The holiday laws of the states: BW Feiertagsgesetz § 1, BY Feiertagsgesetz Art. 1,
// BE Gesetz über die Sonn- und Feiertage § 1, BB Feiertagsgesetz § 2, HB Gesetz über die
// Sonn- und Feiertage § 1, HH Feiertagsgesetz § 1, HE Hessisches Feiertagsgesetz § 1,
// MV Feiertagsgesetz M-V § 2, NI Niedersächsisches Gesetz über die Feiertage § 2,
// NW Feiertagsgesetz NW § 2, RP Landesfeiertagsgesetz § 2, SL Feiertagsgesetz § 2,
// SN Sächsisches Sonn- und Feiertagsgesetz § 1, ST Feiertagsgesetz LSA § 2,
// SH Sonn- und Feiertagsgesetz § 2, TH Thüringer Feier- und Gedenktagsgesetz § 2.
// The regions: BY-EV the Bavarian communities without Mariä Himmelfahrt, BY-A the city of
// Augsburg, SN-SORB the Sorbian communities of Saxony, TH-EIC the Eichsfeld and the Catholic
// communities of Thuringia.
constexpr std::array<LawRow, 25> kLaw = {{
    // In every state's law since before unification.
    {kNeujahr, "*", kAlways, kOpen},
    {kKarfreitag, "*", kAlways, kOpen},
    {kOstermontag, "*", kAlways, kOpen},
    {kMaifeiertag, "*", kAlways, kOpen},
    {kChristiHimmelfahrt, "*", kAlways, kOpen},
    {kPfingstmontag, "*", kAlways, kOpen},
    {kWeihnachten, "*", kAlways, kOpen},
    // Einigungsvertrag of 31 August 1990, Art. 2 (2): 3 October is the national holiday.
    {kDeutscheEinheit, "*", 1990, kOpen},
    {kDreiKoenige, "BW BY BY-EV BY-A ST", kAlways, kOpen},
    // Fronleichnam in SN only in the Sorbian Catholic communities named by the state's
    // ordinance under § 1 (2) of its law; in TH in the Eichsfeld and the communities named
    // under § 2 (2) of its law.
    {kFronleichnam, "BW BY BY-EV BY-A HE NW RP SL SN-SORB TH-EIC", kAlways, kOpen},
    // BY Art. 1 (1) No. 2: in the communities with a mainly Catholic population, Augsburg
    // among them.
    {kMariaHimmelfahrt, "BY BY-A SL", kAlways, kOpen},
    {kAllerheiligen, "BW BY BY-EV BY-A NW RP SL", kAlways, kOpen},
    // Abolished everywhere from 1995 on to pay for the care insurance
    // (Pflege-Versicherungsgesetz of 26 May 1994, Art. 1 § 58); Saxony kept it.
    {kBussUndBettag, "*", kAlways, 1994},
    {kBussUndBettag, "SN SN-SORB", 1995, kOpen},
    // Berlin: change of the holiday law decided by the Abgeordnetenhaus in January 2019.
    {kFrauentagEntry, "BE", 2019, kOpen},
    // MV: change of the Feiertagsgesetz decided by the Landtag in June 2022, from 2023 on.
    {kFrauentagEntry, "MV", 2023, kOpen},
    // The holiday laws of the five new states since unification.
    {kReformationstagEntry, "BB MV SN SN-SORB ST TH TH-EIC", kAlways, kOpen},
    // The 500th anniversary of the Reformation: every state made 31 October 2017 a holiday
    // once, by its own law.
    {kReformationstagEntry, "*", 2017, 2017},
    // Landtag SH 22 February 2018, Bürgerschaft HH 28 February 2018, Landtag NI
    // 19 June 2018, Bürgerschaft HB 20 June 2018, each in force for 2018.
    {kReformationstagEntry, "HB HH NI SH", 2018, kOpen},
    // TH: change of the Feier- und Gedenktagsgesetz decided by the Landtag on 28 February 2019.
    {kWeltkindertagEntry, "TH TH-EIC", 2019, kOpen},
    // BY Art. 1 (2): the Hohes Friedensfest in the city of Augsburg.
    {kFriedensfestEntry, "BY-A", kAlways, kOpen},
    // Berlin one-off days: 75th and 80th anniversary of the end of the war in Europe (laws
    // of 2019 and 2025 changing the holiday law), and the 75th anniversary of the uprising
    // of 17 June 1953 (decided in 2024 together with the second).
    {0, "BE", 2020, 2020, 8, 5, "Tag der Befreiung"},
    {0, "BE", 2025, 2025, 8, 5, "Tag der Befreiung"},
    {0, "BE", 2028, 2028, 17, 6, "Jahrestag des Volksaufstandes"},
}};

bool Lists(std::string_view states, std::string_view code) {
    if (code.empty()) return false;
    if (states == "*") return true;
    while (!states.empty()) {
        const std::size_t blank = states.find(' ');
        if (states.substr(0, blank) == code) return true;
        if (blank == std::string_view::npos) break;
        states.remove_prefix(blank + 1);
    }
    return false;
}

bool InForce(const LawRow& row, int year) {
    return (row.firstYear <= kLawTableStart || year >= row.firstYear) && year <= row.lastYear;
}

}  // namespace

bool LawMarks(std::string_view code, int entry, int year) {
    for (const LawRow& row : kLaw)
        if (row.entry == entry && entry != 0 && Lists(row.states, code) && InForce(row, year))
            return true;
    return false;
}

bool LawMarksToday(std::string_view code, int entry) {
    return LawMarks(code, entry, kStillInForce);
}

std::string_view OneOffHoliday(std::string_view code, int day, int month, int year) {
    for (const LawRow& row : kLaw)
        if (row.entry == 0 && row.day == day && row.month == month && Lists(row.states, code) &&
            InForce(row, year))
            return row.name;
    return {};
}

}  // namespace orvalo
