#pragma once
// What a screen reader hears of a window: the name, role and description of
// each control that takes the focus, read through Qt's accessibility
// interfaces as the AT-SPI bridge reads them. Header only: the tests that
// use it link the widgets they look at.

#include <QAbstractItemView>
#include <QAccessible>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

namespace kv::test {

inline QString accessibleText(QWidget* w, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QString();
}

// Hidden by itself or inside something hidden; the pages of a stacked widget
// count as shown, the reader reaches them by turning the page.
inline bool hiddenUnder(const QWidget* w, const QWidget* root) {
    for (; w && w != root; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return true;
    }
    return false;
}

// "objectName (class)" of every shown control under `root` (itself
// included) that takes the focus and has no name, and of every cell of an
// item view without one.
inline QStringList unnamedControls(QWidget* root) {
    QStringList unnamed;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || hiddenUnder(w, root))
            continue;
        const QString who = QStringLiteral("%1 (%2)").arg(
            w->objectName(), QString::fromLatin1(w->metaObject()->className()));
        if (accessibleText(w).trimmed().isEmpty())
            unnamed.append(who);
        if (qobject_cast<QAbstractItemView*>(w)) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w);
            for (int i = 0; view && i < view->childCount(); ++i) {
                QAccessibleInterface* cell = view->child(i);
                if (cell && cell->role() == QAccessible::Cell &&
                    cell->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed.append(who + QStringLiteral(" cell %1").arg(i));
            }
        }
    }
    return unnamed;
}

} // namespace kv::test
