#include "calendar/moon_phases.h"

#include <cmath>
#include <numbers>

#include "calendar/civil_days.h"
#include "calendar/german_civil_time.h"

namespace orvalo {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kLunationsPerYear = 12.3685;

double Sin(double degrees) { return std::sin(std::fmod(degrees, 360.0) * kDegree); }
double Cos(double degrees) { return std::cos(std::fmod(degrees, 360.0) * kDegree); }

struct Term {
    double coefficient;
    int e;  // power of E
    int m, mPrime, f;
    int omega = 0;
};

// Table 49.A: new moon and full moon, sine terms of M, M', F and the node.
constexpr Term kNewMoon[] = {
    {-0.40720, 0, 0, 1, 0}, {0.17241, 1, 1, 0, 0},    {0.01608, 0, 0, 2, 0},
    {0.01039, 0, 0, 0, 2},  {0.00739, 1, -1, 1, 0},   {-0.00514, 1, 1, 1, 0},
    {0.00208, 2, 2, 0, 0},  {-0.00111, 0, 0, 1, -2},  {-0.00057, 0, 0, 1, 2},
    {0.00056, 1, 1, 2, 0},  {-0.00042, 0, 0, 3, 0},   {0.00042, 1, 1, 0, 2},
    {0.00038, 1, 1, 0, -2}, {-0.00024, 1, -1, 2, 0},  {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0}, {0.00004, 0, 0, 2, -2},   {0.00004, 0, 3, 0, 0},
    {0.00003, 0, 1, 1, -2}, {0.00003, 0, 0, 2, 2},    {-0.00003, 0, 1, 1, 2},
    {0.00003, 0, -1, 1, 2}, {-0.00002, 0, -1, 1, -2}, {-0.00002, 0, 1, 3, 0},
    {0.00002, 0, 0, 4, 0},
};

constexpr Term kFullMoon[] = {
    {-0.40614, 0, 0, 1, 0}, {0.17302, 1, 1, 0, 0},    {0.01614, 0, 0, 2, 0},
    {0.01043, 0, 0, 0, 2},  {0.00734, 1, -1, 1, 0},   {-0.00515, 1, 1, 1, 0},
    {0.00209, 2, 2, 0, 0},  {-0.00111, 0, 0, 1, -2},  {-0.00057, 0, 0, 1, 2},
    {0.00056, 1, 1, 2, 0},  {-0.00042, 0, 0, 3, 0},   {0.00042, 1, 1, 0, 2},
    {0.00038, 1, 1, 0, -2}, {-0.00024, 1, -1, 2, 0},  {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0}, {0.00004, 0, 0, 2, -2},   {0.00004, 0, 3, 0, 0},
    {0.00003, 0, 1, 1, -2}, {0.00003, 0, 0, 2, 2},    {-0.00003, 0, 1, 1, 2},
    {0.00003, 0, -1, 1, 2}, {-0.00002, 0, -1, 1, -2}, {-0.00002, 0, 1, 3, 0},
    {0.00002, 0, 0, 4, 0},
};

constexpr Term kQuarter[] = {
    {-0.62801, 0, 0, 1, 0},    {0.17172, 1, 1, 0, 0},    {-0.01183, 1, 1, 1, 0},
    {0.00862, 0, 0, 2, 0},     {0.00804, 0, 0, 0, 2},    {0.00454, 1, -1, 1, 0},
    {0.00204, 2, 2, 0, 0},     {-0.00180, 0, 0, 1, -2},  {-0.00070, 0, 0, 1, 2},
    {-0.00040, 0, 0, 3, 0},    {-0.00034, 1, -1, 2, 0},  {0.00032, 1, 1, 0, 2},
    {0.00032, 1, 1, 0, -2},    {-0.00028, 2, 2, 1, 0},   {0.00027, 1, 1, 2, 0},
    {-0.00017, 0, 0, 0, 0, 1}, {-0.00005, 0, -1, 1, -2}, {0.00004, 0, 0, 2, 2},
    {-0.00004, 0, 1, 1, 2},    {0.00004, 0, -2, 1, 0},   {0.00003, 0, 1, 1, -2},
    {0.00003, 0, 3, 0, 0},     {0.00002, 0, 0, 2, -2},   {0.00002, 0, -1, 1, 2},
    {-0.00002, 0, 1, 3, 0},
};

// The planetary arguments A1 to A14: constant, rate per lunation and coefficient.
struct Planetary {
    double constant, rate, coefficient;
};
constexpr Planetary kPlanetary[] = {
    {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

}  // namespace

bool MoonPhasesOn(const HolidayChoices& choices) { return choices.Entry(kMoonPhasesEntry) == "ja"; }

std::string_view MoonPhaseName(MoonPhase phase) {
    switch (phase) {
        case MoonPhase::Neumond:
            return "Neumond";
        case MoonPhase::ErstesViertel:
            return "Erstes Viertel";
        case MoonPhase::Vollmond:
            return "Vollmond";
        case MoonPhase::LetztesViertel:
            return "Letztes Viertel";
    }
    return {};
}

double MoonPhaseJde(double k) {
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde =
        2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mPrime =
        201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f =
        160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;

    const double fraction = k - std::floor(k);
    const bool quarter = std::fabs(fraction - 0.25) < 0.01 || std::fabs(fraction - 0.75) < 0.01;
    const bool full = std::fabs(fraction - 0.5) < 0.01;
    auto sum = [&](const auto& terms) {
        double s = 0;
        for (const Term& term : terms) {
            const double factor = term.e == 0 ? 1 : term.e == 1 ? e : e * e;
            const double argument =
                term.m * m + term.mPrime * mPrime + term.f * f + term.omega * omega;
            s += term.coefficient * factor * Sin(argument);
        }
        return s;
    };
    if (quarter) {
        jde += sum(kQuarter);
        const double w = 0.00306 - 0.00038 * e * Cos(m) + 0.00026 * Cos(mPrime) -
                         0.00002 * Cos(mPrime - m) + 0.00002 * Cos(mPrime + m) +
                         0.00002 * Cos(2 * f);
        jde += fraction < 0.5 ? w : -w;
    } else {
        jde += full ? sum(kFullMoon) : sum(kNewMoon);
    }
    double planetary = 0;
    for (std::size_t i = 0; i < std::size(kPlanetary); ++i) {
        double argument = kPlanetary[i].constant + kPlanetary[i].rate * k;
        if (i == 0) argument -= 0.009173 * t2;
        planetary += kPlanetary[i].coefficient * Sin(argument);
    }
    return jde + planetary;
}

double DeltaTSeconds(double year) {
    if (year >= 1900 && year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * t * t * t * t;
    }
    if (year >= 1920 && year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year >= 1941 && year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year >= 1961 && year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year >= 1986 && year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    if (year >= 2005 && year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100;
    if (year >= 2050 && year < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - year);
    return -20 + 32 * u * u;
}

double JulianDayUt(int year, int month, int day, int hour, int minute, double second) {
    const double days = static_cast<double>(DaysFromCivil(year, month, day));
    return kUnixEpochJd + days + (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

CivilTime GermanTime(double jdUt) {
    double seconds = (jdUt - kUnixEpochJd) * kSecondsPerDay;
    seconds += GermanUtcOffsetSeconds(static_cast<long long>(std::floor(seconds)));
    const double wholeMinutes = std::floor(seconds / 60 + 1e-6);
    const long long minutes = static_cast<long long>(wholeMinutes);
    const long long days = (minutes >= 0 ? minutes : minutes - 1439) / 1440;
    const long long ofDay = minutes - days * 1440;
    const CivilDay date = CivilFromDays(days);
    return {static_cast<int>(date.year), date.month, date.day, static_cast<int>(ofDay / 60),
            static_cast<int>(ofDay % 60)};
}

MoonPhaseCalendar::MoonPhaseCalendar(int year) {
    // Far outside the span of the polynomials the phases mean nothing; keep the loops short.
    if (year < -4000 || year > 8000) return;
    const double first = std::floor((year - 2000 - 0.1) * kLunationsPerYear);
    const double last = std::ceil((year - 2000 + 1.1) * kLunationsPerYear);
    constexpr MoonPhase kOrder[4] = {MoonPhase::Neumond, MoonPhase::ErstesViertel,
                                     MoonPhase::Vollmond, MoonPhase::LetztesViertel};
    for (double k = first; k <= last; ++k) {
        for (int q = 0; q < 4; ++q) {
            const double lunation = k + q * 0.25;
            const double jde = MoonPhaseJde(lunation);
            const double approximateYear = 2000 + lunation / kLunationsPerYear;
            const double jdUt = jde - DeltaTSeconds(approximateYear) / kSecondsPerDay;
            const CivilTime local = GermanTime(jdUt);
            if (local.year != year) continue;
            entries_.push_back({kOrder[q], jdUt, local});
            byDate_[static_cast<std::size_t>(local.month)][static_cast<std::size_t>(local.day)] =
                static_cast<signed char>(q + 1);
        }
    }
}

std::string_view MoonPhaseCalendar::PhaseOn(int day, int month) const {
    if (day < 1 || day > 31 || month < 1 || month > 12) return {};
    const int q = byDate_[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
    if (q == 0) return {};
    constexpr MoonPhase kOrder[4] = {MoonPhase::Neumond, MoonPhase::ErstesViertel,
                                     MoonPhase::Vollmond, MoonPhase::LetztesViertel};
    return MoonPhaseName(kOrder[q - 1]);
}

}  // namespace orvalo
