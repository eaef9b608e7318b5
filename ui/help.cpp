#include "ui/help.h"

#include "platform/filenames.h"
#include "platform/fileread.h"
#include "ui/centre.h"
#include "ui/messageboxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kv::ui {

namespace {
// The help is a few hundred kilobytes of HTML.
constexpr qint64 kMaxHelpFileSize = 16 * 1024 * 1024;
} // namespace

QUrl helpUrl(const QString& programDir, int context) {
    const QString path = platform::joinPath(programDir, QString::fromLatin1(kHelpFileName));
    if (!QFileInfo(path).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    if (context != 0)
        url.setFragment(QString::number(context));
    return url;
}

HelpWindow::HelpWindow(const QString& programName, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_browser(new QTextBrowser(this)) {
    setObjectName(u"helpWindow"_s);
    setWindowTitle(kHelpCaption.toString() + u" – "_s + programName);
    m_browser->setObjectName(u"helpBrowser"_s);
    // Links out of the page go nowhere: there may be no browser, and the
    // help says everything itself.
    m_browser->setOpenExternalLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(u"Zavřít"_s);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);

    // Large enough to read a section without scrolling sideways, within
    // the screen.
    QSize size(760, 640);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
}

void HelpWindow::showPage(const QUrl& page) {
    QUrl document = page;
    document.setFragment({});
    if (m_browser->source() != document)
        m_browser->setSource(document);
    if (page.hasFragment())
        m_browser->scrollToAnchor(page.fragment());
    else
        m_browser->verticalScrollBar()->setValue(0);
}

void HelpWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
    m_browser->setFocus(Qt::OtherFocusReason);
}

void showHelp(const QString& programName, const QString& file, const QString& section) {
    const bool resource = file.startsWith(u':');
    if (!QFileInfo(file).isFile()) {
        QtMessages messages(programName);
        messages.warning(
            kHelpCaption.toString(),
            u"Nápověda není k dispozici: soubor nápovědy chybí.\r"_s + file +
                u"\rNápověda se instaluje spolu s programem z instalačního balíčku."_s);
        return;
    }
    // The browser reads the whole page itself: a file far beyond any help
    // page (a damaged or planted one) is not handed to it.
    if (!resource && QFileInfo(file).size() > kMaxHelpFileSize) {
        QtMessages messages(programName);
        messages.warning(kHelpCaption.toString(),
                         u"Nápověda není k dispozici: "_s +
                             platform::tooLargeReason(QFileInfo(file).size(), kMaxHelpFileSize) +
                             u".\r"_s + file);
        return;
    }
    QUrl page = resource ? QUrl(u"qrc"_s + file) : QUrl::fromLocalFile(file);
    if (!section.isEmpty())
        page.setFragment(section);
    HelpWindow window(programName, QApplication::activeWindow());
    window.showPage(page);
    // Over a modal dialog only a modal window can be used; the help is
    // read, closed, and the work goes on where it was.
    window.exec();
}

void openHelp(const QString& programDir, int context) {
    const QString file = platform::joinPath(programDir, QString::fromLatin1(kHelpFileName));
    showHelp(u"Tallydesk"_s, file, context != 0 ? QString::number(context) : QString());
}

} // namespace kv::ui
