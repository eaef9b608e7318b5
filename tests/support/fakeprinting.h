#pragma once
// Stand-ins for the printer list and the font system, and for the printer of
// the installation protocol: they answer what the test sets and keep what
// was printed.

#include "installer/installation.h"
#include "platform/fonts.h"
#include "platform/printers.h"

#include <QStringList>

namespace kv::test {

class FakePrinters : public platform::PrinterList {
public:
    bool any = true;
    bool anyPrinter() override { return any; }
};

// By default a machine with the CE fonts: every family resolves to a
// fixed-pitch one. A test of the font choice sets what "... CE" and the
// plain families come to.
class FakeFonts : public platform::FontResolver {
public:
    QString ceFamily = QStringLiteral("Liberation Mono");
    bool ceFixed = true;
    bool courierFixed = true;
    platform::ResolvedFont resolve(const QString& family) override {
        if (family.endsWith(QLatin1String(" CE")))
            return {ceFamily, ceFixed};
        return {QStringLiteral("Liberation Mono"), courierFixed};
    }
};

class FakeProtocolPrinter : public ProtocolPrinter {
public:
    QStringList lines;
    QString font;
    bool print(const QStringList& l, const QString& f, bool) override {
        lines = l;
        font = f;
        return true;
    }
};

} // namespace kv::test
