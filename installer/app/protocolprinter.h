#pragma once
// Plain text lines on the default printer, one page after another: the
// installation protocol.

#include "installer/installation.h"

namespace kv {

class QtProtocolPrinter : public ProtocolPrinter {
public:
    bool print(const QStringList& lines, const QString& font, bool centralEuropean) override;
};

} // namespace kv
