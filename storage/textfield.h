#pragma once
// Setting a stored text field from typed text without losing anything
// silently: ShortString::setText replaces what the code page lacks, which
// is right for names in lists but not for values of the official record.

#include "storage/codepage.h"
#include "storage/kverror.h"
#include "storage/shortstring.h"

#include <QString>

namespace kv {

// Sets `field` to `text` cut to N characters. A character Windows-1250
// cannot hold, or a control character, is refused with KvError naming
// `fieldName`; the field is then left as it was.
template <int N>
void setFieldText(ShortString<N>& field, const QString& text, const QString& fieldName) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            throw KvError(
                QStringLiteral("Text v poli %1 obsahuje nepovolený řídicí znak").arg(fieldName));
    }
    if (!fitsCp1250(text))
        throw KvError(QStringLiteral("Text v poli %1 obsahuje znak, který nelze uložit v kódování "
                                     "Windows-1250")
                          .arg(fieldName));
    field.setText(text);
}

} // namespace kv
