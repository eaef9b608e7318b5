#pragma once
// Tallydesk's usage on the terminal (--help): answered before any window or
// lock, without a display.

#include <QString>
#include <QStringList>

namespace kv::shell {

// Whether the command line asks for the usage (--help, -h).
bool asksForUsage(const QStringList& arguments);
QString usageText();

} // namespace kv::shell
