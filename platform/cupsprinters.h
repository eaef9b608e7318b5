#pragma once
// The printers CUPS knows on this machine.

#include "platform/printers.h"

namespace kv::platform {

class CupsPrinterList : public PrinterList {
public:
    // True when CUPS lists at least one destination; a scheduler that is not
    // running knows none.
    bool anyPrinter() override;
};

} // namespace kv::platform
