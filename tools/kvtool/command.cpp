/*
 * Turns a command's table into a parser, parses the arguments and then shows the help or calls the
 * command's run(). execute() leads the way: setUp() fills the parser, parseOrThrow() feeds it, and
 * only when that fails does refusal() walk the same arguments again to word the error. The number
 * of positional arguments is not part of parsing; run() has it checked by calling positional().
 * Output is collected in the one stream of out(), which main() flushes.
 */
#include "commands.h"

#include "platform/filenames.h"
#include "storage/kverror.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

QTextStream& out() {
    // Created at the first call and shared from then on. It is buffered, so main() flushes it
    // before writing an error to stderr.
    static QTextStream stream(stdout);
    return stream;
}

QString existingPathNoCase(const QString& path) {
    const QFileInfo info(path);
    // Only the last part of the path is handed over as the name to match; the folder goes
    // separately. For a bare "oe.dat" the folder is ".", the current one.
    const QString found = kv::platform::findFileNoCase(info.path(), info.fileName());
    if (found.isEmpty())
        throw kv::KvError(kv::platform::noFileReason(info.path(), info.fileName()), path);
    return found;
}

namespace {

// The result points into `options`, so that list must outlive it; null means no option has this
// name.
const QCommandLineOption* findOption(const QList<QCommandLineOption>& options,
                                     const QString& name) {
    for (const QCommandLineOption& o : options) {
        if (o.names().contains(name))
            return &o;
    }
    return nullptr;
}

// What the parser refused, in kvtool's own words: the first unknown option
// (or an option given a value it does not take) as typed, or an option that
// needs a value at the very end. QCommandLineParser only says that something
// failed, in its own wording.
QString refusal(const QStringList& args, const QList<QCommandLineOption>& options) {
    // Follows the parser's reading of the line: "--" ends the options, and a lone "-" is an
    // ordinary argument.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == "--"_L1)
            break;
        if (!a.startsWith(u'-') || a.size() == 1)
            continue;
        const bool isLong = a.startsWith("--"_L1);
        const QString body = a.mid(isLong ? 2 : 1);
        const QString nameText = body.section(u'=', 0, 0);
        // "-hv" is two short options.
        QStringList names;
        if (isLong) {
            names << nameText;
        } else {
            for (const QChar c : nameText)
                names << QString(c);
        }
        // After the loop this is the last option of a group such as "-hv"; the ones before it are
        // only checked for being known, and the value rules below apply to the last.
        const QCommandLineOption* option = nullptr;
        for (const QString& name : names) {
            option = findOption(options, name);
            if (!option)
                return u"unknown option "_s + a;
        }
        if (!option) // no name at all, as in "--=x"
            return u"unknown option "_s + a;
        const bool takesValue = !option->valueName().isEmpty();
        const bool hasValue = body.contains(u'=');
        // A flag given a value is reported like an unknown option, as typed: "--json=1" gives
        // "unknown option --json=1".
        if (!takesValue && hasValue)
            return u"unknown option "_s + a;
        if (takesValue && !hasValue) {
            if (i + 1 == args.size())
                return a + u" needs a value"_s;
            ++i; // the value, whatever it looks like
        }
    }
    // Nothing found here to blame; parseOrThrow() then falls back on the parser's own text.
    return {};
}

// QCommandLineParser names the program by the path it was started as; the
// help names it as it is typed.
QString withInvocation(QString help, const QString& invocation) {
    const QStringList arguments = QCoreApplication::arguments();
    const QString program = arguments.isEmpty() ? QString() : arguments.constFirst();
    // An empty program name must not reach indexOf(), which would find it at 0 and put the
    // invocation in front of the help. Only the first occurrence is replaced, so a later mention
    // of the same text stays.
    const qsizetype at = program.isEmpty() ? -1 : help.indexOf(program);
    if (at >= 0)
        help.replace(at, program.size(), invocation);
    return help;
}

QCommandLineOption helpOption() {
    return QCommandLineOption({u"h"_s, u"help"_s}, u"Show this help"_s);
}

} // namespace

void parseOrThrow(QCommandLineParser& parser, const QStringList& args,
                  const QList<QCommandLineOption>& options) {
    // The first entry is the program's name, which the parser skips.
    if (parser.parse(QStringList{u"kvtool"_s} + args))
        return;
    const QString text = refusal(args, options);
    throw UsageError(text.isEmpty() ? parser.errorText() : text);
}

QString helpText(const QCommandLineParser& parser, const QString& invocation) {
    return withInvocation(parser.helpText(), invocation);
}

QList<QCommandLineOption> Command::setUp(QCommandLineParser& parser, const Table& t) const {
    parser.setApplicationDescription(t.description);
    // The help option must stay first: execute() recognises it by its place in the returned list.
    QList<QCommandLineOption> options{helpOption()};
    for (const Option& o : t.options) {
        // A copy is changed, so the "(required)" mark gets into the help but not into the table.
        QCommandLineOption shown = o.option;
        if (o.required)
            shown.setDescription(shown.description() + u" (required)"_s);
        options << shown;
    }
    parser.addOptions(options);
    for (const Argument& a : t.arguments)
        parser.addPositionalArgument(a.name, a.description);
    return options;
}

QString Command::synopsis() const {
    const Table t = table();
    QStringList parts{t.name};
    for (const Option& o : t.options) {
        // The last name is the one shown after "--", so an option with several names must list its
        // long one last.
        QString part = u"--"_s + o.option.names().constLast();
        if (!o.option.valueName().isEmpty())
            part += u' ' + o.option.valueName();
        // For the results command this gives "results [--json] FILE".
        parts << (o.required ? part : u'[' + part + u']');
    }
    for (const Argument& a : t.arguments)
        parts << a.name;
    return parts.join(u' ');
}

QString Command::helpText() const {
    const Table t = table();
    QCommandLineParser parser;
    setUp(parser, t);
    // The qualified name is needed, as the member helpText() hides the free function.
    return kvtool::helpText(parser, u"kvtool "_s + t.name);
}

int Command::execute(const QStringList& args) const {
    const Table t = table();
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = setUp(parser, t);
    parseOrThrow(parser, args, options);
    // Help is answered before run() and its count of arguments, so "--help" works without the
    // required ones.
    if (parser.isSet(options.constFirst())) {
        out() << helpText();
        return 0;
    }
    return run(parser);
}

QStringList Command::positional(const QCommandLineParser& args, const QString& whenWrong) const {
    const QStringList values = args.positionalArguments();
    // Too many values are refused as well as too few, so run() may index the list up to the
    // table's count.
    if (values.size() != table().arguments.size())
        throw UsageError(whenWrong);
    return values;
}

} // namespace kvtool
