/*
 * Asks CUPS for its destinations, frees the list at once and reports whether the count was
 * positive.
 */
#include "platform/cupsprinters.h"

#include <cups/cups.h>

namespace kv::platform {

bool CupsPrinterList::anyPrinter() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return count > 0;
}

} // namespace kv::platform
