#pragma once
// What the results targets share: the record compared after a store and a
// read, where the writer rounds the number fields of the summary line (a
// fraction is still read, but only integers are written).

#include "storage/vysledky.h"

#include <cmath>

namespace kv::fuzz {

inline TVysledky withRoundedNumbers(TVysledky v) {
    for (double* f :
         {&v.TS.Rezerva, &v.TS.PM1F, &v.TS.PM2F, &v.TS.SumaKC3, &v.TS.SumaKC4, &v.TS.SumaSouctu,
          &v.TS.KontrolniSoucet, &v.TS.KontrolniSoucet2, &v.TS.Rezerva4})
        *f = double(std::llround(*f));
    return v;
}

} // namespace kv::fuzz
