// The rules of a collection point's entries (pointentries.h).

#include "installer/pointentries.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kv {

// "7" gives "07" and "12" stays as it is; "0" and "00" pass the pattern but are refused by their
// value.
std::optional<QString> acceptStation(const QString& text) {
    static const QRegularExpression digits(u"^[0-9]{1,2}$"_s);
    if (!digits.match(text).hasMatch() || text.toInt() == 0)
        return std::nullopt;
    return text.rightJustified(2, u'0');
}

// The cut comes after the change of case, which can lengthen a text: "ß" becomes "SS".
QString passwordFieldText(const QString& text) { return text.toUpper().left(kPasswordMaxLength); }

bool passwordAccepted(const QString& password) { return password.size() >= kPasswordMinLength; }

// Without the first test, two empty fields would count as a match.
bool repetitionAccepted(const QString& password, const QString& repetition) {
    return !repetition.isEmpty() && repetition == password;
}

bool installerNameAccepted(const QString& name) { return name.size() >= kInstallerNameMinLength; }

} // namespace kv
