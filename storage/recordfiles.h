#pragma once
// Small helpers shared by the writers and readers of the precinct's files.

#include "storage/binio.h"
#include "storage/shortstring.h"

#include <QString>

namespace kv {

// Writes a string[N] with its filler bytes zeroed, whatever the value's
// buffer held past its length (a value read from a file keeps its filler).
template <int N>
void putStringZeroed(RecordWriter& w, const ShortString<N>& s) {
    w.putString(ShortString<N>::fromBytes(s.bytes()));
}

// The two sides of a record layout (layoutHlasovani, layoutKomise,
// layoutUdalost): every
// string[n] field as it lies in the record file, in the layout's order.
struct RecordFieldWriter {
    RecordWriter& w;
    template <int N>
    void text(const ShortString<N>& field, const char* /*name*/) {
        putStringZeroed(w, field);
    }
};

struct RecordFieldReader {
    RecordReader& r;
    template <int N>
    void text(ShortString<N>& field, const char* /*name*/) {
        field = r.getString<N>();
    }
};

// Path of the existing file `name` in `dir` in any spelling; a missing file
// is an error naming the canonical path.
QString existingFileNoCase(const QString& dir, const QString& name);

// Deletes every file in `dir` whose name equals `name` without regard to
// case, except the file `keepPath` (compare with paths built by
// platform::joinPath / pathNoCase). Leaves exactly one spelling, or none.
void removeSpellings(const QString& dir, const QString& name, const QString& keepPath = {});

} // namespace kv
