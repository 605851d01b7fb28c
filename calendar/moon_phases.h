#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "document/parameter_table.h"

namespace orvalo {

// "Mondphasen": the four main phases of the moon on their dates, kalender.par entry 32.
inline constexpr int kMoonPhasesEntry = ParameterEntryNumber("Mondphasen");
bool MoonPhasesOn(const HolidayChoices& choices);

enum class MoonPhase { Neumond, ErstesViertel, Vollmond, LetztesViertel };

// "Neumond", "Erstes Viertel", "Vollmond", "Letztes Viertel".
std::string_view MoonPhaseName(MoonPhase phase);

// The instant of a main phase in Julian Ephemeris Days (Terrestrial Time) by Meeus,
// Astronomical Algorithms, chapter 49, periodic terms and the fourteen planetary arguments
// included. k counts lunations from the new moon of 6 January 2000; its fraction selects the
// phase: .0 new moon, .25 first quarter, .5 full moon, .75 last quarter.
double MoonPhaseJde(double k);

// TT - UT in seconds for a year with fraction (polynomials of Espenak and Meeus for
// 1900-2150, the long-term parabola outside).
double DeltaTSeconds(double year);

// A civil date and time of day, to the minute.
struct CivilTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The time in Germany at a Julian Day of Universal Time: CET, and CEST from 1980 on as the
// clock law set it (6 April 1980, then the last Sunday of March, each 01:00 UTC; back on the
// last Sunday of September until 1995 and of October from 1996 on, 01:00 UTC).
CivilTime GermanTime(double jdUt);

// The UTC Julian Day of a civil UTC date and time.
double JulianDayUt(int year, int month, int day, int hour, int minute, double second = 0);

// The phases whose German date lies in one year.
class MoonPhaseCalendar {
  public:
    explicit MoonPhaseCalendar(int year);

    // The name of the phase on that date, or the empty text.
    std::string_view PhaseOn(int day, int month) const;

    struct Entry {
        MoonPhase phase;
        double jdUt;
        CivilTime local;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::array<std::array<signed char, 32>, 13> byDate_{};  // phase + 1, 0 = none
};

}  // namespace orvalo
