#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// An iCalendar text of the given events, and one event of the given lines.
inline std::string Calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvalo//Test//DE\r\n" + events +
           "END:VCALENDAR\r\n";
}

inline std::string Event(const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// Sets the machine's zone (or none) for as long as it lives.
class MachineZone {
  public:
    explicit MachineZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        hadTz_ = std::getenv("TZ") != nullptr;
        if (zone == nullptr) {
            unsetenv("TZ");
        } else {
            setenv("TZ", zone, 1);
        }
        tzset();
    }
    ~MachineZone() {
        if (hadTz_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    MachineZone(const MachineZone&) = delete;
    MachineZone& operator=(const MachineZone&) = delete;

  private:
    std::string old_;
    bool hadTz_ = false;
};

// Local times are those of Berlin whatever the machine says, so the expected notes hold
// everywhere.
class BerlinTime : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
            << "the time zone data (tzdata) is missing";
        zone_.emplace("Europe/Berlin");
    }
    void TearDown() override { zone_.reset(); }

  private:
    std::optional<MachineZone> zone_;
};

}  // namespace orvalo
