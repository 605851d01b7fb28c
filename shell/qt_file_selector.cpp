#include "shell/qt_file_selector.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform_qt/qt_text.h"

namespace orvalo {

namespace {

// The file selector: a typed pattern ("*.kal") is not taken as a file name; the selector
// stays open and shows the files it matches, as with any other pattern.
class CalendarFileDialog final : public QFileDialog {
  public:
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QString name = QFileInfo(files.front()).fileName();
            if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::string RunFileSelector(std::string_view mask, std::string_view proposedName,
                            FileSelectorPurpose purpose) {
    CalendarFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Fileselect"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The program asks itself before it replaces a file, in its own words and with
    // "Abbrechen" preselected; Qt's question would come on top of it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);  // names that do not exist may be typed
    dialog.setAcceptMode(purpose == FileSelectorPurpose::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    dialog.setNameFilter(ToQString(mask));
    dialog.setDirectory(QDir::currentPath());
    const QString proposed = ToQString(proposedName);
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (proposed.contains(QLatin1Char('/'))) dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : ToStdString(files.front());
}

}  // namespace orvalo
