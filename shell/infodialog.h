#pragma once
// The information dialog of the export: a title line, a body and OK. The
// counting sheet uses it, plainly, to tell the user what is about to print.
// After an export to a USB disk it also offers the disk's safe removal, so
// the user can take the disk out before the record prints.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kv::platform {
class Drives;
class Messages;
} // namespace kv::platform

namespace kv::shell {

inline constexpr QStringView kInfoDialogCaption{u"Export dat a tisk zápisu"};

class TZ_infoE_F : public QDialog {
    Q_OBJECT
public:
    explicit TZ_infoE_F(QWidget* parent = nullptr);

    // Sets the caption, the title line and the body ("\r" breaks a line).
    void setTexts(const QString& caption, const QString& title, const QString& body);
    // setTexts, then shows the dialog modally until OK.
    void showModal(const QString& caption, const QString& title, const QString& body);

    // Shows the result of an export modally. With a mount point (an export
    // to a removable drive) the removal button offers that drive's safe
    // removal until the dialog closes; its outcome is told through
    // `messages`.
    void showExportResult(const QString& title, const QString& body, platform::Drives& drives,
                          platform::Messages& messages, const QString& mountPoint);

    // After the record printed: when the last export's disk was not removed
    // from its result and is still in, the dialog offers its removal again.
    void offerPendingRemoval(platform::Drives& drives, platform::Messages& messages);

    // The removal button is shown for `mountPoint` from now on, until
    // withdrawRemoval (showExportResult does both around its showing).
    void offerRemoval(platform::Drives& drives, platform::Messages& messages,
                      const QString& mountPoint);
    void withdrawRemoval();

    QString titleText() const;
    QString bodyText() const;
    QPushButton* odebratButton() const { return m_odebrat; }

    // The message after a successful removal of the drive at `mountPoint`.
    static QString removedText(const QString& mountPoint);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void odebratClick();
    void placeButtons();

    QLabel* m_titulek2;
    QLabel* m_titulek3;
    QPushButton* m_ok;
    QPushButton* m_odebrat;
    platform::Drives* m_drives = nullptr;
    platform::Messages* m_messages = nullptr;
    QString m_mountPoint;
    bool m_removed = false;   // the offered disk was removed
    QString m_pendingRemoval; // the last export's disk, not removed from its result
};

} // namespace kv::shell
