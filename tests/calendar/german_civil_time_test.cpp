#include "calendar/german_civil_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace orvalo {
namespace {

constexpr long long kDay = 86400;

// Holds the clock against the system's time zone database for Berlin, whatever zone the
// machine runs in.
class BerlinClock : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
            GTEST_SKIP() << "no Europe/Berlin in /usr/share/zoneinfo (Debian package tzdata)";
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        hadTz_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static std::tm Local(long long instant) {
        const auto t = static_cast<std::time_t>(instant);
        std::tm tm{};
        localtime_r(&t, &tm);
        return tm;
    }

  private:
    std::string saved_;
    bool hadTz_ = false;
};

// 1894 to 2040, every full hour and the second before it (every change lies on one): the
// offset is the zone's, the summer times of 1916–18 and 1940–49 with their double summer
// times included.
TEST_F(BerlinClock, OffsetIsTheZoneDatabases) {
    const long long first = -2429913600LL;  // 1893-01-01, after Berlin's clock became CET
    const long long last = 2240524800LL;    // 2041-01-01
    int summerHours = 0;
    for (long long t = first + 366 * kDay; t < last; t += 3600) {
        for (long long at : {t - 1, t}) {
            const long gmtoff = Local(at).tm_gmtoff;
            ASSERT_EQ(GermanUtcOffsetSeconds(at), gmtoff) << "at " << at;
            if (at < 0 && gmtoff > 3600) ++summerHours;
        }
    }
    EXPECT_GT(summerHours, 0) << "the years before 1970 hold summer times";
}

// Every German day of those years begins at the instant GermanMidnight gives: local
// midnight, or the first instant of the day where the clock jumped over it.
TEST_F(BerlinClock, MidnightIsTheFirstInstantOfTheGermanDay) {
    for (long long day = -27759; day < 25933; ++day) {  // 1894-01-01 to 2040-12-31
        const long long midnight = GermanMidnight(day);
        const std::tm at = Local(midnight);
        const std::tm before = Local(midnight - 1);
        ASSERT_NE(at.tm_mday, before.tm_mday) << "day " << day;
        ASSERT_EQ((midnight + at.tm_gmtoff) / kDay, day) << "day " << day;
    }
}

}  // namespace
}  // namespace orvalo
