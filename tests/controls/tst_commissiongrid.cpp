#include "entry/controls/commissiongrid.h"
#include "support/typing.h"
#include "ui/sedit.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::showActive;
using kv::test::typeIntoFocus;
using kv::test::typeText;

namespace {

// The commission page in small: a field before the grid, the grid with
// member rows numbered from "2." and the field Enter leaves the grid for.
struct Page {
    QWidget window;
    TSEdit* before = new TSEdit(&window);
    TZColorStringGrid* grid = new TZColorStringGrid(&window);
    TSEdit* after = new TSEdit(&window);

    explicit Page(int rows) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        grid->setRowCount(rows);
        for (int r = 1; r < rows; ++r)
            grid->setCell(0, r, QString::number(r + 1) + u'.');
        grid->setKamDale(after);
    }

    bool open() {
        if (!showActive(&window))
            return false;
        grid->setFocus(Qt::TabFocusReason);
        return grid->hasFocus();
    }
};

// The bounding box of the dark pixels (text, not the style's lines) in
// `area` of the grid as drawn; empty when there are none.
QRect ink(TZColorStringGrid* grid, const QRect& area) {
    const QImage image = grid->grab().toImage();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QWidget* focused() { return QApplication::focusWidget(); }

void press(Qt::Key key) { QTest::keyClick(focused(), key); }

} // namespace

class TestZColorStringGrid : public QObject {
    Q_OBJECT
private slots:
    void cellsKeepTheFixedRowAndColumn() {
        Page page(4);
        QCOMPARE(page.grid->rowCount(), 4);
        QCOMPARE(page.grid->cell(0, 3), u"4."_s);
        page.grid->setCell(1, 0, u"Jméno a příjmení"_s);
        page.grid->setCell(1, 2, u"Eva Malá"_s);
        QCOMPARE(page.grid->cell(1, 0), u"Jméno a příjmení"_s);
        QCOMPARE(page.grid->cell(1, 2), u"Eva Malá"_s);
        QCOMPARE(page.grid->cell(1, 1), QString());
        page.grid->setCell(1, 1, u"Jan Mráz"_s);
        page.grid->setRowCount(2); // names of the remaining rows stay
        page.grid->setRowCount(3);
        QCOMPARE(page.grid->cell(1, 1), u"Jan Mráz"_s);
        QCOMPARE(page.grid->cell(1, 2), QString());
        QCOMPARE(page.grid->cell(0, 2), QString());
        page.grid->setCell(1, 1, QString(60, u'x'));
        QCOMPARE(page.grid->cell(1, 1).size(), 50);
    }

    void enterOnLastRowLeavesForKamDale_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fromEditor");
        QTest::newRow("three members, grid") << 4 << false;
        QTest::newRow("three members, editor") << 4 << true;
        QTest::newRow("one member, editor") << 2 << true;
    }
    void enterOnLastRowLeavesForKamDale() {
        QFETCH(int, rows);
        QFETCH(bool, fromEditor);
        Page page(rows);
        QVERIFY(page.open());
        page.grid->setRow(rows - 1);
        if (fromEditor) {
            typeIntoFocus(u"Jan"_s);
            QVERIFY(page.grid->isEditing());
        }
        press(Qt::Key_Return);
        QVERIFY(page.after->hasFocus());
        QVERIFY(page.grid->chciVen());
        QCOMPARE(page.grid->row(), 1);
        QVERIFY(!page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, rows - 1), fromEditor ? u"Jan"_s : QString());
    }

    void enterOnOtherRowMovesDown_data() {
        QTest::addColumn<bool>("fromEditor");
        QTest::newRow("grid opens the next cell") << false;
        QTest::newRow("editor closes") << true;
    }
    void enterOnOtherRowMovesDown() {
        QFETCH(bool, fromEditor);
        Page page(4);
        page.grid->setCell(1, 2, u"Petr Veselý"_s);
        QVERIFY(page.open());
        if (fromEditor)
            typeIntoFocus(u"Ana"_s);
        press(Qt::Key_Enter);
        QCOMPARE(page.grid->row(), 2);
        QVERIFY(!page.grid->chciVen());
        QCOMPARE(page.grid->isEditing(), !fromEditor);
        if (fromEditor) {
            QCOMPARE(page.grid->cell(1, 1), u"Ana"_s);
            QCOMPARE(focused(), page.grid);
        } else {
            auto* editor = qobject_cast<QPlainTextEdit*>(focused());
            QVERIFY(editor);
            QCOMPARE(editor->textCursor().selectedText(), u"Petr Veselý"_s);
        }
    }

    void typedCharacterOpensEditorAndWritesAtOnce() {
        Page page(3);
        page.grid->setCell(1, 1, u"starý text"_s);
        QVERIFY(page.open());
        typeIntoFocus(u"Ž"_s);
        QVERIFY(page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, 1), u"Ž"_s);
        typeIntoFocus(u"aneta"_s);
        QCOMPARE(page.grid->cell(1, 1), u"Žaneta"_s); // caret was after the Ž
        // Tab and Esc neither move nor cancel.
        press(Qt::Key_Tab);
        press(Qt::Key_Escape);
        QVERIFY(page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, 1), u"Žaneta"_s);
    }

    void fiftyCharacterLimit() {
        Page page(3);
        QVERIFY(page.open());
        const QString fifty = u"Bohumila Nováková-Dvořáková ze Lhoty u Kolína 1234"_s;
        QCOMPARE(fifty.size(), 50);
        typeIntoFocus(fifty);
        QCOMPARE(page.grid->cell(1, 1), fifty);
        typeIntoFocus(u"x"_s);
        QCOMPARE(page.grid->cell(1, 1), fifty);
        press(Qt::Key_Backspace);
        typeIntoFocus(u"5"_s);
        QCOMPARE(page.grid->cell(1, 1), fifty.left(49) + u'5');
        // A full cell refuses typing also before the editor is open.
        press(Qt::Key_Return);
        page.grid->setRow(1);
        page.grid->setFocus();
        typeText(page.grid, u"y"_s);
        QVERIFY(!page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, 1).size(), 50);
    }

    // Cells[0, 0] heads the order numbers in the corner; the numbers stand in
    // the middle of their rows.
    void fixedCellsShowTheirTexts_data() {
        QTest::addColumn<QString>("corner");
        QTest::newRow("Poř.") << "Poř.";
        QTest::newRow("nothing") << "";
    }
    void fixedCellsShowTheirTexts() {
        QFETCH(QString, corner);
        Page page(3);
        page.grid->setCell(0, 0, corner);
        page.grid->setCell(1, 0, u"Jméno a příjmení"_s);
        QVERIFY(showActive(&page.window));
        QCOMPARE(page.grid->cell(0, 0), corner);

        const QHeaderView* top = page.grid->horizontalHeader();
        const QHeaderView* left = page.grid->verticalHeader();
        const QRect cornerArea(left->x(), top->y(), left->width(), top->height());
        const QRect cornerInk = ink(page.grid, cornerArea);
        if (corner.isEmpty()) {
            QVERIFY(cornerInk.isEmpty());
        } else {
            const int textWidth = QFontMetrics(top->font()).horizontalAdvance(corner);
            QVERIFY2(qAbs(cornerInk.width() - textWidth) <= 3,
                     qPrintable(u"ink %1 px, text %2 px"_s.arg(cornerInk.width()).arg(textWidth)));
            QVERIFY(qAbs(cornerInk.center().x() - cornerArea.center().x()) <= 2);
        }
        QVERIFY(!ink(page.grid, QRect(top->geometry().topLeft(), top->size())).isEmpty());

        for (int r = 1; r < 3; ++r) {
            const QRect row(left->x(), left->y() + left->sectionViewportPosition(r - 1),
                            left->width(), left->sectionSize(r - 1) - 1); // less its grid line
            const QRect number = ink(page.grid, row);
            QVERIFY(!number.isEmpty());
            const int above = number.top() - row.top();
            const int below = row.bottom() - number.bottom();
            QVERIFY2(qAbs(above - below) <= 1,
                     qPrintable(u"%1 px above, %2 below"_s.arg(above).arg(below)));
        }
    }

    // The names' column reaches the grid's right edge: no blank strip,
    // whether the grid is wider than the columns or shows its scroll bar.
    void columnsFillTheWidth_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("as on the page") << 7 << 600;
        QTest::newRow("scroll bar") << 20 << 600;
        QTest::newRow("narrow") << 3 << 400;
    }
    void columnsFillTheWidth() {
        QFETCH(int, rows);
        QFETCH(int, width);
        TZColorStringGrid grid;
        grid.setRowCount(rows);
        grid.resize(width, 196);
        QVERIFY(showActive(&grid));
        QTRY_COMPARE(grid.horizontalHeader()->length(), grid.viewport()->width());
        QCOMPARE(grid.verticalScrollBar()->isVisible(), rows > 9);
    }

    void highlightAndHandlersFollowTheFocus() {
        Page page(3);
        int entered = 0;
        int exited = 0;
        connect(page.grid, &TZColorStringGrid::entered, page.grid, [&] { ++entered; });
        connect(page.grid, &TZColorStringGrid::exited, page.grid, [&] { ++exited; });
        QVERIFY(page.open());
        const QPalette app = QApplication::palette();
        QCOMPARE(page.grid->palette().color(QPalette::Highlight), app.color(QPalette::Highlight));
        QCOMPARE(page.grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        // Into the grid's own editor and back is neither leaving nor entering.
        typeIntoFocus(u"Iva"_s);
        press(Qt::Key_Return);
        QCOMPARE(focused(), page.grid);
        QCOMPARE(entered, 1);
        QCOMPARE(exited, 0);
        page.before->setFocus(Qt::TabFocusReason);
        QCOMPARE(exited, 1);
        QCOMPARE(page.grid->palette().color(QPalette::Highlight), app.color(QPalette::Button));
        QCOMPARE(page.grid->palette().color(QPalette::HighlightedText), QColor(Qt::black));
    }
};

QTEST_MAIN(TestZColorStringGrid)
#include "tst_commissiongrid.moc"
