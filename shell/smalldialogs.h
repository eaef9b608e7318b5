#pragma once
// The three small modal dialogs of the shell: the start-up information that
// asks the commission to verify date and time, the number of copies before
// the record is printed, and the about box. Each centres itself when shown.

#include <QDialog>

class QLabel;
class QTimer;

namespace kv {
class TSEdit;
namespace platform {
class Clock;
}
} // namespace kv

namespace kv::shell {

// "Informace": today's date and time, refreshed every second while shown.
class TZ_Info_F : public QDialog {
    Q_OBJECT
public:
    explicit TZ_Info_F(const platform::Clock& clock, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    const platform::Clock& m_clock;
    QLabel* m_datum;
    QLabel* m_cas;
    QTimer* m_timer;
};

// "Tisk zápisu": the number of copies of the record, 1 to 9. There is no
// cancel: closing the window counts as OK.
class TZ_PocetKopii_F : public QDialog {
    Q_OBJECT
public:
    explicit TZ_PocetKopii_F(QWidget* parent = nullptr);

    // The result of the last showing (2 until the user confirms).
    int pocetKopii() const { return m_pocetKopii; }

    // A text sorting before "1" (empty, "0", a blank, ...) or after "9" counts
    // as "1"; the result is the number in the text.
    static int copiesFromText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void confirm();

    TSEdit* m_edit;
    int m_pocetKopii = 2;
};

// "O programu": the program's name and version.
class TZ_OProgramu_F : public QDialog {
    Q_OBJECT
public:
    explicit TZ_OProgramu_F(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kv::shell
