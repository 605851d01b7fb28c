#include "calendar/moon_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace orvalo {
namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kUnixEpochJd = 2440587.5;

// The German clock as the system's time zone database keeps it, for holding GermanTime
// against a source of its own.
class BerlinZone {
  public:
    BerlinZone() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        hadTz_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~BerlinZone() {
        if (hadTz_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    BerlinZone(const BerlinZone&) = delete;
    BerlinZone& operator=(const BerlinZone&) = delete;

    static bool Available() { return std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"); }

    static CivilTime At(double jdUt) {
        const auto seconds =
            static_cast<std::time_t>(std::floor((jdUt - kUnixEpochJd) * 86400.0 + 1e-4));
        std::tm tm{};
        localtime_r(&seconds, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
    }

  private:
    std::string saved_;
    bool hadTz_ = false;
};

// Meeus' worked examples 49.a (new moon of February 1977) and 49.b (first last quarter of
// 2044), in Julian Ephemeris Days.
TEST(MoonPhases, MeeusWorkedExamples) {
    EXPECT_NEAR(MoonPhaseJde(-283), 2443192.65118, 0.00001);    // 1977-02-18 03:37:42 TD
    EXPECT_NEAR(MoonPhaseJde(544.75), 2467636.49186, 0.00001);  // 2044-01-21 23:48:17 TD
}

// Published phase times (UTC, to the minute) and the German date each falls on. Among them
// the full moon of 23 April 2024 at 23:49 UTC, which is 24 April in Germany, and the new
// moon the day before the clock change of March 2025.
TEST(MoonPhases, PublishedPhasesFallOnTheirGermanDate) {
    struct Case {
        int year, month, day, hour, minute;  // UTC
        MoonPhase phase;
        int localDay, localMonth;
    };
    const Case cases[] = {
        // Meeus 49.a: 03:37:42 TD, less 48 s of TT - UT, 04:36 CET.
        {1977, 2, 18, 3, 37, MoonPhase::Neumond, 18, 2},
        {2017, 8, 21, 18, 30, MoonPhase::Neumond, 21, 8},
        {2018, 7, 27, 20, 20, MoonPhase::Vollmond, 27, 7},
        {2019, 1, 21, 5, 16, MoonPhase::Vollmond, 21, 1},
        {2022, 11, 8, 11, 2, MoonPhase::Vollmond, 8, 11},
        {2024, 4, 8, 18, 21, MoonPhase::Neumond, 8, 4},
        {2024, 4, 23, 23, 49, MoonPhase::Vollmond, 24, 4},
        {2025, 3, 14, 6, 55, MoonPhase::Vollmond, 14, 3},
        {2025, 3, 29, 10, 58, MoonPhase::Neumond, 29, 3},
        {2025, 9, 7, 18, 9, MoonPhase::Vollmond, 7, 9},
        {2025, 9, 21, 19, 54, MoonPhase::Neumond, 21, 9},
    };
    for (const Case& c : cases) {
        const double published = JulianDayUt(c.year, c.month, c.day, c.hour, c.minute);
        const MoonPhaseCalendar calendar(c.year);
        bool found = false;
        for (const MoonPhaseCalendar::Entry& e : calendar.Entries()) {
            if (e.phase != c.phase || std::fabs(e.jdUt - published) > 1) continue;
            found = true;
            EXPECT_NEAR(e.jdUt, published, 2 * kMinute) << c.year << '-' << c.month << '-' << c.day;
        }
        EXPECT_TRUE(found) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(calendar.PhaseOn(c.localDay, c.localMonth), MoonPhaseName(c.phase))
            << c.year << '-' << c.month << '-' << c.day;
    }
    EXPECT_EQ(MoonPhaseCalendar(2024).PhaseOn(23, 4), "");
}

// The German clock around local midnight and at both changes of the clock, including the
// older rule that ended summer time in September.
TEST(MoonPhases, GermanTimeOfUtcInstants) {
    struct Case {
        int year, month, day, hour, minute;  // UTC
        int localYear, localMonth, localDay, localHour, localMinute;
    };
    const Case cases[] = {
        // Winter: midnight is 23:00 UTC.
        {2025, 1, 14, 22, 59, 2025, 1, 14, 23, 59},
        {2025, 1, 14, 23, 0, 2025, 1, 15, 0, 0},
        {2024, 12, 31, 23, 1, 2025, 1, 1, 0, 1},
        // Summer: midnight is 22:00 UTC.
        {2025, 7, 10, 21, 59, 2025, 7, 10, 23, 59},
        {2025, 7, 10, 22, 1, 2025, 7, 11, 0, 1},
        // 30 March 2025: the clock jumps from 02:00 to 03:00 at 01:00 UTC.
        {2025, 3, 29, 22, 59, 2025, 3, 29, 23, 59},
        {2025, 3, 29, 23, 0, 2025, 3, 30, 0, 0},
        {2025, 3, 30, 0, 59, 2025, 3, 30, 1, 59},
        {2025, 3, 30, 1, 0, 2025, 3, 30, 3, 0},
        {2025, 3, 30, 21, 59, 2025, 3, 30, 23, 59},
        {2025, 3, 30, 22, 0, 2025, 3, 31, 0, 0},
        // 26 October 2025: back from 03:00 to 02:00 at 01:00 UTC.
        {2025, 10, 25, 21, 59, 2025, 10, 25, 23, 59},
        {2025, 10, 25, 22, 0, 2025, 10, 26, 0, 0},
        {2025, 10, 26, 0, 59, 2025, 10, 26, 2, 59},
        {2025, 10, 26, 1, 0, 2025, 10, 26, 2, 0},
        {2025, 10, 26, 22, 59, 2025, 10, 26, 23, 59},
        {2025, 10, 26, 23, 0, 2025, 10, 27, 0, 0},
        // The older rule: summer time from 6 April 1980, until September up to 1995.
        {1979, 7, 1, 22, 30, 1979, 7, 1, 23, 30},
        {1980, 4, 6, 0, 59, 1980, 4, 6, 1, 59},
        {1980, 4, 6, 1, 0, 1980, 4, 6, 3, 0},
        {1995, 9, 24, 0, 59, 1995, 9, 24, 2, 59},
        {1995, 9, 24, 1, 0, 1995, 9, 24, 2, 0},
        {1995, 10, 10, 22, 30, 1995, 10, 10, 23, 30},
        {1996, 10, 10, 22, 30, 1996, 10, 11, 0, 30},
    };
    for (const Case& c : cases) {
        // Half a minute on, so that rounding of the day fraction cannot tip the minute.
        const CivilTime t = GermanTime(JulianDayUt(c.year, c.month, c.day, c.hour, c.minute, 30));
        const std::string where = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                  std::to_string(c.day) + " " + std::to_string(c.hour) + ":" +
                                  std::to_string(c.minute);
        EXPECT_EQ(t.year, c.localYear) << where;
        EXPECT_EQ(t.month, c.localMonth) << where;
        EXPECT_EQ(t.day, c.localDay) << where;
        EXPECT_EQ(t.hour, c.localHour) << where;
        EXPECT_EQ(t.minute, c.localMinute) << where;
    }
}

// Around every local midnight and every possible clock change (22:00 to 02:00 UTC) of the
// years 1900 to 2040, the summer times of the wars among them, GermanTime agrees with the time
// zone database to the minute.
TEST(MoonPhases, GermanTimeAgreesWithTheTimeZoneDatabase) {
    if (!BerlinZone::Available())
        GTEST_SKIP() << "no Europe/Berlin in /usr/share/zoneinfo (Debian package tzdata)";
    const BerlinZone zone;
    const double first = JulianDayUt(1900, 1, 1, 0, 0);
    const double last = JulianDayUt(2041, 1, 1, 0, 0);
    const int secondsOfDay[] = {21 * 3600 + 59 * 60 + 30,
                                22 * 3600 + 30,
                                22 * 3600 + 59 * 60 + 30,
                                23 * 3600 + 30,
                                23 * 3600 + 59 * 60 + 30,
                                30,
                                59 * 60 + 30,
                                3600 + 30,
                                3600 + 59 * 60 + 30,
                                2 * 3600 + 30};
    for (double day = first; day < last; ++day) {
        for (int s : secondsOfDay) {
            const double jd = day + s / 86400.0;
            const CivilTime mine = GermanTime(jd);
            const CivilTime zoneTime = BerlinZone::At(jd);
            ASSERT_TRUE(mine.year == zoneTime.year && mine.month == zoneTime.month &&
                        mine.day == zoneTime.day && mine.hour == zoneTime.hour &&
                        mine.minute == zoneTime.minute)
                << "JD " << jd << ": " << mine.day << '.' << mine.month << '.' << mine.year << ' '
                << mine.hour << ':' << mine.minute << " against " << zoneTime.day << '.'
                << zoneTime.month << '.' << zoneTime.year << ' ' << zoneTime.hour << ':'
                << zoneTime.minute;
        }
    }
}

// The phases of 1900 to 2040 that fall within a quarter of an hour of German midnight stand
// on the date the time zone database gives their instant, on either side of midnight, in
// summer as in winter, and in the summer times of the wars (the last quarter of 1 August 1945,
// 01:29 double summer time, on 1 August). Meeus' series is good to well under a minute in
// these years.
TEST(MoonPhases, PhasesNearMidnightStandOnTheirGermanDate) {
    if (!BerlinZone::Available())
        GTEST_SKIP() << "no Europe/Berlin in /usr/share/zoneinfo (Debian package tzdata)";
    const BerlinZone zone;
    bool beforeMidnight = false, afterMidnight = false, inSummer = false;
    for (int year = 1900; year <= 2040; ++year) {
        const MoonPhaseCalendar calendar(year);
        for (const MoonPhaseCalendar::Entry& e : calendar.Entries()) {
            const CivilTime t = BerlinZone::At(e.jdUt);
            const bool late = t.hour == 23 && t.minute >= 45;
            const bool early = t.hour == 0 && t.minute < 15;
            if (!late && !early) continue;
            beforeMidnight = beforeMidnight || late;
            afterMidnight = afterMidnight || early;
            inSummer = inSummer || (t.month >= 5 && t.month <= 9);
            if (t.year != year) {
                EXPECT_EQ(calendar.PhaseOn(t.day, t.month), "") << year;
                continue;
            }
            EXPECT_EQ(calendar.PhaseOn(t.day, t.month), MoonPhaseName(e.phase))
                << t.day << '.' << t.month << '.' << t.year << ' ' << t.hour << ':' << t.minute;
            // The neighbouring date holds no phase: a phase is never on two days.
            const int otherDay = late ? t.day + 1 : t.day - 1;
            EXPECT_EQ(calendar.PhaseOn(otherDay, t.month), "")
                << otherDay << '.' << t.month << '.' << t.year;
        }
    }
    EXPECT_TRUE(beforeMidnight && afterMidnight && inSummer)
        << "the years hold phases on both sides of midnight, in summer and winter";
    EXPECT_EQ(MoonPhaseCalendar(1945).PhaseOn(1, 8), MoonPhaseName(MoonPhase::LetztesViertel));
    EXPECT_EQ(MoonPhaseCalendar(1945).PhaseOn(31, 7), "");
}

// Every phase of a year lands on its own German date, in order, about a week apart, and a
// phase late on 31 December belongs to that year, not the next.
TEST(MoonPhases, AYearHoldsEachPhaseOnceOnItsLocalDate) {
    for (int year : {1900, 1980, 1996, 2000, 2024, 2025, 2026, 2100}) {
        const MoonPhaseCalendar calendar(year);
        const auto& entries = calendar.Entries();
        ASSERT_GE(entries.size(), 48u) << year;
        ASSERT_LE(entries.size(), 51u) << year;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            EXPECT_EQ(e.local.year, year);
            EXPECT_EQ(calendar.PhaseOn(e.local.day, e.local.month), MoonPhaseName(e.phase));
            if (i == 0) continue;
            const double gap = e.jdUt - entries[i - 1].jdUt;
            EXPECT_GT(gap, 5.5) << year << ' ' << i;
            EXPECT_LT(gap, 8.5) << year << ' ' << i;
            EXPECT_EQ(static_cast<int>(e.phase), (static_cast<int>(entries[i - 1].phase) + 1) % 4);
        }
    }
}

TEST(MoonPhases, SwitchIsEntry32Ja) {
    HolidayChoices choices;
    EXPECT_FALSE(MoonPhasesOn(choices));
    choices.SetEntry(32, "nein");
    EXPECT_FALSE(MoonPhasesOn(choices));
    choices.SetEntry(32, "ja");
    EXPECT_TRUE(MoonPhasesOn(choices));
    // Years far outside any use give no phase rather than a wrong one or a long loop.
    EXPECT_TRUE(MoonPhaseCalendar(2000000000).Entries().empty());
    EXPECT_EQ(MoonPhaseCalendar(2025).PhaseOn(0, 13), "");
}

}  // namespace
}  // namespace orvalo
