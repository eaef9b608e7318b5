/*
 * Lays out the disk panel in fixed coordinates and leaves it inactive until the window fills it.
 * TForm1::ShowDiskPanel writes the disk list, the proposed disk and its folder, then enables the
 * buttons. Tab follows the order of creation here: disk, folder, "Změnit adresář", "Pokračovat".
 */
#include "installer/ui/panels/diskpanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// Red help text with 5.9:1 against white (pure red has only 4:1).
const QColor kHelpRed(0xC0, 0x00, 0x00);

} // namespace

DiskPanel::DiskPanel(QWidget* window) : InstallerPanel(window, "PDiskAdresar") {
    panelLabel(this, u"Instalovat na disk"_s, QRect(16, 18, 110, 20));
    EInstalovatNaDisk =
        panelEdit(this, "EInstalovatNaDisk", QRect(130, 16, 150, 22), TValueType::vtString, 255);
    // Starts empty and takes the text of diskListText later. It ends at 290 + 316 = 606, like the
    // folder field below (130 + 476), 16 short of the panel's width of 622.
    LDisky = panelLabel(this, {}, QRect(290, 18, 316, 20));
    LDisky->setObjectName(u"LDisky"_s);
    panelLabel(this, u"Adresář"_s, QRect(16, 50, 110, 20));
    EAdresar = panelEdit(this, "EAdresar", QRect(130, 48, 476, 22), TValueType::vtString, 255);
    EInstalovatNaDisk->setAccessibleName(u"Instalovat na disk"_s);
    EAdresar->setAccessibleName(u"Adresář"_s);

    // The pieces are joined without a separator, so a piece that goes on in the next one has to
    // end in a space. Each QString() starts a new paragraph.
    MDiskAdresar = panelMemo(
        this, "MDiskAdresar",
        {u"Změna cílového disku: zadáním místa připojení "_s,
         u"disku z výčtu vpravo (např. / nebo /home) "_s, u"v řádce Instalovat na disk."_s,
         QString(), u"Program provede instalaci do adresáře uvedeného v "_s, u"řádce "_s,
         u"Adresář."_s, QString(), u"Volbou Změnit adresář můžete změnit cílový adresář, "_s,
         u"kam "_s, u"bude aplikace nainstalována."_s},
        QRect(16, 84, 360, 176));
    QPalette red = MDiskAdresar->palette();
    red.setColor(QPalette::Text, kHelpRed);
    MDiskAdresar->setPalette(red);
    // The panel's hint, read after the field's name.
    EInstalovatNaDisk->setAccessibleDescription(MDiskAdresar->toPlainText());

    BZmenitAdresar =
        panelButton(this, "BZmenitAdresar", u"Změnit adresář"_s, QRect(400, 100, 130, 28));
    BPokracovat = panelButton(this, "BPokracovat", u"Pokračovat"_s, QRect(400, 144, 130, 28));
    // Both stay disabled when no usable disk is found, because ShowDiskPanel stops before it
    // enables them.
    BZmenitAdresar->setEnabled(false);
    BPokracovat->setEnabled(false);
}

} // namespace kv
