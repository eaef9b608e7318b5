#pragma once
// The entry form on a demo precinct installed into a temporary folder, with
// the program around it played by plain objects: the records, the flags, a
// check run as the main window runs it, message boxes that answer from a
// queue, and a hand that answers the error dialog. Keys go to whatever has
// the focus, as on a keyboard.

#include "checks/kvchyby.h"
#include "entry/entryform.h"
#include "entry/entryhost.h"
#include "support/fakemessages.h"

#include <QList>
#include <QObject>
#include <QQueue>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class QTimer;

#include "storage/vysledky.h"

namespace kv::test {

class EntryFixture {
    QTemporaryDir m_tmp; // first: everything lives in it

public:
    // Installs precinct `okrsek` of `obec` from the demo code lists.
    explicit EntryFixture(const QString& obec = QStringLiteral("999999"), qint32 okrsek = 999);
    ~EntryFixture();

    bool isValid() const { return m_ok; }
    QString programDir;
    QString dataDir;
    PrecinctContext context() const;
    bool hasResults(ResultsKind kind) const;
    QString stav() const;

    TVysledky vysledky;
    THlasovani hlasovani;
    TKomiseList komise;
    FakeMessages messages;
    QList<Vybrano> vybranoPriKontrole; // how each check run was started
    int exportu = 0;                   // runs of the export command
    EntryHost host;

    // The form, created on first use, and shown as the main window shows it.
    TR_Vstupni_Form& form();
    bool showForm();

private:
    bool kontroly(Vybrano vybrano);

    bool m_ok = false;
    std::unique_ptr<TCisChyb> m_cisChyb;
    std::unique_ptr<TChybProt> m_chybProt;
    std::unique_ptr<TR_Vstupni_Form> m_form;
};

// Answers the error dialog whenever it opens: the next queued answer (true
// = "Opravit"), or `otherwise` when none is queued. Records every report.
class DialogHand : public QObject {
public:
    struct Report {
        QString title;
        QString text;
        QRect where; // the dialog with its frame, on the screen
        bool operator==(const Report&) const = default;
    };
    explicit DialogHand(TR_Vstupni_Form& form, bool otherwise = true);

    QQueue<bool> answers;
    bool otherwise;
    QList<Report> shown;
    QStringList titles() const;

private:
    void poll();
    TR_Vstupni_Form& m_form;
    QTimer* m_timer;
};

// Lets posted events (the Tab an Enter becomes, the queued reports) run.
// A cleared record with the demo precinct's header and plausible totals:
// 712 voters, 450 envelopes issued, 448 returned, 440 valid votes.
void demoHeader(TVysledky& v);

// Stores section III complete: members, the recorder and the delivering
// member ("HLASO.RCD", "KOMISE.RCD").
void storeCommission(EntryFixture& fx);

void settle();
// One key to the focused control, then settle().
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types text into the focused control (also letters outside Latin-1).
void type(const QString& text);
// Types a value and presses Enter.
void field(const QString& text);

QWidget* focused();
QString focusedName();

template <typename T = QWidget>
T* child(QObject& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace kv::test
