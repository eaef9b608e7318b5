#pragma once
// The fonts of the program's windows and the scale of their coordinates.
// Every font sets its weight: what a font leaves unset, a control takes
// from its window.

#include <QFont>

class QWidget;

namespace kv::ui {

QFont arial(int pixelSize, bool bold = false);
QFont arialBody(int pointSize); // in points, as the party check boxes
QFont courier(int pixelSize);
QFont courierNew(int pointSize, bool bold = false);
QFont tahoma(int pixelSize, bool bold = false);

// The scale of a window's computed coordinates: the screen's logical DPI / 96.
double meritko(const QWidget* widget);
// `value` x `scale`, rounded to the nearest integer with halves to even.
int skaluj(double value, double scale);

} // namespace kv::ui
