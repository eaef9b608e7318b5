#pragma once
// The help page beside the program, opened in the desktop's browser.

#include <QString>
#include <QUrl>

namespace kv::ui {

inline constexpr QLatin1StringView kHelpFileName{"Tallydesk.html"};

// The address of the help page in `programDir` with the context number as
// its fragment (none for 0); empty when the page is not there.
QUrl helpUrl(const QString& programDir, int context = 0);

// Opens that page; a missing page does nothing.
void openHelp(const QString& programDir, int context = 0);

} // namespace kv::ui
