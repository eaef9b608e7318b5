#pragma once
// "Export dat": the choice of where the export file goes (the root of a USB
// disk, or the "Export/" folder of the program folder), the verified copy and
// the report of where the file now is.

#include "storage/vysledky.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;

namespace kv::platform {
class Drives;
class Messages;
struct TZarExp;
} // namespace kv::platform

namespace kv::shell {

// The item of a removable drive, and the last item, the program's export
// folder on the hard disk ("do adresáře /opt/Volby/Export ").
QString driveItem(const QString& mountPoint);
QString hardDiskItem(const QString& programDir);
// The line under the list that names the chosen target whole: a drive's
// name, size, free space and mount point; the hard-disk folder.
QString driveDescription(const platform::TZarExp& drive);
QString hardDiskDescription(const QString& programDir);
// Whether an item of the list names the hard-disk folder.
bool isHardDiskItem(const QString& item);

// The result dialog's texts after a successful export of `fileName`.
struct ExportReport {
    QString title;
    QString body;
    QString mountPoint; // a drive export: the drive the result dialog offers to remove
};
ExportReport hardDiskReport(const QString& fileName, const QString& programDir);
// `item` is the list's item of the drive mounted at `mountPoint`.
ExportReport driveReport(const QString& fileName, const QString& item, const QString& mountPoint);

class TZ_ExportDat_F : public QDialog {
    Q_OBJECT
public:
    // Shows the result of a successful export modally (the title line, the
    // body and the drive that may be removed, empty for the hard disk).
    using ShowResult = std::function<void(const ExportReport&)>;

    TZ_ExportDat_F(platform::Drives& drives, platform::Messages& messages, QString programDir,
                   ShowResult showResult, QWidget* parent = nullptr);

    // Shows the dialog modally for the precinct `ctx`; true when the export
    // file was written and its result shown.
    bool exportuj(const PrecinctContext& ctx);
    bool exportDone() const { return m_exportDone; }

    // Rebuilds the list of targets from the drives that hold a medium and
    // selects the first one ("Znovu načíst zařízení" does the same).
    void NactiSeznam();

    // The folder an export goes to, with a trailing "/": the export folder
    // of the program for the hard-disk item, else the item's drive.
    QString targetDirectory() const;
    // The line under the list for the chosen target.
    QString descriptionText() const;

    // "Zrušit" and Esc: no export.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ulozitClick();
    void editTextChanged(const QString& text);
    void showDescription();

    platform::Drives& m_drives;
    platform::Messages& m_messages;
    QString m_programDir;
    ShowResult m_showResult;
    PrecinctContext m_ctx;
    QComboBox* m_seznam;
    QLabel* m_popis;
    bool m_exportDone = false;
};

} // namespace kv::shell
