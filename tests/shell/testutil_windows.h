#pragma once
// Tallydesk's own windows made by a short name, for the tests that go
// through all of them (screen-reader names, large text).

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/messages.h"
#include "shell/session.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace kv::test {

// "main" (the main window over `session`, without its start-up dialog),
// "export", "copies", "info", "about" and "result" (the export's result
// with a sample text and the removal of a USB disk offered); null for any
// other name.
std::unique_ptr<QWidget> makeShellWindow(const QString& name, shell::TallySession& session,
                                         platform::Drives& drives, platform::Messages& messages,
                                         const platform::Clock& clock);

} // namespace kv::test
