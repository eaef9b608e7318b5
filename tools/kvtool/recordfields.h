#pragma once
// The field lists of every record kvtool shows, with the stored field names.

#include "fields.h"

#include "codelists/records.h"
#include "codelists/station.h"
#include "storage/eventlog.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

namespace kvtool {

FieldList fieldsOf(const kv::TVetaT2& r);
FieldList fieldsOf(const kv::TVetaT2P& r);
FieldList fieldsOf(const kv::TVetaTS& r);
// The whole results record: "T2", "Strana" (flagged party lines keyed by
// party number), "TS", "Poznamka" (non-empty remarks keyed by index).
FieldList fieldsOf(const kv::TVysledky& r);

FieldList fieldsOf(const kv::THlasovani& r);
FieldList fieldsOf(const kv::TKomise& r);
FieldList fieldsOf(const kv::TUdalost& r);
FieldList fieldsOf(const kv::TStaniceInfo& r);
FieldList fieldsOf(const kv::TObecInfo& r);
FieldList fieldsOf(const kv::TStranaInfo& r);
FieldList fieldsOf(const kv::TKandidatInfo& r);
FieldList fieldsOf(const kv::TVolSeznamInfo& r);
FieldList fieldsOf(const kv::TZvlOkrsekInfo& r);
FieldList fieldsOf(const kv::TAkceInfo& r);
FieldList fieldsOf(const kv::TChybaInfo& r);

} // namespace kvtool
