#include "commissiongrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

constexpr int kNumberColumnWidth = 64;

const Qt::KeyboardModifiers kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isTypedCharacter(const QKeyEvent* event) {
    return !(event->modifiers() & kCommandKeys) && !event->text().isEmpty() &&
           event->text().at(0).isPrint();
}

QFont cellFont(bool bold) {
    QFont font(u"Tahoma"_s);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

// The text of a fixed cell, centred on its letters rather than on the line
// box: the line box keeps room below for descenders, which order numbers
// never have, so centring it leaves them sitting low.
void drawFixedText(QPainter* painter, const QStyleOptionHeader& option, const QString& text,
                   const QWidget* widget) {
    if (text.isEmpty())
        return;
    const QRect box = widget->style()->subElementRect(QStyle::SE_HeaderLabel, &option, widget);
    const QFontMetrics metrics(painter->font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    const int width = metrics.horizontalAdvance(shown);
    int x = box.left();
    if (option.textAlignment & Qt::AlignHCenter)
        x += (box.width() - width) / 2;
    else if (option.textAlignment & Qt::AlignRight)
        x = box.right() + 1 - width;
    // The middle of the section less the line the style draws at its bottom.
    const QRect section = option.rect.adjusted(0, 0, 0, -1);
    const QRect letters = metrics.tightBoundingRect(shown);
    const int baseline =
        section.top() + (section.height() - letters.height() + 1) / 2 - letters.top();
    painter->save();
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(QPoint(x, baseline), shown);
    painter->restore();
}

// The fixed row and the fixed column: sections drawn by the style, their
// texts by drawFixedText.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const QString text = option.text;
        option.text.clear();
        // The style puts back the clip it found, and an unclipped painter's
        // clip is empty: saved and restored here, the text is not clipped away.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        drawFixedText(painter, option, text, this);
    }
};

// Cells[0, 0], the heading of the order numbers, stands in the view's corner
// button, which draws no text of its own.
class GridCorner : public QObject {
public:
    GridCorner(TZColorStringGrid* grid, QAbstractButton* button)
        : QObject(grid), m_grid(grid), m_button(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_button || event->type() != QEvent::Paint)
            return false;
        QStyleOptionHeader option;
        option.initFrom(m_button);
        // Drawn as the heading it is: the button is off only so that a
        // click on it does not select the whole grid.
        option.state = QStyle::State_Raised | QStyle::State_Horizontal | QStyle::State_Enabled;
        if (m_button->isActiveWindow())
            option.state |= QStyle::State_Active;
        option.palette = m_grid->horizontalHeader()->palette();
        option.rect = m_button->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        option.textAlignment = Qt::AlignCenter;
        QPainter painter(m_button);
        painter.setFont(m_grid->horizontalHeader()->font());
        painter.save(); // see FixedHeader::paintSection
        m_button->style()->drawControl(QStyle::CE_Header, &option, &painter, m_button);
        painter.restore();
        drawFixedText(&painter, option, m_grid->cell(0, 0), m_button);
        return true;
    }

private:
    TZColorStringGrid* m_grid;
    QAbstractButton* m_button;
};

} // namespace

// The in-place editor: a borderless multi-line editor over the cell that
// writes every change to the cell at once. Enter goes to the grid; Tab and
// Esc are swallowed so that they neither move nor cancel.
// The cells as a screen reader names them: the row's name, the column's
// heading and the text, so that an empty cell is not just "blank".
class GridModel : public QStandardItemModel {
public:
    explicit GridModel(TZColorStringGrid* grid) : QStandardItemModel(0, 1, grid), m_grid(grid) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::AccessibleTextRole || !index.isValid())
            return QStandardItemModel::data(index, role);
        return m_grid->accessibleCellName(index.column() + 1, index.row() + 1);
    }

private:
    const TZColorStringGrid* m_grid;
};

class GridCellEditor : public QPlainTextEdit {
public:
    GridCellEditor(TZColorStringGrid* grid, const QModelIndex& index, QWidget* parent)
        : QPlainTextEdit(parent), m_grid(grid), m_index(index) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        document()->setDocumentMargin(1);
        // The margins that place the text are the editor's too, not the
        // selected cell showing through.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        setAccessibleName(grid->accessibleCellName(index.column() + 1, index.row() + 1, false));
        connect(this, &QPlainTextEdit::textChanged, this, &GridCellEditor::writeThrough);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        if (isEnterKey(event)) {
            m_grid->editorEnter(this);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return;
        default:
            break;
        }
        const int limit = m_grid->maxCellLength();
        if (isTypedCharacter(event) && limit > 0 && toPlainText().size() >= limit)
            return;
        QPlainTextEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusOutEvent(event);
        m_grid->noteFocusLeaving(event->reason());
    }

    void resizeEvent(QResizeEvent* event) override {
        // The name stays where the cell showed it when the editor opens: in
        // the middle of the row, as far from the left as the cell's text.
        const int margin = qRound(document()->documentMargin());
        const int left = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int top = (event->size().height() - fontMetrics().height()) / 2;
        setViewportMargins(qMax(0, left - margin), qMax(0, top - margin), 0, 0);
        QPlainTextEdit::resizeEvent(event);
    }

private:
    void writeThrough() {
        const QString typed = toPlainText();
        const QString fitted = m_grid->fitText(typed);
        if (fitted != typed) {
            // Pasted line breaks or an over-long paste.
            const QSignalBlocker blocker(this);
            setPlainText(fitted);
            moveCursor(QTextCursor::End);
        }
        if (m_index.isValid())
            m_grid->model()->setData(m_index, fitted);
    }

    TZColorStringGrid* m_grid;
    QPersistentModelIndex m_index;
};

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TZColorStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        return new GridCellEditor(m_grid, index, parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Every keystroke is written to the cell, which comes back here: only a
        // change made elsewhere replaces the editor's text.
        auto* edit = static_cast<QPlainTextEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QPlainTextEdit*>(editor)->toPlainText());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        // Keys belong to the editor itself; focus loss still commits and closes.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TZColorStringGrid* m_grid;
};

} // namespace

TZColorStringGrid::TZColorStringGrid(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)) {
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    m_model->setHorizontalHeaderItem(0, new QStandardItem());

    setFont(cellFont(false));
    horizontalHeader()->setFont(cellFont(true));
    verticalHeader()->setFont(cellFont(true));
    verticalHeader()->setFixedWidth(kNumberColumnWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names fill the grid to its right edge, whatever its width and
    // whether or not the scroll bar shows.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
    m_cornerButton = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_cornerButton)
        new GridCorner(this, m_cornerButton);

    setShowGrid(true);
    setWordWrap(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    // Typing and Enter open the editor here; F2 and a double click as usual.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    setRowCount(2);
    showSelection(false);
}

QString TZColorStringGrid::cell(int col, int row) const {
    if (col < 0 || col > m_model->columnCount() || row < 0 || row > m_model->rowCount())
        return {};
    if (col == 0 && row == 0)
        return m_corner;
    if (row == 0)
        return m_model->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0)
        return m_model->headerData(row - 1, Qt::Vertical).toString();
    return m_model->data(m_model->index(row - 1, col - 1)).toString();
}

void TZColorStringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || col > m_model->columnCount() || row < 0 || row > m_model->rowCount())
        return;
    if (col == 0 && row == 0) {
        m_corner = text;
        if (m_cornerButton)
            m_cornerButton->update();
    } else if (row == 0)
        m_model->setHeaderData(col - 1, Qt::Horizontal, text);
    else if (col == 0)
        m_model->setHeaderData(row - 1, Qt::Vertical, text);
    else
        m_model->setData(m_model->index(row - 1, col - 1), fitText(text));
}

QString TZColorStringGrid::accessibleCellName(int col, int row, bool withText) const {
    QString radek = cell(0, row).trimmed();
    if (radek.endsWith(u'.'))
        radek.chop(1);
    QString name = m_rowName.isEmpty() ? radek : m_rowName.arg(radek);
    const QString column = cell(col, 0).trimmed();
    if (!column.isEmpty())
        name += u", "_s + column;
    if (withText) {
        const QString text = cell(col, row);
        name += text.isEmpty() ? u": nevyplněno"_s : u": "_s + text;
    }
    return name;
}

int TZColorStringGrid::rowCount() const { return m_model->rowCount() + 1; }

void TZColorStringGrid::setRowCount(int count) {
    const int oldRows = m_model->rowCount();
    const int newRows = qMax(count - 1, 0);
    m_model->setRowCount(newRows);
    // Without an item of its own a header shows the row's number.
    for (int r = oldRows; r < newRows; ++r)
        m_model->setVerticalHeaderItem(r, new QStandardItem());
    if (!currentIndex().isValid() && newRows > 0)
        setCurrentIndex(m_model->index(0, 0));
}

int TZColorStringGrid::row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TZColorStringGrid::setRow(int row) {
    if (row < 1 || row >= rowCount())
        return;
    setCurrentIndex(m_model->index(row - 1, qMax(currentIndex().column(), 0)));
}

bool TZColorStringGrid::isEditing() const { return state() == QAbstractItemView::EditingState; }

QString TZColorStringGrid::fitText(QString text) const {
    // A name is one line; the editor wraps it for display only.
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    }
    if (m_maxCellLength > 0 && text.size() > m_maxCellLength)
        text.truncate(m_maxCellLength);
    return text;
}

void TZColorStringGrid::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event) && !(event->modifiers() & kCommandKeys)) {
        event->accept();
        enterKey(false);
        return;
    }
    if (isTypedCharacter(event) && currentIndex().isValid()) {
        event->accept();
        const int col = currentIndex().column() + 1;
        if (m_maxCellLength > 0 && cell(col, row()).size() >= m_maxCellLength)
            return;
        setCell(col, row(), event->text());
        openEditor(EditStart::CaretAtEnd);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TZColorStringGrid::enterKey(bool fromEditor) {
    m_chciVen = false;
    const int current = row();
    if (current >= rowCount() - 1) {
        m_chciVen = true;
        if (current > 1)
            setRow(1);
        if (m_kamDale)
            m_kamDale->setFocus(Qt::TabFocusReason);
        return;
    }
    // Moving on closes an open editor; from the grid itself the next cell is
    // opened for typing with its text selected.
    setRow(current + 1);
    if (!fromEditor)
        openEditor(EditStart::SelectAll);
}

void TZColorStringGrid::editorEnter(QWidget* editor) {
    // The editor is closed before the row moves: moving the current cell
    // would otherwise close it a second time.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    enterKey(true);
    if (!m_chciVen)
        setFocus(Qt::OtherFocusReason);
}

void TZColorStringGrid::openEditor(EditStart start) {
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    edit(index);
    auto* editor = qobject_cast<QPlainTextEdit*>(indexWidget(index));
    if (!editor)
        return;
    if (start == EditStart::SelectAll)
        editor->selectAll();
    else
        editor->moveCursor(QTextCursor::End);
}

void TZColorStringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (m_entered)
        return; // back from its own editor, another window or a popup
    m_entered = true;
    m_chciVen = false;
    showSelection(true);
    emit entered();
}

void TZColorStringGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    noteFocusLeaving(event->reason());
}

void TZColorStringGrid::noteFocusLeaving(Qt::FocusReason reason) {
    if (!m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    QWidget* next = QApplication::focusWidget();
    if (next && (next == this || isAncestorOf(next)))
        return; // into the in-place editor or back
    m_entered = false;
    showSelection(false);
    emit exited();
}

void TZColorStringGrid::showSelection(bool focused) {
    // While the grid has the focus the selected cell is in the highlight
    // colour with white text, otherwise in the button face with black text.
    QPalette pal = palette();
    const QPalette app = QApplication::palette();
    const QColor background = focused ? app.color(QPalette::Active, QPalette::Highlight)
                                      : app.color(QPalette::Active, QPalette::Button);
    const QColor text = focused ? QColor(Qt::white) : QColor(Qt::black);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, background);
        pal.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(pal);
}

} // namespace kv
