/*
 * Reads a party's number from its stored text, 0 if unreadable.
 */
#include "codelists/records.h"

#include "codelists/numbertext.h"

namespace kv {

int TStranaInfo::cislo() const { return cisloNeboNula(ESTRANA.text()); }

} // namespace kv
