#pragma once
// Whether the machine can print at all: the installer refuses to set up a
// precinct program that could never print its record.

namespace kv::platform {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // True when the print system knows at least one printer.
    virtual bool anyPrinter() = 0;
};

} // namespace kv::platform
