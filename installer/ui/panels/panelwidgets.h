#pragma once
// The pieces every panel of the installer's window is made of: the place all
// panels share below the title strip, labels, the program's edit fields,
// buttons that Enter presses, and read-only memos.

#include "ui/sedit.h"

#include <QFrame>
#include <QRect>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv {

// The window's client area, and its width in log mode (the log memo shows).
inline constexpr int kClientWidth = 622;
inline constexpr int kLogClientWidth = 1000;
inline constexpr int kClientHeight = 330;
// Every panel fills the same place below the title strip.
inline constexpr QRect kPanelPlace(0, 56, kClientWidth, kClientHeight - 56);

// A panel of the window: hidden, in kPanelPlace, named `name`.
class InstallerPanel : public QFrame {
public:
    InstallerPanel(QWidget* window, const char* name);
};

QLabel* panelLabel(QWidget* parent, const QString& text, const QRect& place);
TSEdit* panelEdit(QWidget* parent, const char* name, const QRect& place, TValueType type,
                  int maxLength);
// Enter on the button does what it says, as Space does.
QPushButton* panelButton(QWidget* parent, const char* name, const QString& text,
                         const QRect& place);
// A read-only memo. `asLines`: every piece is a line of its own; otherwise
// the pieces of a paragraph are joined and wrapped to the memo's width.
QPlainTextEdit* panelMemo(QWidget* parent, const char* name, const QStringList& lines,
                          const QRect& place, bool asLines = false);

} // namespace kv
