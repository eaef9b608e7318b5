// kvtool convert: the installer's conversion of the delivered XML code lists
// to record files, for one station.

#include "commands.h"

#include "codelists/station.h"
#include "installer/conversion.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

// True when the length lies within minLen to maxLen and each character is a digit from 0 to 9. A
// minLen of 1 also turns away the empty string, which is what an option that was not given yields.
bool isDigits(const QString& s, int minLen, int maxLen) {
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (const QChar c : s) {
        // QChar::isDigit accepts the decimal digits of other scripts too; the upper bound leaves
        // just the ASCII ones.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    return true;
}

// Checks the two numbers and the folder before the first converter is called, so a mistyped
// argument stops the command with nothing converted.
class ConvertCommand final : public Command {
    const QCommandLineOption obecOption{
        u"obec"_s, u"The station's municipality, up to six digits"_s, u"NUMBER"_s};
    const QCommandLineOption cisloPMOption{
        u"cislopm"_s,
        u"The collection point's number, up to three digits; 000 for a precinct "
        u"(the default)"_s,
        u"NNN"_s};

public:
    Table table() const override {
        return {
            u"convert"_s,
            u"Convert the XML code lists in DIR to record files"_s,
            {{.option = obecOption, .required = true}, {.option = cisloPMOption}},
            {{u"DIR"_s, u"The folder with the XML code lists; the record files go there too"_s}}};
    }

protected:
    // Runs the six converters on the XML sources of DIR, as the installer does.
    int run(const QCommandLineParser& args) const override {
        const QString dir = positional(args, u"expected one folder"_s).constFirst();
        const QString obec = args.value(obecOption);
        // Not const, because a missing or empty option is replaced by 000 below. The digit check
        // comes after that, so it sees the default as well.
        QString cisloPM = args.value(cisloPMOption);
        // With limits 1 and 6, "5" passes, while an empty value, "1234567" and "12a" are refused.
        if (!isDigits(obec, 1, 6))
            throw UsageError(u"--obec NUMBER (up to six digits) is required"_s);
        if (cisloPM.isEmpty())
            cisloPM = u"000"_s;
        if (!isDigits(cisloPM, 1, 3))
            throw UsageError(u"--cislopm takes up to three digits"_s);
        if (!QFileInfo(dir).isDir())
            throw kv::KvError(u"Složka neexistuje"_s, dir);

        // Only these two fields are set; the rest of the station keeps its initial values. They
        // must be filled before ConvertMunicipalities, the one call that takes the station.
        kv::TStaniceInfo station;
        station.Obec.setText(obec);
        station.CisloPM.setText(cisloPM);
        kv::ConvertMunicipalities(dir, station);
        // The remaining steps are given just the folder, and nothing is returned to run. An
        // exception from one of them leaves those after it undone and skips the closing message,
        // so that message means the whole sequence finished.
        kv::ConvertPartiesAndCandidates(dir);
        kv::ConvertVoterCounts(dir);
        kv::ConvertSpecialPrecincts(dir);
        kv::MakeSpecialPrecinctLookup(dir);
        kv::ConvertActions(dir);
        kv::ConvertErrorCatalogue(dir);
        out() << "Converted the code lists in "_L1 << QDir(dir).absolutePath() << '\n';
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeConvertCommand() { return std::make_unique<ConvertCommand>(); }

} // namespace kvtool
