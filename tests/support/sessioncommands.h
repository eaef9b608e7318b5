#pragma once
// Commands for a session whose test does not run the entry form, the export
// or the prints: each one notes its name when it runs.

#include "shell/session.h"

#include <QStringList>
#include <memory>

namespace kv::test {

// The names are "entry", "export", "export after saving", "counting sheet",
// "printer", "test print", "checks protocol" and "second entry"; `ran` (if given) must
// outlive the session.
inline shell::SessionCommands notingCommands(QStringList* ran = nullptr) {
    const auto note = [ran](const char* name) {
        if (ran)
            *ran << QString::fromLatin1(name);
    };
    return {
        .entryForm = [note](shell::TallySession&, QWidget*) { note("entry"); },
        .exportAndPrint =
            [note](shell::TallySession&, QWidget*, Vybrano odkud) {
                note(odkud == Vybrano::ExportZFormulare ? "export after saving" : "export");
            },
        .print =
            {
                .countingSheet = [note](shell::TallySession&, QWidget*) { note("counting sheet"); },
                .selectPrinter = [note](shell::TallySession&, QWidget*) { note("printer"); },
                .testPrint = [note](shell::TallySession&, QWidget*) { note("test print"); },
                .checksProtocol = [note](shell::TallySession&) { note("checks protocol"); },
            },
        .secondEntry = [note](shell::TallySession&, QWidget*) { note("second entry"); },
    };
}

} // namespace kv::test
