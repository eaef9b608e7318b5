#pragma once
// `Vybrano`: which command of the main window is running. The check run and
// the export behave differently for each; the values are those the program
// has always used.

namespace kv {

enum class Vybrano {
    Porizeni = 2,         // entry of the record, or nothing running
    ExportKontroly = 3,   // export started from the menu: it checks first
    ExportZFormulare = 4, // export offered after saving the entry form
    Kontroly = 5,         // "Kontroly" from the menu, or the entry form's save
};

} // namespace kv
