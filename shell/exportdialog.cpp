/*
 * Offers the targets for the export file, copies the file to the chosen one and reports the
 * result. Each showing makes NactiSeznam fill the list with the drives that withMedium keeps,
 * followed by the export folder on the hard disk. The item's text then steers the rest: its prefix
 * marks the hard disk, and for a drive the matching item's data gives the mount point. exportuj is
 * the way in; it stores the precinct's context, runs the dialog and returns m_exportDone, which
 * ulozitClick sets after a finished export.
 */
#include "shell/exportdialog.h"

#include "platform/drives.h"
#include "platform/messages.h"
#include "storage/exportfile.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/help.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

constexpr int kHelpContextExport = 80;
const QString kDriveSuffix = u" - vyjímatelné zařízení"_s;
const QString kHardDiskPrefix = u"do adresáře"_s; // 11 characters
// Qt::UserRole itself is taken: addItem stores each drive's mount point there.
constexpr int kDescriptionRole = Qt::UserRole + 1;
// Said of the file after every successful export.
const QString kPredatZapis =
    u"\r\rS tímto souborem je nutno na PM předat jen zápis,\r který bude nyní vytisknut."
    u"\rZápis je nutno vytisknout ve 2 kopiích."_s;

QString withSlash(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

// A size in decimal units, below ten with one decimal, the Czech way: "7,5 GB".
QString czechSize(qint64 bytes) {
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // Stops at the last entry of units. 7 500 000 000 bytes are divided three times, giving 7.5
    // and "GB".
    while (value >= 1000.0 && unit < 4) {
        value /= 1000.0;
        ++unit;
    }
    // The decimal is for scaled values below ten: 7.5 GB gives "7,5 GB", 16 GB gives "16 GB", and
    // 7 bytes stay "7 B".
    const int decimals = unit > 0 && value < 10.0 ? 1 : 0;
    return QLocale(QLocale::Czech).toString(value, 'f', decimals) + u' ' +
           QLatin1StringView(units[unit]);
}

} // namespace

QString driveDescription(const platform::TZarExp& drive) {
    // A desktop mounts a USB disk under its label (/media/<user>/<label>).
    const QString name = drive.Pozice.section(u'/', -1);
    QString text = u"USB disk „"_s + name + u"“"_s;
    // Without a positive size the free space is left out too. A full disk still shows "volno 0 B";
    // only a negative free space is dropped.
    if (drive.Size > 0) {
        text += u", "_s + czechSize(drive.Size);
        if (drive.Free >= 0)
            text += u" (volno "_s + czechSize(drive.Free) + u')';
    }
    return text + u",\npřipojený v "_s + drive.Pozice + u'/';
}

QString hardDiskDescription(const QString& programDir) {
    return u"Adresář na pevném disku tohoto počítače:\n"_s + withSlash(programDir) + u"Export/"_s;
}

QString driveItem(const QString& mountPoint) { return mountPoint + kDriveSuffix; }

QString hardDiskItem(const QString& programDir) {
    return kHardDiskPrefix + u' ' + withSlash(programDir) + u"Export "_s;
}

// The 11 must follow the length of kHardDiskPrefix: with any other number the comparison would
// fail for the hard disk's own item.
bool isHardDiskItem(const QString& item) { return item.left(11) == kHardDiskPrefix; }

ExportReport hardDiskReport(const QString& fileName, const QString& programDir) {
    return {u"Export dat na pevný disk proveden."_s,
            u"Soubor "_s + fileName + u"\rje uložen v adresáři "_s + withSlash(programDir) +
                u"Export.\rVe správci souborů jej překopírujte na USB disk."_s + kPredatZapis,
            {}};
}

// The item must be one made by driveItem for this mount point. With "/media/u/KLIC", 13 characters
// long, mid(16) also skips the " - " and leaves "vyjímatelné zařízení".
ExportReport driveReport(const QString& fileName, const QString& item, const QString& mountPoint) {
    // What follows the drive in its item: always "vyjímatelné zařízení".
    const QString what = item.mid(mountPoint.size() + 3).trimmed();
    return {u"Export dat na "_s + what + u" proveden."_s,
            u"Soubor "_s + fileName + u"\rje uložen na "_s + what + u" v jednotce "_s +
                withSlash(mountPoint) + u'.' + kPredatZapis,
            mountPoint};
}

TZ_ExportDat_F::TZ_ExportDat_F(platform::Drives& drives, platform::Messages& messages,
                               QString programDir, ShowResult showResult, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_drives(drives),
      m_messages(messages), m_programDir(std::move(programDir)),
      m_showResult(std::move(showResult)), m_seznam(new QComboBox(this)),
      m_popis(new QLabel(this)) {
    setWindowTitle(u"Export dat"_s);
    // Wider than the list once was, with a line under it: each drive's
    // name, size and place are read whole, also with large text.
    setFixedSize(560, 240);
    ui::fitToScreen(this);

    auto* label = new QLabel(u"Zvolte zařízení, na které chcete data exportovat"_s, this);
    label->setObjectName(u"Z_ExportDat_Lbl"_s);
    label->setGeometry(10, 16, 540, 22);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ui::arial(14));
    label->setBuddy(m_seznam);

    m_seznam->setObjectName(u"Z_SeznZar_CB"_s);
    m_seznam->setGeometry(24, 50, 512, 26);
    // The text can be typed over, but editTextChanged restores the first item when it matches
    // none. NoInsert keeps Enter from adding typed text to the list.
    m_seznam->setEditable(true);
    m_seznam->setInsertPolicy(QComboBox::NoInsert);
    m_seznam->setCompleter(nullptr);
    m_seznam->view()->setTextElideMode(Qt::ElideNone);
    m_seznam->installEventFilter(this);
    // In an editable combo box the line edit receives the typed keys, so filtering the combo box
    // alone would miss Enter.
    m_seznam->lineEdit()->installEventFilter(this);
    connect(m_seznam, &QComboBox::editTextChanged, this, &TZ_ExportDat_F::editTextChanged);
    connect(m_seznam, &QComboBox::currentIndexChanged, this, &TZ_ExportDat_F::showDescription);

    m_popis->setObjectName(u"Z_Popis_Lbl"_s);
    m_popis->setGeometry(24, 80, 512, 44);
    m_popis->setWordWrap(true);
    // The text contains the disk's label, which could otherwise be taken for markup.
    m_popis->setTextFormat(Qt::PlainText);

    auto* znovu = new QPushButton(u"Znovu načíst zařízení"_s, this);
    znovu->setObjectName(u"Z_ZnovuNacist_Btn"_s);
    znovu->setGeometry(190, 132, 180, 28);
    connect(znovu, &QPushButton::clicked, this,
            [this] { ui::runGuarded(m_messages, [this] { NactiSeznam(); }); });

    auto* ulozit =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), u"Uložit"_s, this);
    ulozit->setObjectName(u"Z_ExportDatOK_Btn"_s);
    ulozit->setGeometry(158, 188, 110, 32);
    // Enter saves; on another button Enter does what that one says.
    ulozit->setDefault(true);
    connect(ulozit, &QPushButton::clicked, this, &TZ_ExportDat_F::ulozitClick);

    auto* zrusit =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Zrušit"_s, this);
    zrusit->setObjectName(u"Z_ExportDatZrus_Btn"_s);
    zrusit->setGeometry(292, 188, 110, 32);
    connect(zrusit, &QPushButton::clicked, this, &TZ_ExportDat_F::reject);

    // Enter in the list moves on to "Uložit", so Enter, Enter exports to the
    // first target.
    setTabOrder(m_seznam, ulozit);
    setTabOrder(ulozit, zrusit);
    // The reload button stays last; right after the list it would receive the focus that Enter
    // moves on, and the second Enter would reload instead of saving.
    setTabOrder(zrusit, znovu);
}

// The context has to be in place before exec(), because ulozitClick reads it while the dialog
// runs. Cancelling or a failed copy leaves the answer false.
bool TZ_ExportDat_F::exportuj(const PrecinctContext& ctx) {
    m_ctx = ctx;
    m_exportDone = false;
    exec();
    return m_exportDone;
}

void TZ_ExportDat_F::NactiSeznam() {
    // Without the blocker, clear() and addItem() would call the two connected slots on a
    // half-filled list. For the same reason showDescription() is called by hand at the end.
    const QSignalBlocker quiet(m_seznam);
    m_seznam->clear();
    for (const platform::TZarExp& d : platform::withMedium(m_drives.NactiZarizeni())) {
        m_seznam->addItem(driveItem(d.Pozice), d.Pozice);
        m_seznam->setItemData(m_seznam->count() - 1, driveDescription(d), kDescriptionRole);
    }
    // Added last and without a mount point, so index 0 is the first drive if there is one and the
    // hard disk otherwise. The list therefore has at least this item.
    m_seznam->addItem(hardDiskItem(m_programDir));
    m_seznam->setItemData(m_seznam->count() - 1, hardDiskDescription(m_programDir),
                          kDescriptionRole);
    m_seznam->setCurrentIndex(0);
    m_seznam->setEditText(m_seznam->itemText(0));
    m_seznam->setFocus();
    // The open list is as wide as its longest item.
    int widest = 0;
    for (int i = 0; i < m_seznam->count(); ++i)
        widest = std::max(widest, m_seznam->fontMetrics().horizontalAdvance(m_seznam->itemText(i)));
    m_seznam->view()->setMinimumWidth(widest + 2 * m_seznam->view()->frameWidth() + 24);
    showDescription();
}

// A drive's directory is the mount point stored with the item of the same text. The hard disk's
// item has no such data, so its path is built from the program folder.
QString TZ_ExportDat_F::targetDirectory() const {
    const QString item = m_seznam->currentText();
    if (isHardDiskItem(item))
        return withSlash(m_programDir) + u"Export/"_s;
    const int index = m_seznam->findText(item, Qt::MatchExactly);
    return withSlash(m_seznam->itemData(index).toString());
}

void TZ_ExportDat_F::ulozitClick() {
    ui::runGuarded(m_messages, [this] {
        const QString item = m_seznam->currentText();
        const bool hardDisk = isHardDiskItem(item);
        QString target = targetDirectory();
        ExportCopyResult copy;
        // A folder that cannot be had puts its reason into copy. That skips the copying below and
        // leads to the same failure message as a failed copy.
        if (hardDisk) {
            const ExportFolder folder = hardDiskExportFolder(m_programDir);
            copy.reason = folder.reason;
            target = folder.path;
        }
        if (copy.reason.isEmpty())
            copy = KopirujVysledky(m_ctx.dataDir, target, m_ctx.obec, ResultsKind::Confirmed,
                                   m_ctx.okrsek);
        if (!copy.ok()) {
            // The plain fact, then why and which file: the commission must
            // know whether to free the disk or take another one.
            qWarning("Export: %s", qUtf8Printable(copy.reason));
            m_messages.plain(u"Export se nepovedl.\r\r"_s + copy.reason);
            // done() does not pass through reject(), so the notice of a cancelled export does not
            // follow the failure message.
            done(QDialog::Rejected);
            return;
        }
        const QString fileName = exportFileName(m_ctx.obec, m_ctx.okrsek);
        const int index = m_seznam->findText(item, Qt::MatchExactly);
        m_showResult(hardDisk ? hardDiskReport(fileName, m_programDir)
                              : driveReport(fileName, item, m_seznam->itemData(index).toString()));
        // Set once the result callback has returned, so exportuj reports success, and printing
        // begins, only after the result was shown.
        m_exportDone = true;
        done(QDialog::Accepted);
    });
}

// Lets through only text equal to a whole item; anything else brings back the first item,
// selected. An empty list has no item to return to. The blocker keeps the correction from calling
// this slot again, which is why the description is refreshed by hand.
void TZ_ExportDat_F::editTextChanged(const QString& text) {
    if (m_seznam->count() == 0 || m_seznam->findText(text, Qt::MatchExactly) >= 0)
        return;
    const QSignalBlocker quiet(m_seznam);
    m_seznam->setCurrentIndex(0);
    m_seznam->setEditText(m_seznam->itemText(0));
    m_seznam->lineEdit()->selectAll();
    showDescription();
}

void TZ_ExportDat_F::showDescription() {
    const QString text = m_seznam->currentData(kDescriptionRole).toString();
    m_popis->setText(text);
    // Read with the list by a screen reader.
    m_seznam->setAccessibleDescription(QString(text).replace(u'\n', u' '));
}

QString TZ_ExportDat_F::descriptionText() const { return m_popis->text(); }

// The dialog is reused, so each showing clears the last result and reads the drives again.
void TZ_ExportDat_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
    m_exportDone = false;
    ui::runGuarded(m_messages, [this] { NactiSeznam(); });
}

void TZ_ExportDat_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ui::openHelp(m_programDir, kHelpContextExport);
        return;
    }
    // QDialog turns Enter into a click on the default button and Esc into reject().
    QDialog::keyPressEvent(event);
}

bool TZ_ExportDat_F::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Consumes the key; passed on, the first Enter would already press "Uložit".
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached by "Zrušit" and by Esc. The base call closes the dialog before the notice appears.
void TZ_ExportDat_F::reject() {
    m_exportDone = false;
    QDialog::reject();
    m_messages.information(windowTitle(), u"Export byl zrušen: data nebyla exportována a zápis "
                                          u"nebyl vytištěn."_s);
}

} // namespace kv::shell
