#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

using Result = test::RenderRun;

std::string Fixture(const char* name) { return std::string(ORVALO_TEST_DATA) + "/import/" + name; }

struct ImportRun {
    QTemporaryDir dir;
    std::string Path(const char* name) const {
        return QDir(dir.path()).filePath(name).toStdString();
    }
    Result Run(const std::vector<std::string>& args) const {
        return test::RunRender(args, dir.path().toStdString(), {{"TZ", "Europe/Berlin"}});
    }
    std::string Calendar(const char* name, const char* kind) const {
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kDayInfo, "24.12 Bei Oma\r\n3.5 Zahnarzt");
        doc.table.SetSlot(slot::kCalendarKind, kind);
        const std::string path = Path(name);
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        return path;
    }
};

std::string Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

TEST(OrvaloRenderImport, SavesTheNotesAndASecondImportChangesNothing) {
    ImportRun r;
    const std::string kal = r.Calendar("familie.kal", "1");
    const std::vector<std::string> imports = {"--import", Fixture("yearly_birthday.ics"),
                                              "--import", Fixture("umlauts_21.vcf"),
                                              "--import", Fixture("weekly_exception.ics")};
    std::vector<std::string> args = {kal, "--save", r.Path("eins.kal"), "--days"};
    args.insert(args.end(), imports.begin(), imports.end());
    const Result first = r.Run(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* line : {"3.5. Mo|||Zahnarzt; Geburtstag Oma|-",
                             "12.7. Mo|||Geburtstag Jürgen Müller-Lüdenscheid|-", "19.1. Di||||-",
                             "26.1. Di|||\xC2\xA0"
                             "19:30 Chorprobe|-"})
        EXPECT_NE(first.out.find(std::string("\n") + line + "\n"), std::string::npos) << line;

    args = {r.Path("eins.kal"), "--save", r.Path("zwei.kal")};
    args.insert(args.end(), imports.begin(), imports.end());
    ASSERT_EQ(r.Run(args).exitCode, 0);
    EXPECT_EQ(Bytes(r.Path("zwei.kal")), Bytes(r.Path("eins.kal")));
}

TEST(OrvaloRenderImport, ARefusedFileStopsTheRunBeforeAnythingIsWritten) {
    ImportRun r;
    const std::string kal = r.Calendar("familie.kal", "1");
    const std::string letter = r.Path("brief.ics");
    {
        QFile f(QString::fromStdString(letter));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Liebe Oma,\r\n");
    }
    const Result result = r.Run({kal, "--import", Fixture("yearly_birthday.ics"), "--import",
                                 letter, "--save", r.Path("neu.kal")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(letter + " ist keine iCalendar- oder vCard-Datei."),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(r.Path("neu.kal"))));
    EXPECT_EQ(r.Run({kal, "--import"}).exitCode, 2);
}

}  // namespace
}  // namespace orvalo
