#pragma once
// The check every target makes of the errors it catches: the text shown to
// the user holds only printable characters, whatever bytes the input held.

#include "fuzzcheck.h"

#include <QStringView>

namespace kv::fuzz {

inline void requirePrintable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        KV_FUZZ_REQUIRE(QChar::isPrint(c) && !QChar::isSurrogate(c),
                        "an error message holds a character that cannot be shown");
    }
}

} // namespace kv::fuzz
