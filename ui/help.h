#pragma once
// The help of the program: an HTML page shipped beside the program (Tallydesk)
// or inside it (KVinstal), shown in a window of the program, so no browser is
// needed. F1 opens it at the section of the window it was asked from.

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;

namespace kv::ui {

inline constexpr QLatin1StringView kHelpFileName{"Tallydesk.html"};
inline constexpr QStringView kHelpCaption{u"Nápověda"};

// The address of the help page in `programDir` with the context number as
// its fragment (none for 0); empty when the page is not there.
QUrl helpUrl(const QString& programDir, int context = 0);

// The window the help is read in: the page, "Zavřít", Esc closes it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // `programName` completes the caption ("Nápověda – Tallydesk").
    explicit HelpWindow(const QString& programName, QWidget* parent = nullptr);

    // Loads `page` (a file or a resource, with the section as its fragment)
    // and scrolls to the section.
    void showPage(const QUrl& page);
    QTextBrowser* browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextBrowser* m_browser;
};

// Shows the help file `file` at `section` (the top when empty) in a help
// window over the active window, until the user closes it. A missing file
// is said in a warning box, with where it was looked for.
void showHelp(const QString& programName, const QString& file, const QString& section = {});

// Tallydesk's help: kHelpFileName in `programDir`, at the context number.
void openHelp(const QString& programDir, int context = 0);

} // namespace kv::ui
