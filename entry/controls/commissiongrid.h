#pragma once
// TZColorStringGrid: the string grid of the commission's member names. Row 0
// is the fixed header row and column 0 the fixed column of order numbers (both
// drawn as the view's headers, Cells[0, 0] in its corner); the names stand in
// column 1 from row 1 on and fill the grid's width.
// Enter walks down the rows and leaves the grid for KamDale on the last one;
// a typed character or Enter opens an in-place editor whose every change is
// written to the cell at once.

#include <QPointer>
#include <QTableView>

class QAbstractButton;
class QStandardItemModel;

namespace kv {

class TZColorStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZColorStringGrid(QWidget* parent = nullptr);

    // Cells[col, row], fixed row and column included.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // Number of rows with the fixed row (2 = header and one member row).
    int rowCount() const;
    void setRowCount(int count);

    // The current row; 1 is the first row under the header.
    int row() const;
    void setRow(int row);

    // The control Enter on the last row moves to; none keeps the focus here.
    QWidget* kamDale() const { return m_kamDale; }
    void setKamDale(QWidget* target) { m_kamDale = target; }

    // Whether the last Enter left the grid.
    bool chciVen() const { return m_chciVen; }

    // Longest text of an ordinary cell; typing into a full cell is refused
    // (Backspace still works) and longer texts are cut.
    int maxCellLength() const { return m_maxCellLength; }
    void setMaxCellLength(int length) { m_maxCellLength = length; }

    // How a screen reader names a row, "%1" standing for the text of its
    // fixed cell ("Člen komise %1"); a cell's name adds the column's heading
    // and, unless `withText` is false, the cell's text.
    void setAccessibleRowName(const QString& pattern) { m_rowName = pattern; }
    QString accessibleCellName(int col, int row, bool withText = true) const;

    // Whether the in-place editor is open.
    bool isEditing() const;

signals:
    // The form's enter and exit handlers; moving between the grid and its own
    // in-place editor is neither.
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class GridCellEditor;
    enum class EditStart { SelectAll, CaretAtEnd };

    void enterKey(bool fromEditor);
    void editorEnter(QWidget* editor);
    void openEditor(EditStart start);
    void noteFocusLeaving(Qt::FocusReason reason);
    void showSelection(bool focused);
    QString fitText(QString text) const;

    QStandardItemModel* m_model;
    QString m_corner; // Cells[0, 0], shown in the corner
    QString m_rowName;
    QAbstractButton* m_cornerButton = nullptr;
    QPointer<QWidget> m_kamDale;
    bool m_chciVen = false;
    bool m_entered = false;
    int m_maxCellLength = 50;
};

} // namespace kv
