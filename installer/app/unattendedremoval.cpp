/*
 * Removes installations from the command line. runUnattendedRemoval turns the arguments into a
 * selection from the uninstaller's own removal list, passes it to Uninstaller::remove and reports
 * each line of the result. Questions raised meanwhile go to RemovalMessages, which answers them
 * from the command line. Nothing is removed until the whole selection has been resolved.
 */
#include "unattendedremoval.h"

#include "installer/removal.h"
#include "unattended.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// The unattended boxes, but the question about results not exported is
// answered Yes when the command line says so.
class RemovalMessages : public StreamMessages {
public:
    RemovalMessages(QTextStream& stream, bool removeNotExported)
        : StreamMessages(stream), m_removeNotExported(removeNotExported) {}
    bool question(const QString& caption, const QString& text,
                  platform::DefaultButton defaultButton) override {
        // The option works by replacing the default button, which the base class then writes out
        // and returns. With it every question gets Yes, so the hint below appears only without it.
        const bool yes = StreamMessages::question(
            caption, text, m_removeNotExported ? platform::DefaultButton::Yes : defaultButton);
        // The one question answered No here is the one about results not
        // exported: say how to remove them after all.
        if (!yes)
            plain(u"Okrsek s neexportovanými výsledky odeberete volbou --i-neexportovana."_s);
        return yes;
    }

private:
    bool m_removeNotExported;
};

} // namespace

bool isRemovalCommand(const QStringList& arguments) {
    // The first argument is the name the program was started under. The test for an empty list
    // comes first because first() must not be called on one.
    if (!arguments.isEmpty() && isUninstallerName(arguments.first()))
        return true;
    // Looks for the exact words before any parser has run, so their position in the command line
    // does not matter.
    return arguments.contains(u"--odebrat"_s) || arguments.contains(u"--vse"_s);
}

int runUnattendedRemoval(const QStringList& arguments) {
    QTextStream err(stderr);
    QCommandLineParser parser;
    const QCommandLineOption unattended(u"bezobsluzne"_s, u"Bez okna"_s);
    const QCommandLineOption odebrat(u"odebrat"_s, u"Odebrat uvedené instalace"_s);
    const QCommandLineOption vse(u"vse"_s, u"Odebrat všechny instalace"_s);
    const QCommandLineOption notExported(u"i-neexportovana"_s,
                                         u"Odebrat i okrsky s neexportovanými výsledky"_s);
    parser.addOptions({unattended, odebrat, vse, notExported});
    const QString usage = u"Použití: KVinstal --bezobsluzne (--odebrat NÁZEV… | --vse) "
                          u"[--i-neexportovana]"_s;
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n' << usage << '\n';
        return 2;
    }
    const QStringList names = parser.positionalArguments();
    const bool all = parser.isSet(vse);
    // The two flags are equal when both or neither are given, which is wrong either way. Beyond
    // that --vse takes no names and --odebrat needs at least one.
    if (parser.isSet(odebrat) == all || (all && !names.isEmpty()) || (!all && names.isEmpty())) {
        err << u"Zadejte buď --odebrat s názvy instalací, nebo --vse."_s << '\n' << usage << '\n';
        return 2;
    }

    RemovalMessages messages(err, parser.isSet(notExported));
    Uninstaller uninstaller(ShellFolders::current(), messages);
    const QStringList listed = uninstaller.removalList();
    QStringList ticked;
    if (all) {
        ticked = listed;
        if (ticked.isEmpty()) {
            messages.plain(u"Není nainstalováno nic, co by bylo možné odebrat."_s);
            return 1;
        }
    } else {
        for (const QString& name : names) {
            const auto found = std::find_if(listed.begin(), listed.end(), [&](const QString& line) {
                // The name may be typed in any case, but the spelling of the list is what gets
                // ticked.
                return line.compare(name, Qt::CaseInsensitive) == 0;
            });
            // One unknown name ends the run before remove is called, even when the names ahead of
            // it were found.
            if (found == listed.end()) {
                messages.plain(u"Instalace „"_s + name +
                               u"“ není v seznamu k odebrání; nic nebylo odebráno."_s);
                return 1;
            }
            // The same name given twice is ticked once; a duplicate would make `ticked` longer
            // than the list of removed lines and spoil the comparison at the end.
            if (!ticked.contains(*found))
                ticked << *found;
        }
    }

    const RemovalResult result = uninstaller.remove(ticked);
    for (const QString& line : result.removed)
        messages.plain(u"Odebráno: "_s + line);
    for (const QString& line : result.notRemoved + result.rejected)
        messages.plain(u"Neodebráno: "_s + line);
    for (const QString& path : result.leftovers)
        messages.plain(u"Zůstává: "_s + path);
    // Success needs a good end state, nothing rejected, kept or left over, and as many removed
    // lines as ticked ones. With two ticked and one removed the status is 1.
    const bool done = (result.end == RemovalEnd::Remaining || result.end == RemovalEnd::Complete ||
                       result.end == RemovalEnd::FolderLeft) &&
                      result.rejected.isEmpty() && result.notRemoved.isEmpty() &&
                      result.leftovers.isEmpty() && result.removed.size() == ticked.size();
    if (!done)
        messages.plain(u"Odebrání nebylo dokončeno."_s);
    return done ? 0 : 1;
}

} // namespace kv
