// kvtool print: one of the program's printed documents written to a PDF file
// without a printer or a display, for support staff who want to see what the
// commission's printer would get.

#include "commands.h"
#include "precinctcheck.h"

#include "platform/clock.h"
#include "storage/kverror.h"

#include <QDateTime>
#include <memory>

#ifdef KV_WITH_PRINTING
#include "printdocs.h"
#endif

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

#ifdef KV_WITH_PRINTING
// "1 strana", "2 strany", "5 stran".
QString pagesText(int pages) {
    // Czech has one form for 1, another for 2 to 4 and a third for the rest, so 0 and 22 both give
    // "stran".
    const QString noun = pages == 1                 ? u"strana"_s
                         : pages >= 2 && pages <= 4 ? u"strany"_s
                                                    : u"stran"_s;
    return QString::number(pages) + u' ' + noun;
}
#endif

// Checks the document name, the output name and the moment first, then resolves the folders and
// prints. A build without printing makes the same checks and only then says that it can't print,
// so wrong arguments give the same usage errors in both builds.
class PrintCommand final : public Command {
    const QCommandLineOption pdfOption{u"pdf"_s, u"The PDF file to write"_s, u"OUT"_s};
    // The prefix is needed because the member hides the function of the same name.
    const QCommandLineOption programDirOption = kvtool::programDirOption();
    const QCommandLineOption atOption{
        u"at"_s, u"The moment the print is dated, as \"dd.mm.yyyy hh:mm:ss\"; by default now"_s,
        u"TIME"_s};

public:
    Table table() const override {
        return {u"print"_s,
                u"Write a printed document of a precinct to a PDF file"_s,
                {{.option = pdfOption, .required = true},
                 {.option = programDirOption},
                 {.option = atOption}},
                {{u"DOCUMENT"_s, u"record (the official record T/2 with its Appendix 1 sheets), "
                                 u"protocol (the checks protocol of the stored data), "
                                 u"counting-sheet, test-page or install-protocol (the "
                                 u"installer's protocol of the precinct, dated --at)"_s},
                 {u"DATADIR"_s,
                  u"The precinct's data folder, Data/<precinct>/ in the program folder"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QStringList values =
            positional(args, u"expected a document and a precinct data folder"_s);
        const QString& document = values.at(0);
        // The choice of PrintedDocument further down takes any name it does not test for as the
        // installation protocol, so unknown names must be stopped here. A new document has to be
        // added to this condition, to the message and to that choice.
        if (document != "record"_L1 && document != "protocol"_L1 &&
            document != "counting-sheet"_L1 && document != "test-page"_L1 &&
            document != "install-protocol"_L1)
            throw UsageError(
                u"unknown document '"_s + document +
                u"' (record, protocol, counting-sheet, test-page, install-protocol)"_s);
        const QString pdf = args.value(pdfOption);
        // Catches an option given with an empty value as well as one left out.
        if (pdf.isEmpty())
            throw UsageError(u"--pdf OUT is required"_s);
        // Held through the base class because the kind of clock is known only at run time. Both
        // branches below set it, so it can be dereferenced for printing.
        std::unique_ptr<kv::platform::Clock> clock;
        if (args.isSet(atOption)) {
            // In Qt's format MM is the month and mm the minutes, so the case of the letters
            // matters. Text that does not fit the format, or a day that does not exist such as 31
            // February, gives an invalid value, which is refused below instead of being replaced
            // by the current time.
            const QDateTime at =
                QDateTime::fromString(args.value(atOption), u"dd.MM.yyyy HH:mm:ss"_s);
            if (!at.isValid())
                throw UsageError(u"--at takes a moment as \"dd.mm.yyyy hh:mm:ss\", not '"_s +
                                 args.value(atOption) + u'\'');
            // A fixed clock lets a print be repeated with the same date and time.
            clock = std::make_unique<kv::platform::FixedClock>(at);
        } else {
            clock = std::make_unique<kv::platform::SystemClock>();
        }
#ifdef KV_WITH_PRINTING
        const PrecinctDirs dirs = precinctDirs(values.at(1), args.value(programDirOption));
        // The last branch has no test of its own; it is right only because the names were checked
        // above.
        const PrintedDocument which =
            document == "record"_L1           ? PrintedDocument::Record
            : document == "protocol"_L1       ? PrintedDocument::ChecksProtocol
            : document == "counting-sheet"_L1 ? PrintedDocument::CountingSheet
            : document == "test-page"_L1      ? PrintedDocument::TestPage
                                              : PrintedDocument::InstallProtocol;
        const int pages = printToPdf(which, dirs, *clock, pdf);
        out() << pdf << ": "_L1 << pagesText(pages) << '\n';
        return 0;
#else
        throw kv::KvError(u"Tisk není součástí tohoto sestavení programu kvtool"_s);
#endif
    }
};

} // namespace

std::unique_ptr<Command> makePrintCommand() { return std::make_unique<PrintCommand>(); }

} // namespace kvtool
