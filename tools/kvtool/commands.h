#pragma once
// The shared core of the kvtool commands. Each command is one class in its
// own cmd_*.cpp: a table of its options and positional arguments, parsed with
// QCommandLineParser, and what it does with the values. main() picks the
// command by name and reports what it throws on stderr.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kvtool {

// Wrong use of the command line; main() adds the list of commands and exits
// with status 2.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

QTextStream& out();

// The existing file `path`, its name matched without regard to case as the
// programs do; a missing file is an error naming it.
QString existingPathNoCase(const QString& path);

// Parses `args` (without the program name) with `parser`, which already holds
// `options`; a refused command line becomes a UsageError naming the argument
// as typed.
void parseOrThrow(QCommandLineParser& parser, const QStringList& args,
                  const QList<QCommandLineOption>& options);

// The help `parser` lays out, with the program named as `invocation`.
QString helpText(const QCommandLineParser& parser, const QString& invocation);

class Command {
public:
    struct Option {
        QCommandLineOption option;
        // Shown without brackets in the synopsis and marked in the help; the
        // command itself says what is wrong when it is missing.
        bool required = false;
    };
    struct Argument {
        QString name;
        QString description;
    };
    struct Table {
        QString name;
        QString description; // one line
        QList<Option> options;
        QList<Argument> arguments;
    };

    virtual ~Command() = default;

    virtual Table table() const = 0;

    // "encrypt --key KIND PAYLOAD CONTAINER": the name, the options
    // (optional ones bracketed), then the arguments.
    QString synopsis() const;
    // Usage, options and arguments as QCommandLineParser lays them out.
    QString helpText() const;
    // Parses `args`, the arguments after the command's name, and runs the
    // command or shows its help. Returns the exit status; throws UsageError
    // and kv::KvError.
    int execute(const QStringList& args) const;

protected:
    virtual int run(const QCommandLineParser& args) const = 0;

    // The positional arguments, as many as the table lists, else a
    // UsageError saying `whenWrong`.
    QStringList positional(const QCommandLineParser& args, const QString& whenWrong) const;

private:
    QList<QCommandLineOption> setUp(QCommandLineParser& parser, const Table& t) const;
};

// The commands in the order the help lists them.
std::vector<std::unique_ptr<Command>> allCommands();

std::unique_ptr<Command> makeEncryptCommand();
std::unique_ptr<Command> makeDecryptCommand();
std::unique_ptr<Command> makeResultsCommand();
std::unique_ptr<Command> makeRecordsCommand();
std::unique_ptr<Command> makeConvertCommand();
std::unique_ptr<Command> makeDemoCommand();
std::unique_ptr<Command> makePackageCommand();
std::unique_ptr<Command> makeCheckCommand();
std::unique_ptr<Command> makePrintCommand();
std::unique_ptr<Command> makeExportCommand();
std::unique_ptr<Command> makeDrivesCommand();
std::unique_ptr<Command> makeLinkCommand();
std::unique_ptr<Command> makeSecondEntryCommand();

} // namespace kvtool
