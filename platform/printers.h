#pragma once
// Whether the machine can print at all: the installer refuses to set up a
// precinct program that could never print its record.

#include <QStringView>

namespace kv::platform {

// How a printer is added on this platform (CUPS), for the user who has none.
inline constexpr QStringView kAddPrinterHint{
    u"Tiskárnu přidejte v Nastavení systému v části Tiskárny (nebo v prohlížeči na adrese "
    u"http://localhost:631, Administrace – Přidat tiskárnu) a instalaci spusťte znovu."};

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // True when the print system knows at least one printer.
    virtual bool anyPrinter() = 0;
};

} // namespace kv::platform
