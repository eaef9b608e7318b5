// Where the keyboard is: a focused edit, a focused button and the current
// cell of a grid show a 2-pixel frame, an unfocused one none, and every
// colour of it is legible.

#include "ui/focusstyle.h"
#include "ui/sedit.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using kv::ui::FocusFrameStyle;

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before weighting, since sRGB values are not proportional to light.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The WCAG contrast ratio. The lighter colour is always put on top, so the order of the arguments
// does not matter; it runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `focused` has the 2-pixel frame on both sides and along its top;
// `other` has none.
void checkOnlyFocusedIsFramed(QWidget* focusedWidget, QWidget* otherWidget) {
    // A failing check here returns only from this helper, not from the test that called it. The
    // test is still marked as failed, but lines after the call would run, so the callers make it
    // their last step.
    const QColor frame = FocusFrameStyle::editFrameColour();
    const QImage focused = focusedWidget->grab().toImage();
    const QImage other = otherWidget->grab().toImage();
    // Half the height keeps the samples on the side edges, away from the corners.
    const int y = focused.height() / 2;
    // The two outermost columns on each side; a frame one pixel wide would fail at 1 and at width
    // - 2.
    for (int x : {0, 1, focused.width() - 2, focused.width() - 1})
        QCOMPARE(focused.pixelColor(x, y), frame);
    QCOMPARE(focused.pixelColor(focused.width() / 2, 1), frame);
    QVERIFY(other.pixelColor(1, y) != frame);
}

} // namespace

class TestFocusStyle : public QObject {
    Q_OBJECT
private slots:
    // Runs before the tests and their data functions, so the palette read in
    // coloursAreLegible_data() is the one in force with this style. QApplication takes ownership
    // of the style.
    void initTestCase() { QApplication::setStyle(new FocusFrameStyle); }

    void coloursAreLegible_data() {
        QTest::addColumn<QColor>("front");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<double>("least");
        const QColor white(Qt::white);
        // Frames need 3.0 and text 4.5, the WCAG minimums for interface parts and for normal text.
        // On white, 3.0 admits a luminance of up to 0.30 (1.05 / 0.35), 4.5 only up to about 0.18.
        QTest::newRow("edit frame on white") << FocusFrameStyle::editFrameColour() << white << 3.0;
        QTest::newRow("edit frame on the window's grey")
            << FocusFrameStyle::editFrameColour() << QColor(0xEF, 0xEF, 0xEF) << 3.0;
        QTest::newRow("cell frame on the highlight")
            << FocusFrameStyle::cellFrameColour() << FocusFrameStyle::highlightColour() << 3.0;
        QTest::newRow("cell frame on white") << FocusFrameStyle::cellFrameColour() << white << 3.0;
        QTest::newRow("white text on the highlight")
            << white << FocusFrameStyle::highlightColour() << 4.5;
        QTest::newRow("highlight of the application")
            << QColor(Qt::white) << QApplication::palette().color(QPalette::Highlight) << 4.5;
    }
    void coloursAreLegible() {
        QFETCH(QColor, front);
        QFETCH(QColor, back);
        QFETCH(double, least);
        // The ratio measured is printed on failure, which shows how far a changed colour is from
        // the limit.
        QVERIFY2(contrast(front, back) >= least,
                 qPrintable(QString::number(contrast(front, back))));
    }

    // With a border, and without one (the fields that stand in the lines of
    // a form): the same frame.
    void focusedEditIsFramed_data() {
        QTest::addColumn<bool>("border");
        QTest::newRow("with a border") << true;
        QTest::newRow("without a border") << false;
    }
    // Both edits get the same border setting, so the focus is the only difference between the two
    // pictures compared.
    void focusedEditIsFramed() {
        QFETCH(bool, border);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new kv::TSEdit(&window);
        auto* second = new kv::TSEdit(&window);
        first->setFrame(border);
        second->setFrame(border);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // A widget reports hasFocus() only in an active window, so setFocus() has to wait for the
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        // The focus may arrive through events, so this keeps processing them until it does or the
        // time runs out.
        QTRY_VERIFY(first->hasFocus());

        checkOnlyFocusedIsFramed(first, second);
    }

    // A button the keyboard is on is framed as a field is; the default
    // button, which the style marks whether it has the focus or not, is not.
    void focusedButtonIsFramed() {
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* focusedButton = new QPushButton(QStringLiteral("Dále"), &window);
        auto* defaultButton = new QPushButton(QStringLiteral("Pokračovat"), &window);
        layout->addWidget(focusedButton);
        layout->addWidget(defaultButton);
        // The default button is the one left without focus, so a frame drawn for being default
        // would be caught as one too many.
        defaultButton->setDefault(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focusedButton->setFocus();
        QTRY_VERIFY(focusedButton->hasFocus());

        checkOnlyFocusedIsFramed(focusedButton, defaultButton);
    }

    void currentCellIsFramed() {
        QStandardItemModel model(3, 3);
        QTableView grid;
        grid.setModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // Making a cell current also selects it under the view's default settings, so the frame
        // lies on the highlight, the pair that coloursAreLegible() measures.
        grid.setCurrentIndex(model.index(1, 1));
        QTRY_VERIFY(grid.hasFocus());

        const QRect cell = grid.visualRect(model.index(1, 1));
        // visualRect() is in viewport coordinates. A picture of the whole grid would include the
        // headers and shift every sample.
        const QImage image = grid.viewport()->grab().toImage();
        const QColor frame = FocusFrameStyle::cellFrameColour();
        // Both pixels of the left edge, then the second row of the top edge: a one-pixel frame
        // fails.
        QCOMPARE(image.pixelColor(cell.left(), cell.center().y()), frame);
        QCOMPARE(image.pixelColor(cell.left() + 1, cell.center().y()), frame);
        QCOMPARE(image.pixelColor(cell.center().x(), cell.top() + 1), frame);
        // A cell of the same focused view that is not current, so the frame has to follow the cell
        // and not the view.
        const QRect other = grid.visualRect(model.index(0, 0));
        QVERIFY(image.pixelColor(other.left() + 1, other.center().y()) != frame);
    }
};

QTEST_MAIN(TestFocusStyle)
#include "tst_focusstyle.moc"
