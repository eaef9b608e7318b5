/*
 * Makes the number fields and labels from which the second-entry pages build their forms, and
 * reads a typed number back, so that the pages look and read alike.
 */
#include "entry/secondentryfields.h"

#include "entry/entryrecords.h"
#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace kv::secondentry {

TSEdit* numberField(QWidget* parent, const QString& name, int maxLength,
                    const QString& accessibleName) {
    auto* edit = new TSEdit(parent);
    edit->setObjectName(name);
    edit->setValueType(TValueType::vtNumber);
    edit->setDefaultValue(u"0"_s);
    edit->setDisplayAlignment(TSEdit::Alignment::Right);
    edit->setMaxLength(maxLength);
    edit->setFont(ui::courier(13));
    edit->setFixedWidth(70);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLabel* wrappedLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The result has 64 bits; callers compare it with a maximum or narrow it to qint32 themselves.
qint64 typedNumber(const TSEdit* edit) { return cisloZPole(edit->text()); }

} // namespace kv::secondentry
