/*
 * Turns stored records into lists of named values. Apart from the one for the whole results
 * record, the overloads work alike: a fresh FieldCollector goes to the record type's own layout
 * function, which calls it back with values and names, and the gathered list is returned. Names
 * and their order thus come from the layouts alone. The results record has no collector of its
 * own; it nests the lists of its parts under four fixed names.
 */
#include "recordfields.h"

#include "storage/vysledkylayout.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

// The fields a record's layout names, in its order: numbers as they are,
// doubles as whole numbers, texts decoded, and an indexed field (`PrefHl`) as
// one list.
class FieldCollector {
public:
    // Index 0 stands for a plain field; any other index marks one element of an indexed field. The
    // index itself is not kept, so elements appear in the order of the calls.
    template <typename T>
    void field(const T& value, int /*width*/, const char* name, int index = 0) {
        qint64 n = 0;
        // Chosen at compile time: only floating-point types go through wholeNumber, the others
        // convert implicitly to qint64.
        if constexpr (std::is_floating_point_v<T>)
            n = wholeNumber(value);
        else
            n = value;
        const QString key = QString::fromLatin1(name);
        if (index == 0) {
            fields.push_back({key, n});
            return;
        }
        // Only the last entry is compared, so the elements of one field must come one after
        // another. Calls for PrefHl with indexes 1, 2 and 3 open one list and append to it twice;
        // another name in between would start a second PrefHl entry.
        if (fields.empty() || fields.back().name != key)
            fields.push_back({key, QList<qint64>{}});
        // std::get throws if the last entry of this name holds a single number, so a layout must
        // not follow index 0 with other indexes under one name.
        std::get<QList<qint64>>(fields.back().value) << n;
    }

    template <int N>
    void text(const kv::ShortString<N>& value, const char* name) {
        fields.push_back({QString::fromLatin1(name), value.text()});
    }

    // The binary records' numbers and alignment.
    void number(qint64 value, const char* name) { field(value, 0, name); }
    // Values are found by name here, so alignment adds no entry.
    void skipTo(qsizetype /*offset*/) {}
    // Reserved fields are not shown.
    template <typename T>
    void reserved(const T& /*field*/) {}

    FieldList fields;
};

} // namespace

FieldList fieldsOf(const kv::TVetaT2& r) {
    FieldCollector collector;
    kv::layoutT2(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVetaT2P& r) {
    FieldCollector collector;
    kv::layoutT2P(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVetaTS& r) {
    FieldCollector collector;
    kv::layoutTS(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVysledky& r) {
    FieldList parties;
    // Party numbers start at 1 and serve as keys. With only parties 2 and 5 flagged in T2, the
    // list holds "2" and "5", without gaps filled.
    for (int k = 1; k <= kv::kPocetStran; ++k) {
        if (kv::stranaOznacena(r.T2, k))
            parties.push_back({QString::number(k), fieldsOf(r.Strana[k])});
    }
    FieldList remarks;
    for (int i = 1; i <= kv::kPocetPoznamek; ++i) {
        if (!r.Poznamka[i].isEmpty())
            remarks.push_back({QString::number(i), r.Poznamka[i].text()});
    }
    return {{u"T2"_s, fieldsOf(r.T2)},
            {u"Strana"_s, parties},
            {u"TS"_s, fieldsOf(r.TS)},
            {u"Poznamka"_s, remarks}};
}

FieldList fieldsOf(const kv::THlasovani& r) {
    FieldCollector collector;
    kv::layoutHlasovani(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TKomise& r) {
    FieldCollector collector;
    kv::layoutKomise(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TUdalost& r) {
    FieldCollector collector;
    kv::layoutUdalost(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TStaniceInfo& r) {
    FieldCollector collector;
    kv::TStaniceInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TObecInfo& r) {
    FieldCollector collector;
    kv::TObecInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TStranaInfo& r) {
    FieldCollector collector;
    kv::TStranaInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TKandidatInfo& r) {
    FieldCollector collector;
    kv::TKandidatInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TVolSeznamInfo& r) {
    FieldCollector collector;
    kv::TVolSeznamInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TZvlOkrsekInfo& r) {
    FieldCollector collector;
    kv::TZvlOkrsekInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TAkceInfo& r) {
    FieldCollector collector;
    kv::TAkceInfo::layout(collector, r);
    return collector.fields;
}

FieldList fieldsOf(const kv::TChybaInfo& r) {
    FieldCollector collector;
    kv::TChybaInfo::layout(collector, r);
    return collector.fields;
}

} // namespace kvtool
