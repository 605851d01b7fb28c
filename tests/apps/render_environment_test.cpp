// orvalo-render in a session without a runtime folder and with a TMPDIR that cannot be used:
// the run must say exactly what it says in a sound session.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"
#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

using Result = test::RenderRun;

class RenderEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kCalendarKind, "1");
        doc.table.SetSlot(slot::kDayInfo, "3.5 Geburtstag Oma");
        ASSERT_EQ(SaveCalendarFile(doc, Path("wand.kal")), FileResult::Ok);
        QFile file(QString::fromStdString(Path("eine_datei")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kein Ordner");
    }

    std::string Path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // A run with XDG_RUNTIME_DIR taken away and TMPDIR set to tmpdir.
    Result Run(const std::vector<std::string>& args, const std::string& tmpdir) const {
        return test::RunRender(args, dir_.path().toStdString(), {{"TMPDIR", tmpdir}},
                               {"XDG_RUNTIME_DIR"});
    }

    // The same run in a session with its own runtime folder.
    Result SoundRun(const std::vector<std::string>& args) const {
        return test::RunRender(args, dir_.path().toStdString(),
                               {{"XDG_RUNTIME_DIR", dir_.path().toStdString()}});
    }

    static std::string Head(const std::string& path, qint64 bytes) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.read(bytes).toStdString() : std::string();
    }

    QTemporaryDir dir_;
};

// Each run once in a sound session, then with each TMPDIR that takes no folder: the same exit,
// the same messages, the same day lines, a whole PDF.
TEST_F(RenderEnvironment, AnUnusableTmpdirChangesNothing) {
    const std::vector<std::string> tmpdirs = {"/nonexistent/orvalo", Path("eine_datei"),
                                              Path("eine_datei/darunter")};
    const std::vector<std::vector<std::string>> runs = {
        {"wand.kal", "--days"},
        {"wand.kal", "--pdf", "wand.pdf"},
        {"wand.kal", "--preview", "--png", "wand.png"},
    };
    for (const std::vector<std::string>& args : runs) {
        const Result sound = SoundRun(args);
        ASSERT_EQ(sound.exitCode, 0) << args[1] << ": " << sound.err;
        for (const std::string& tmpdir : tmpdirs) {
            SCOPED_TRACE(args[1] + " with TMPDIR=" + tmpdir);
            QFile::remove(QString::fromStdString(Path("wand.pdf")));
            QFile::remove(QString::fromStdString(Path("wand.png")));
            const Result r = Run(args, tmpdir);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, sound.err);
            EXPECT_EQ(r.out, sound.out);
        }
        if (args[1] == "--pdf") {
            EXPECT_EQ(Head(Path("wand.pdf"), 5), "%PDF-");
        } else if (args[1] == "--preview") {
            EXPECT_EQ(Head(Path("wand.png"), 4), "\x89PNG");
        }
    }
}

// The runtime folder the tool makes for itself goes with the run, in TMPDIR as without it.
TEST_F(RenderEnvironment, ItsOwnRuntimeFolderIsRemovedAfterTheRun) {
    QTemporaryDir tmpdir;
    ASSERT_TRUE(tmpdir.isValid());
    for (const char* output : {"--days", "--pdf"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> args = {"wand.kal", output};
        if (std::string(output) == "--pdf") args.push_back("wand.pdf");
        const Result r = Run(args, tmpdir.path().toStdString());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(
            QDir(tmpdir.path())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    }
}

TEST_F(RenderEnvironment, AReadOnlyTmpdirChangesNothing) {
    test::SmallFileSystem disk("tmpdir");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    ASSERT_TRUE(disk.MakeReadOnly());
    const Result sound = SoundRun({"wand.kal", "--pdf", "wand.pdf"});
    ASSERT_EQ(sound.exitCode, 0) << sound.err;
    QFile::remove(QString::fromStdString(Path("wand.pdf")));
    const Result r = Run({"wand.kal", "--pdf", "wand.pdf"}, disk.Dir());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, sound.err);
    EXPECT_EQ(Head(Path("wand.pdf"), 5), "%PDF-");
    EXPECT_TRUE(disk.Names().empty());
}

}  // namespace
}  // namespace orvalo
