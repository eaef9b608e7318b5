#include "ui/lazywindow.h"

#include <QDialog>
#include <QtTest>

#include <memory>

using namespace kv;

namespace {

// A dialog that reads an object of the program when it goes, as a window
// that refers to the printer or the session may.
class Referring : public QDialog {
public:
    Referring(const int& referent, QList<int>& seen, QWidget* parent)
        : QDialog(parent), m_referent(referent), m_seen(seen) {}
    ~Referring() override { m_seen.append(m_referent); }

private:
    const int& m_referent;
    QList<int>& m_seen;
};

} // namespace

class TestLazyWindow : public QObject {
    Q_OBJECT
private slots:
    void builtOnFirstUseThenReused() {
        QWidget main;
        int built = 0;
        ui::LazyWindow<QDialog> dialog([&] {
            ++built;
            return new QDialog(&main);
        });
        QVERIFY(!dialog.created());
        QCOMPARE(built, 0);

        dialog->setWindowTitle(QStringLiteral("naposledy"));
        QDialog* first = &dialog.get();
        QCOMPARE(&dialog.get(), first);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("naposledy"));
        QCOMPARE(built, 1);
        QVERIFY(dialog.created());
        QCOMPARE(first->parentWidget(), &main);
    }

    // The holder declared after what its window refers to takes the window
    // down first, although the window's parent outlives both.
    void windowGoesBeforeWhatItRefersTo() {
        QWidget main;
        QList<int> seen;
        {
            auto referent = std::make_unique<int>(7);
            ui::LazyWindow<Referring> dialog([&] { return new Referring(*referent, seen, &main); });
            dialog.get();
            QVERIFY(seen.isEmpty());
        }
        QCOMPARE(seen, QList<int>{7});
        QVERIFY(main.findChildren<QDialog*>().isEmpty());
    }

    // A parent deleted before the holder takes the window with it; the
    // holder does not delete it a second time.
    void parentGoingFirstIsNoticed() {
        int referent = 3;
        QList<int> seen;
        {
            auto main = std::make_unique<QWidget>();
            ui::LazyWindow<Referring> dialog(
                [&] { return new Referring(referent, seen, main.get()); });
            dialog.get();
            main.reset();
            QVERIFY(!dialog.created());
        }
        QCOMPARE(seen, QList<int>{3});
    }
};

QTEST_MAIN(TestLazyWindow)
#include "tst_lazywindow.moc"
