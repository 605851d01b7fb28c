#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "import/day_note.h"

namespace orvalo {

inline std::string ImportFixture(const std::string& name) {
    std::ifstream in(std::string(ORVALO_TEST_DATA) + "/import/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool operator==(const DayNote& a, const DayNote& b) {
    return a.month == b.month && a.day == b.day && a.text == b.text;
}

inline void PrintTo(const DayNote& n, std::ostream* out) {
    *out << n.day << "." << n.month << ". \"" << n.text << "\"";
}

// Local times are those of Berlin whatever the machine says, so the expected notes hold
// everywhere.
class BerlinTime : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
            << "the time zone data (tzdata) is missing";
        const char* old = std::getenv("TZ");
        hadTz_ = old != nullptr;
        if (hadTz_) oldTz_ = old;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool hadTz_ = false;
    std::string oldTz_;
};

}  // namespace orvalo
