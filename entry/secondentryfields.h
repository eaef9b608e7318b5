#pragma once
// The number fields and the labels that the pages of the second-entry window
// share: every number is typed as in the entry form (digits only, right
// aligned, "0" when left empty).

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

namespace kv {

class TSEdit;

namespace secondentry {

// A number field of at most `maxLength` digits, named `name` for the tests
// and `accessibleName` for the screen reader.
TSEdit* numberField(QWidget* parent, const QString& name, int maxLength,
                    const QString& accessibleName);
// A wrapping label; with a buddy, its mnemonic focuses that field.
QLabel* wrappedLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
// The number typed in `edit`.
qint64 typedNumber(const TSEdit* edit);

} // namespace secondentry
} // namespace kv
