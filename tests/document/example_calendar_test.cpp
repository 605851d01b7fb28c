#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/calendar_file.h"

namespace orvalo {
namespace {

// The start document that ships in examples/: a wall calendar for a family, with a note on a
// dozen days, pictures for the picture calendars and a birthday for the biorhythm bars.
Document ExampleDocument() {
    Document doc;
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    constexpr std::array<const char*, 12> kPictures = {
        "januar", "februar", "maerz",     "april",   "mai",      "juni",
        "juli",   "august",  "september", "oktober", "november", "dezember"};
    for (int month = 1; month <= 12; ++month)
        doc.table.SetSlot(month, std::string("bilder/") + kPictures[month - 1] + ".bmp");
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo,
                      "1.1 Neujahrsempfang\r\n"
                      "6.1 Sternsinger kommen\r\n"
                      "14.2 Valentinstag\r\n"
                      "10.3.1990 Geburtstag Papa\r\n"
                      "3.5 Geburtstag Oma\r\n"
                      "03.06. Sommerfest Kita\r\n"
                      "21.6 Grillabend\r\n"
                      "15.08.2027 Urlaub Ostsee\r\n"
                      "1.9 Schulanfang Lena\r\n"
                      "3.10 Wanderung im Harz\r\n"
                      "11.11 Martinsumzug\r\n"
                      "6.12 Stiefel rausstellen\r\n"
                      "24.12 Heiligabend bei Oma\r\n"
                      "31.12 Silvester bei Müllers");
    doc.table.SetSlot(slot::kHeading, "Familienkalender 2027");
    doc.table.SetSlot(slot::kBottomLine, "Ein gutes Jahr wünscht Familie Berger");
    doc.table.SetSlot(slot::kCalendarKind, "1");
    doc.table.SetSlot(slot::kBirthDay, "10");
    doc.table.SetSlot(slot::kBirthMonth, "3");
    doc.table.SetSlot(slot::kBirthYear, "1990");
    doc.table.SetSlot(slot::kBiorhythm, "aus");
    doc.table.SetSlot(slot::kPageFormat, "an");
    return doc;
}

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(ExampleCalendar, FileIsWhatTheWriterMakesOfTheExampleDocument) {
    const std::string example = std::string(ORVALO_SOURCE_DIR) + "/examples/default.kal";
    const char* update = std::getenv("ORVALO_UPDATE_EXAMPLES");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_EQ(SaveCalendarFile(ExampleDocument(), example), FileResult::Ok);
    }

    QTemporaryDir dir;
    const QString written = dir.filePath("default.kal");
    ASSERT_EQ(SaveCalendarFile(ExampleDocument(), written.toStdString()), FileResult::Ok);
    EXPECT_EQ(ReadBytes(QString::fromStdString(example)), ReadBytes(written))
        << "rewrite with ORVALO_UPDATE_EXAMPLES=1";

    Document loaded;
    ASSERT_EQ(LoadCalendarFile(loaded, example), FileResult::Ok);
    const Document expected = ExampleDocument();
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(loaded.table.Slot(n), expected.table.Slot(n)) << n;
    EXPECT_EQ(loaded.ColourPrinting, "an");
    EXPECT_EQ(loaded.PrintHolidays, "an");
}

}  // namespace
}  // namespace orvalo
