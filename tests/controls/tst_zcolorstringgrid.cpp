/*
 * Puts the grid between two edit fields in a shown window, sends it keys and checks the cell
 * texts, current row, editor state and focus that follow. Every test builds its own Page, so no
 * grid state passes from one to the next. Tests that press keys call open() first, because the
 * keys go to whichever widget has the focus. Cells are addressed column first, then row: column 0
 * holds the numbers and column 1 the names, which begin at row 1.
 */
#include "entry/controls/sedit.h"
#include "entry/controls/zcolorstringgrid.h"
#include "support/typing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace kv;
using kv::test::showActive;
using kv::test::typeIntoFocus;
using kv::test::typeText;

namespace {

// The commission page in small: a field before the grid, the grid with
// member rows numbered from "2." and the field Enter leaves the grid for.
struct Page {
    // Parent of the three controls and the owner that deletes them; declared first because their
    // initialisers take its address.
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
        // Row 0 is the heading and gets no number; rows = 4 gives "2.", "3." and "4." in rows 1 to
        // 3.
        for (int r = 1; r < rows; ++r)
            grid->setCell(0, r, QString::number(r + 1) + QLatin1Char('.'));
        grid->setKamDale(after);
    }

    // False when the window does not become active or the grid does not take the focus. Callers
    // stop there, since press() would otherwise have no widget, or the wrong one, to send to.
    bool open() {
        if (!showActive(&window))
            return false;
        grid->setFocus(Qt::TabFocusReason);
        return grid->hasFocus();
    }
};

QWidget* focused() {
    return QApplication::focusWidget();
}

// The target is looked up anew on each call: once typing has opened the editor, the key goes to
// the editor and no longer to the grid.
void press(Qt::Key key) {
    QTest::keyClick(focused(), key);
}

} // namespace

class TestZColorStringGrid : public QObject {
    Q_OBJECT
private slots:
    void cellsKeepTheFixedRowAndColumn() {
        Page page(4);
        QCOMPARE(page.grid->rowCount(), 4);
        QCOMPARE(page.grid->cell(0, 3), QStringLiteral("4."));
        page.grid->setCell(1, 0, QStringLiteral("Jméno a příjmení"));
        page.grid->setCell(1, 2, QStringLiteral("Eva Malá"));
        QCOMPARE(page.grid->cell(1, 0), QStringLiteral("Jméno a příjmení"));
        QCOMPARE(page.grid->cell(1, 2), QStringLiteral("Eva Malá"));
        QCOMPARE(page.grid->cell(1, 1), QString());
        page.grid->setCell(1, 1, QStringLiteral("Jan Mráz"));
        // Row 2 is cut off and comes back blank, its name and its "3." both gone.
        page.grid->setRowCount(2); // names of the remaining rows stay
        page.grid->setRowCount(3);
        QCOMPARE(page.grid->cell(1, 1), QStringLiteral("Jan Mráz"));
        QCOMPARE(page.grid->cell(1, 2), QString());
        QCOMPARE(page.grid->cell(0, 2), QString());
        page.grid->setCell(1, 1, QString(60, QLatin1Char('x')));
        QCOMPARE(page.grid->cell(1, 1).size(), 50);
    }

    void enterOnLastRowLeavesForKamDale_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fromEditor");
        // The row count includes the heading, so 4 rows hold three members and the last is row 3.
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
            typeIntoFocus(QStringLiteral("Jan"));
            QVERIFY(page.grid->isEditing());
        }
        press(Qt::Key_Return);
        QVERIFY(page.after->hasFocus());
        QVERIFY(page.grid->chciVen());
        // With 4 rows, leaving takes the current row from 3 back to 1.
        QCOMPARE(page.grid->row(), 1);
        QVERIFY(!page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, rows - 1), fromEditor ? QStringLiteral("Jan") : QString());
    }

    void enterOnOtherRowMovesDown_data() {
        QTest::addColumn<bool>("fromEditor");
        QTest::newRow("grid opens the next cell") << false;
        QTest::newRow("editor closes") << true;
    }
    void enterOnOtherRowMovesDown() {
        QFETCH(bool, fromEditor);
        Page page(4);
        page.grid->setCell(1, 2, QStringLiteral("Petr Veselý"));
        QVERIFY(page.open());
        if (fromEditor)
            typeIntoFocus(QStringLiteral("Ana"));
        press(Qt::Key_Enter);
        // Row 1 is current from the start, and with 4 rows row 2 is not the last, so Enter stays
        // inside the grid.
        QCOMPARE(page.grid->row(), 2);
        QVERIFY(!page.grid->chciVen());
        // From the grid, Enter opens the editor on row 2; from the editor, it keeps the text,
        // closes and leaves row 2 unopened.
        QCOMPARE(page.grid->isEditing(), !fromEditor);
        if (fromEditor) {
            QCOMPARE(page.grid->cell(1, 1), QStringLiteral("Ana"));
            QCOMPARE(focused(), page.grid);
        } else {
            auto* editor = qobject_cast<QPlainTextEdit*>(focused());
            QVERIFY(editor);
            QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("Petr Veselý"));
        }
    }

    void typedCharacterOpensEditorAndWritesAtOnce() {
        Page page(3);
        page.grid->setCell(1, 1, QStringLiteral("starý text"));
        QVERIFY(page.open());
        typeIntoFocus(QStringLiteral("Ž"));
        QVERIFY(page.grid->isEditing());
        // The first character replaces the old text, and the cell has it before any Enter.
        QCOMPARE(page.grid->cell(1, 1), QStringLiteral("Ž"));
        typeIntoFocus(QStringLiteral("aneta"));
        QCOMPARE(page.grid->cell(1, 1), QStringLiteral("Žaneta")); // caret was after the Ž
        // Tab and Esc neither move nor cancel.
        press(Qt::Key_Tab);
        press(Qt::Key_Escape);
        QVERIFY(page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, 1), QStringLiteral("Žaneta"));
    }

    void fiftyCharacterLimit() {
        Page page(3);
        QVERIFY(page.open());
        const QString fifty = QStringLiteral("Bohumila Nováková-Dvořáková ze Lhoty u Kolína 1234");
        QCOMPARE(fifty.size(), 50);
        typeIntoFocus(fifty);
        QCOMPARE(page.grid->cell(1, 1), fifty);
        typeIntoFocus(QStringLiteral("x"));
        QCOMPARE(page.grid->cell(1, 1), fifty);
        press(Qt::Key_Backspace);
        typeIntoFocus(QStringLiteral("5"));
        // Backspace frees one place, so 49 characters and the new 5 fill the cell again.
        QCOMPARE(page.grid->cell(1, 1), fifty.left(49) + QLatin1Char('5'));
        // A full cell refuses typing also before the editor is open.
        press(Qt::Key_Return);
        // Return moved on to row 2, which is empty; the full cell must be current again for the
        // refusal to show.
        page.grid->setRow(1);
        page.grid->setFocus();
        typeText(page.grid, QStringLiteral("y"));
        QVERIFY(!page.grid->isEditing());
        QCOMPARE(page.grid->cell(1, 1).size(), 50);
    }

    void highlightAndHandlersFollowTheFocus() {
        Page page(3);
        int entered = 0;
        int exited = 0;
        // Connected before open(), so that the first focus counts as the one entry expected below.
        connect(page.grid, &TZColorStringGrid::entered, page.grid, [&] { ++entered; });
        connect(page.grid, &TZColorStringGrid::exited, page.grid, [&] { ++exited; });
        QVERIFY(page.open());
        const QPalette app = QApplication::palette();
        QCOMPARE(page.grid->palette().color(QPalette::Highlight), app.color(QPalette::Highlight));
        QCOMPARE(page.grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        // Into the grid's own editor and back is neither leaving nor entering.
        typeIntoFocus(QStringLiteral("Iva"));
        press(Qt::Key_Return);
        QCOMPARE(focused(), page.grid);
        QCOMPARE(entered, 1);
        QCOMPARE(exited, 0);
        page.before->setFocus(Qt::TabFocusReason);
        QCOMPARE(exited, 1);
        // Only the grid's palette changes, while the application's stays the reference: the
        // highlight turns to its button colour and the text from white to black.
        QCOMPARE(page.grid->palette().color(QPalette::Highlight), app.color(QPalette::Button));
        QCOMPARE(page.grid->palette().color(QPalette::HighlightedText), QColor(Qt::black));
    }
};

QTEST_MAIN(TestZColorStringGrid)
#include "tst_zcolorstringgrid.moc"
