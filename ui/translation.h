#pragma once
// Qt's own texts in Czech: the standard buttons ("&Ano", "&Ne"), the edits'
// context menus and the standard dialogs speak the program's language
// whatever the user's locale is.

class QCoreApplication;

namespace kv::ui {

// Loads Qt's Czech translation from Qt's translations folder and installs it
// in `app`; call before the first window. False when it is not installed
// (the texts then stay English).
bool installCzechQtTexts(QCoreApplication& app);

} // namespace kv::ui
