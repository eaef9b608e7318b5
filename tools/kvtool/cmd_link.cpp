// kvtool link: what a shortcut of the installations starts, read back as the
// uninstaller reads it. The demo script starts the program through it.

#include "commands.h"

#include "installer/shortcuts.h"

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

// Reads the shortcut once, then prints either all three values with labels or a single one without
// a label, which a script can take over as it is.
class LinkCommand final : public Command {
    const QCommandLineOption fieldOption{
        u"field"_s, u"Print only one value: target, arguments or folder"_s, u"NAME"_s};

public:
    Table table() const override {
        return {u"link"_s,
                u"Show a shortcut's target, arguments and working folder"_s,
                {{.option = fieldOption}},
                {{u"FILE"_s, u"The shortcut (a .desktop file)"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QString file = positional(args, u"expected one shortcut"_s).constFirst();
        // The shortcut is read before the field name is looked at, so a file that can't be read is
        // reported ahead of an unknown field.
        const kv::TShellLinkInfo link = kv::GetShellLinkInfo(file);
        const QString field = args.value(fieldOption);
        // An option left out and one given with an empty value look the same here, and both print
        // the full listing.
        if (field.isEmpty()) {
            out() << "Target: "_L1 << link.PathName << '\n'
                  << "Arguments: "_L1 << link.Arguments << '\n'
                  << "Working folder: "_L1 << link.WorkingDirectory << '\n';
        } else if (field == "target"_L1) {
            out() << link.PathName << '\n';
        } else if (field == "arguments"_L1) {
            out() << link.Arguments << '\n';
        } else if (field == "folder"_L1) {
            out() << link.WorkingDirectory << '\n';
        } else {
            // Names are compared exactly, so "Target" with a capital letter ends here too.
            throw UsageError(u"unknown field "_s + field + u" (target, arguments or folder)"_s);
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeLinkCommand() { return std::make_unique<LinkCommand>(); }

} // namespace kvtool
