/*
 * Gives list views a model and widgets for plain text lines, plus small helpers for hover, double
 * clicks, label fitting, twips placement and centring. LinesModel serves rows either from a shared
 * LineSource or from its own QStringList, and copies the source into the list on the first edit.
 * ListBox is a QListView that does its own geometry: every row has the size of the last line's
 * size hint, the vertical scroll bar counts lines, and rows, hits, scrolling, paging and painting
 * are worked out from that size alone. Its chosen_ flag is cleared when a mouse press, key press
 * or setListIndex begins. It is set when the current line or the selection changes or a line is
 * clicked. settle() then sends selectionMade once, after the event has been handled.
 */
#include "common/platform/widgets.h"

#include "common/core/cp1250.h"
#include "common/core/textfile.h"
#include "common/platform/services.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>
#include <QPushButton>
#include <QScrollBar>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dz::ui {

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row at or past count() gives an empty QVariant for every role.
    if (!index.isValid() || index.row() >= count()) return {};
    // However long a line came in, the view lays out no more than a reader keeps of one; the
    // line itself stays whole.
    if (role == Qt::DisplayRole) {
        QString l = line(index.row());
        if (l.size() > qsizetype(kLineTextLimit)) l.truncate(qsizetype(kLineTextLimit));
        return l;
    }
    // EditRole gives the whole line, so callers that need the text past kLineTextLimit read it
    // here or through line().
    if (role == Qt::EditRole) return line(index.row());
    return {};
}

// Only a prefix search on DisplayRole, from a valid index of this model and asking for at least
// one hit, is done here. Every other search goes to QAbstractListModel::match. A negative hits
// value collects every match.
QModelIndexList LinesModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                  Qt::MatchFlags flags) const {
    if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith || !start.isValid() ||
        start.model() != this || hits == 0)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString text = value.toString();
    const Qt::CaseSensitivity cs = flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QModelIndexList found;
    // What the view shows of a line ends at the limit: no longer text starts it.
    if (text.size() > qsizetype(kLineTextLimit)) return found;
    auto find = [&](int from, int to) {
        if (source_) return source_->findPrefix(text, from, to, cs);
        for (int i = from; i < to; ++i)
            if (lines_[i].startsWith(text, cs)) return i;
        return -1;
    };
    // From the start line to the end, then from the top to it.
    const std::pair<int, int> parts[] = {{start.row(), count()}, {0, flags.testFlag(Qt::MatchWrap) ? start.row() : 0}};
    // Worked example: start row 5 of 10 with MatchWrap searches rows 5..9 and then 0..4. Without
    // MatchWrap the second part is {0,0} and is skipped. Each hit moves the search to the row
    // after it, so hits come in row order and each row appears at most once.
    for (auto [from, to] : parts)
        while (from < to && (hits < 0 || found.size() < hits)) {
            const int at = find(from, to);
            if (at < 0) break;
            found << createIndex(at, 0);
            from = at + 1;
        }
    return found;
}

// A row out of range gives an empty string.
QString LinesModel::line(int row) const {
    if (row < 0 || row >= count()) return {};
    return source_ ? source_->line(row) : lines_[row];
}

// After this runs, lines_ is the only store. Each editing method calls it first, so an edit never
// reaches the shared source.
void LinesModel::makeEditable() {
    if (!source_) return;
    // The same lines, so the views keep their rows: no reset.
    lines_ = allLines(*source_);
    source_.reset();
}

// Replacing the lines also drops any source, so line() and count() read lines_ from here on.
void LinesModel::setLines(QStringList lines) {
    beginResetModel();
    source_.reset();
    lines_ = std::move(lines);
    endResetModel();
}

// lines_ is cleared so the source is the only store until makeEditable copies it back.
void LinesModel::setSource(std::shared_ptr<const LineSource> source) {
    beginResetModel();
    lines_.clear();
    source_ = std::move(source);
    endResetModel();
}

// While a source is set the answer is count(), the end. Otherwise upper_bound puts a line after
// the ones it equals. For example, adding "b" to a, b, b, c gives row 3, so equal lines keep the
// order they were added in.
int LinesModel::sortedRow(const QString& line) const {
    if (source_) return count();
    return int(std::upper_bound(lines_.begin(), lines_.end(), line, cp1250::less) - lines_.begin());
}

// The caller gives a row from 0 to count(). The views are told about just this one row, so no
// reset happens.
void LinesModel::insertLine(int row, const QString& line) {
    makeEditable();
    beginInsertRows({}, row, row);
    lines_.insert(row, line);
    endInsertRows();
}

// An empty list returns early, because beginInsertRows would otherwise get a last row before the
// first. Example: 3 lines plus 2 more inserts rows 3..4.
void LinesModel::appendLines(const QStringList& lines) {
    if (lines.isEmpty()) return;
    makeEditable();
    beginInsertRows({}, int(lines_.size()), int(lines_.size() + lines.size() - 1));
    lines_ += lines;
    endInsertRows();
}

// A row out of range is ignored, and in that case the source is not copied either.
void LinesModel::removeLine(int row) {
    if (row < 0 || row >= count()) return;
    makeEditable();
    beginRemoveRows({}, row, row);
    lines_.removeAt(row);
    endRemoveRows();
}

// Uniform item sizes and ScrollPerItem match the geometry below, where the vertical bar counts
// whole lines. A click sets chosen_ before itemClicked, so the settle in mouseReleaseEvent sends
// selectionMade even when the clicked line was already the current one.
ListBox::ListBox(QWidget* parent, bool sorted) : QListView(parent), model_(new LinesModel(this)), sorted_(sorted) {
    setModel(model_);
    QListView::setUniformItemSizes(true);
    QAbstractItemView::setVerticalScrollMode(ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) {
        chosen_ = true;
        emit itemClicked(i.row());
    });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& i) { emit itemDoubleClicked(i.row()); });
}

// makeEditable comes first for a sorted list because sortedRow would otherwise give count() while
// a source is set. The returned row is where the line ended up.
int ListBox::addItem(const QString& line) {
    int row = count();
    if (sorted_) {
        model_->makeEditable();
        row = model_->sortedRow(line);
    }
    model_->insertLine(row, line);
    return row;
}

// stable_sort keeps lines that cp1250::less treats as equal in the order they were given.
void ListBox::setItems(QStringList lines) {
    if (sorted_) std::stable_sort(lines.begin(), lines.end(), cp1250::less);
    model_->setLines(std::move(lines));
    // A list refilled from scratch shows its first line, as one cleared and filled again does.
    scrollToTop();
}

// The source is not sorted here. Debug builds only check that a sorted list gets lines already in
// cp1250 order.
void ListBox::setSource(std::shared_ptr<const LineSource> source) {
#ifndef QT_NO_DEBUG
    if (sorted_ && source)
        for (int i = 1; i < source->count(); ++i)
            Q_ASSERT_X(!cp1250::less(source->line(i), source->line(i - 1)), "ListBox::setSource", "a sorted list takes sorted lines");
#endif
    model_->setSource(std::move(source));
    scrollToTop();
}

// A sorted list is rebuilt whole through setItems, which resets the model and scrolls to the top.
// An unsorted list just gains rows at its end.
void ListBox::appendItems(const QStringList& lines) {
    if (sorted_) {
        QStringList all = model_->lines() + lines;
        setItems(std::move(all));
    } else {
        model_->appendLines(lines);
    }
}

// A current line that is not selected counts as none, so the result is -1.
int ListBox::listIndex() const {
    const QModelIndex i = currentIndex();
    return i.isValid() && selectionModel()->isSelected(i) ? i.row() : -1;
}

// chosen_ is cleared first, so selectionMade comes only when this call itself changes the current
// line or the selection. It does not come from a flag left over by an earlier event.
void ListBox::setListIndex(int i) {
    chosen_ = false;
    if (i < 0 || i >= count())
        clearSelection();
    else
        setCurrentIndex(model_->index(i));
    settle();
}

// Sends selectionMade at most once for each time the flag is set.
void ListBox::settle() {
    if (!chosen_) return;
    chosen_ = false;
    emit selectionMade();
}

// The index is clamped to a real row. For example, 20 in a list of 10 shows row 9 at the top. An
// empty list does nothing.
void ListBox::setTopIndex(int i) {
    if (count() == 0) return;
    i = std::clamp(i, 0, count() - 1);
    scrollTo(model_->index(i), QAbstractItemView::PositionAtTop);
}

// Reads the row under viewport point (1,1). It gives 0 when no row is there, including for an
// empty list.
int ListBox::topIndex() const {
    const QModelIndex i = indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

// Clears chosen_ so that only what this click changes is reported when the button is released.
void ListBox::mousePressEvent(QMouseEvent* e) {
    chosen_ = false;
    QListView::mousePressEvent(e);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    // A click inside a selected block narrows the selection only on release, here.
    QListView::mouseReleaseEvent(e);
    settle();
    emit mouseReleased();
}

// keyTyped gets the first UTF-16 unit of the key's text before the view moves the selection. Keys
// without text, such as arrows, send nothing.
void ListBox::keyPressEvent(QKeyEvent* e) {
    chosen_ = false;
    const QString t = e->text();
    if (!t.isEmpty()) emit keyTyped(t[0].unicode());
    QListView::keyPressEvent(e);
    settle();
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
    // Where QAbstractItemView's own move sets its hovered line, before it may scroll.
    if (isVisible() && state() != ExpandingState && state() != CollapsingState && state() != DraggingState)
        hoverAt(e->position().toPoint());
    QListView::mouseMoveEvent(e);
}

// Leaving the viewport drops the hovered line, so the next paint shows no line under the mouse.
bool ListBox::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hoverAt(static_cast<QHoverEvent*>(e)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(e);
}

// The lines have moved under a mouse that stayed still, so the hovered line is taken again from
// the cursor position. This only happens when the cursor is inside the viewport.
void ListBox::verticalScrollbarValueChanged(int value) {
    QListView::verticalScrollbarValueChanged(value);
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(p)) hoverAt(p);
}

void ListBox::horizontalScrollbarValueChanged(int value) {
    QListView::horizontalScrollbarValueChanged(value);
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(p)) hoverAt(p);
}

// The size is cached in rowSize_ and cleared by doItemsLayout. It stays an invalid QSize while the
// list is empty or the last line has no delegate, and everything built on it treats a height of 0
// or less as no rows.
QSize ListBox::rowSize() const {
    // As QListView's uniform size: the last line's hint, taken again after every layout.
    if (!rowSize_.isValid() && count() > 0) {
        const QModelIndex last = model_->index(count() - 1);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        if (const QAbstractItemDelegate* d = itemDelegateForIndex(last)) rowSize_ = d->sizeHint(option, last);
    }
    return rowSize_;
}

// Returns content coordinates, with the width at least the viewport's. Example: with a row height
// of 20, row 3 spans y 60..79.
QRect ListBox::contentRect(int row) const {
    const QSize s = rowSize();
    return QRect(0, row * s.height(), std::max(s.width(), viewport()->width()), s.height());
}

// Worked example with h = 20 and n = 10: an area from y 45 to 130 gives rows 2..6. A top of
// exactly 200 gives {9, 9}, and a top of 201 gives the empty {0, -1}. layOut false skips the
// relayout, as paintEvent needs.
ListBox::Rows ListBox::rowsIn(const QRect& area, bool layOut) const {
    if (layOut) layOutNow();
    // From the row at the top (the last one when the top is just at the end) to the row at the
    // bottom; none left of the rows or outside them.
    const QRect a = area.normalized();
    const int n = count();
    const int h = rowSize().height();
    if (n == 0 || h <= 0 || a.right() < 0 || a.bottom() < 0 || qint64(a.top()) > qint64(n) * h) return {0, -1};
    return {std::clamp(a.top() / h, 0, n - 1), std::min(n - 1, a.bottom() / h)};
}

QItemSelection ListBox::selectionIn(const QRect& area) const {
    const Rows rows = rowsIn(area);
    QItemSelection s;
    if (!rows.empty()) s.select(model_->index(rows.first), model_->index(rows.last));
    return s;
}

// Clamps the row into the given range, or gives an invalid index when the range is empty.
QModelIndex ListBox::nearest(int row, Rows rows) const {
    return rows.empty() ? QModelIndex() : model_->index(std::clamp(row, rows.first, rows.last));
}

// Only indexes of this list's own column under its root get a rectangle. The layout is brought up
// to date first so the row size is current. The rectangle is then shifted by the scroll offsets
// into viewport coordinates.
QRect ListBox::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || index.column() != modelColumn())
        return {};
    layOutNow();
    if (index.row() >= count()) return {};
    const QRect r = contentRect(index.row());
    return r.isValid() ? r.translated(-horizontalOffset(), -verticalOffset()) : r;
}

// The point is turned into content coordinates for rowsIn. A point exactly at the end of the rows
// maps to the last row there, and the containment check then rejects it.
QModelIndex ListBox::indexAt(const QPoint& p) const {
    const Rows rows = rowsIn(QRect(p.x() + horizontalOffset(), p.y() + verticalOffset(), 1, 1));
    if (rows.empty()) return {};
    const QModelIndex i = model_->index(rows.last);
    return visualRect(i).contains(p) ? i : QModelIndex();
}

int ListBox::horizontalOffset() const { return horizontalScrollBar()->value(); }

// Example: scroll bar value 4 with rows 20 pixels high gives an offset of 80 pixels.
int ListBox::verticalOffset() const {
    // The scroll bar counts lines.
    const int v = verticalScrollBar()->value();
    return count() > 0 ? v * rowSize().height() : v;
}

// While ExpandingState is set, mouseMoveEvent does not update the hovered line. The earlier state
// is put back afterwards.
void ListBox::doItemsLayout() {
    // Nothing to place line by line: the row size is taken anew, and the scroll bars set.
    const State old = state();
    setState(ExpandingState);
    placeViewport();
    rowSize_ = QSize();
    QAbstractItemView::doItemsLayout();
    setState(old);
}

// An empty list, or a widget with an empty geometry, gets no scroll range at all.
void ListBox::updateGeometries() {
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    const int n = count();
    if (geometry().isEmpty() || n <= 0) {
        across->setRange(0, 0);
        down->setRange(0, 0);
    } else {
        const QSize row = rowSize();
        const QSize contents(row.width(), n * row.height());
        // Across by pixels; with both bars shown as needed, no range while the row fits (beside the
        // vertical bar when that is needed), as QListView breaks the bars' show-and-hide loop.
        across->setSingleStep(row.width());
        across->setPageStep(viewport()->width());
        const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
        const bool downShown = contents.height() > room.height();
        const bool wide = contents.width() > room.width() - (downShown ? down->width() : 0);
        const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                  horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        across->setRange(0, bothAsNeeded && !wide ? 0 : contents.width() - viewport()->width());
        // Down by lines: a page is the lines that fit whole; at the maximum the last line is at the
        // bottom.
        const int page = contents.height() <= viewport()->height() ? n + 1 : viewport()->height() / row.height();
        down->setSingleStep(1);
        down->setPageStep(page);
        down->setRange(0, n - page);
    }
    QAbstractItemView::updateGeometries();
    placeViewport();
}

// The hint is the full content, one row width across and every row's height down.
QSize ListBox::viewportSizeHint() const {
    const int n = count();
    if (n == 0) return QAbstractItemView::viewportSizeHint();
    const QSize row = rowSize();
    return QSize(row.width(), n * row.height());
}

// dy comes in lines, as the old bar value minus the new one. A move from 2 to 5 arrives as dy -3
// with the bar already at 5, so the viewport moves up by 3 row heights.
void ListBox::scrollContentsBy(int dx, int dy) {
    // QListView's own stops a click's delayed scroll; over its empty layout it moves nothing.
    QListView::scrollContentsBy(0, 0);
    const int n = count();
    if (n == 0) return;
    const int now = std::clamp(verticalScrollBar()->value(), 0, n);
    viewport()->scroll(dx, (std::clamp(now + dy, 0, n) - now) * rowSize().height());
}

// Indexes of another parent or column are ignored. A line already wholly visible under
// EnsureVisible is only repainted.
void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.parent() != rootIndex() || index.column() != modelColumn()) return;
    const QRect rect = visualRect(index);
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // By lines, as QListView scrolls a list that scrolls per item.
    if (hint == EnsureVisible && rect.top() < area.top())
        hint = PositionAtTop;
    else if (hint == EnsureVisible && rect.bottom() > area.bottom())
        hint = PositionAtBottom;
    int value = std::clamp(verticalScrollBar()->value(), 0, count());
    const int row = index.row();
    const int h = rowSize().height();
    if (hint != EnsureVisible && row >= 0 && h > 0) {
        // the lines that fit whole above and with this one
        const int fit = 1 + std::min(row, std::max(0, area.height() - rect.height()) / h);
        if (hint == PositionAtTop)
            value = row;
        else if (hint == PositionAtBottom)
            value = row - fit + 1;
        else if (hint == PositionAtCenter)
            value = row - fit / 2;
    }
    verticalScrollBar()->setValue(value);
}

// With no current line, every move goes to row 0. Up and down move one line and stay put at either
// end. A line taller than the page turns paging into a one-line move.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // QListView's moves over one column of lines, all of them enabled.
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model_->index(0);
    const int row = current.row();
    if (action == MoveUp || action == MovePrevious) return row > 0 ? model_->index(row - 1) : current;
    if (action == MoveDown || action == MoveNext) return row + 1 < count() ? model_->index(row + 1) : current;
    layOutNow();
    const QRect initial = contentRect(row);
    if (initial.isEmpty()) return model_->index(0);
    QRect rect = initial;
    const int page = viewport()->height();
    // end is the pixel just past the last row. The page searches below slide a one-row rectangle a
    // pixel at a time until it meets a row that is still within one page of the starting row.
    const int end = count() * initial.height();
    QModelIndex found = current;
    Rows rows{0, -1};
    switch (action) {
    case MovePageUp:
        // the farthest line above whose top stays in a page of this one's bottom
        if (rect.height() >= page) return moveCursor(MoveUp, modifiers);
        rect.moveTop(rect.top() - page + 1);
        if (rect.top() < rect.height()) {
            rect.setTop(0);
            rect.setBottom(1);
        }
        while (rows.empty() || contentRect(found.row()).top() <= initial.bottom() - page || rect.top() <= 0) {
            rect.translate(0, 1);
            if (rect.bottom() <= 0) return current;
            rows = rowsIn(rect);
            found = nearest(row, rows);
        }
        return found;
    case MovePageDown:
        // Worked example: h = 20, a page of 190 and row 0. The probe starts at 189..208 and slides
        // up. At 180..199 it finds row 9, whose bottom 199 is beyond the page, so it slides on. At
        // 179..198 it finds row 8, whose bottom 179 lies within the page, so PageDown lands on row
        // 8.
        if (rect.height() >= page) return moveCursor(MoveDown, modifiers);
        rect.moveTop(rect.top() + page - 1);
        if (rect.bottom() > end - rect.height()) {
            rect.setTop(end - 1);
            rect.setBottom(end);
        }
        while (rows.empty() || contentRect(found.row()).bottom() >= page + initial.top() || rect.bottom() > end) {
            rect.translate(0, -1);
            if (rect.top() >= end) return current;
            rows = rowsIn(rect);
            found = nearest(row, rows);
        }
        return found;
    case MoveHome:
        return model_->index(0);
    case MoveEnd:
        return model_->index(count() - 1);
    default:
        return current;  // nothing beside a line
    }
}

// The rectangle is in viewport coordinates and is moved into content coordinates by the scroll
// offsets. A 1×1 rectangle is a click on one line. A drag-select takes every line it meets.
// Otherwise the two corner lines' rectangles are stretched to meet, so every line between the
// corners is selected.
void ListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel()) return;
    const QPoint offset(horizontalOffset(), verticalOffset());
    auto lineAt = [&](const QPoint& p) {
        const Rows rows = rowsIn(QRect(p + offset, QSize(1, 1)));
        return rows.empty() ? QModelIndex() : model_->index(rows.last);
    };
    QItemSelection selection;
    if (rect.width() == 1 && rect.height() == 1) {
        const QModelIndex i = lineAt(rect.topLeft());
        if (i.isValid()) selection.select(i, i);
    } else if (state() == DragSelectingState) {
        selection = selectionIn(rect.translated(offset));  // the lines the dragged rect meets
    } else {
        // From the line at one corner to the line at the other, as QListView merges them.
        const QModelIndex from = lineAt(rect.topLeft()), to = lineAt(rect.bottomRight());
        if (from.isValid() && to.isValid()) {
            QRect first = contentRect(from.row()), last = contentRect(to.row());
            if (first.bottom() < last.top())
                first.setBottom(last.top() - 1);
            else
                last.setBottom(first.top() - 1);
            selection.merge(selectionIn(first), QItemSelectionModel::Select);
            selection.merge(selectionIn(last), QItemSelectionModel::Select);
        }
    }
    selectionModel()->select(selection, command);
}

// In extended or multi selection, the whole list is selected as one range replacing the old
// selection. Other modes are left to QListView.
void ListBox::selectAll() {
    // QListView's visits every line for hidden ones; this list hides none.
    if ((selectionMode() == ExtendedSelection || selectionMode() == MultiSelection) && selectionModel() && count() > 0)
        selectionModel()->select(QItemSelection(model_->index(0), model_->index(count() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
    else
        QListView::selectAll();
}

// Each range becomes one rectangle from its top line to its bottom line. Ranges of another parent,
// or wholly outside the viewport, add nothing.
QRegion ListBox::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& r : selection) {
        if (!r.isValid() || r.parent() != rootIndex()) continue;
        const QRect rect(visualRect(model_->index(r.top())).topLeft(), visualRect(model_->index(r.bottom())).bottomRight());
        if (shown.intersects(rect)) region += rect;
    }
    return region;
}

// Only the rows the dirty rectangle meets are painted, and without a relayout. A list with no
// delegate paints nothing.
void ListBox::paintEvent(QPaintEvent* e) {
    // The lines in the rect, each through its delegate, in the states QListView gives them.
    if (!itemDelegate()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStylePainter painter(viewport());
    const Rows rows = rowsIn(e->rect().translated(horizontalOffset(), verticalOffset()), false);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const int maxWidth = std::max(viewport()->width(), rowSize().width());
    for (int row = rows.first; row <= rows.last; ++row) {
        const QModelIndex index = model_->index(row);
        option.rect = visualRect(index);
        option.rect.setWidth(std::min(maxWidth, option.rect.width()));
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState) option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hover_);
        // The row background is drawn without the selected state, with every other row marked
        // Alternate. The delegate then paints the line with its full state on top.
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, row & 1);
            const QStyle::State was = option.state;
            option.state &= ~QStyle::State_Selected;
            painter.drawPrimitive(QStyle::PE_PanelItemViewRow, option);
            option.state = was;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

// Sets chosen_ so that the settle after the event that caused the change sends selectionMade.
void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    chosen_ = true;
    QAbstractItemView::currentChanged(current, previous);
    // As QListView tells assistive technology, the line being its row.
    if (QAccessible::isActive() && current.isValid()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}

// Any change of selection also sets chosen_, which covers a programmatic clearSelection in
// setListIndex as well.
void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    chosen_ = true;
    if (QAccessible::isActive()) {
        // The first line of each, without listing every line of a range.
        const std::pair<const QItemSelection*, QAccessible::Event> changes[] = {{&selected, QAccessible::SelectionAdd},
                                                                               {&deselected, QAccessible::SelectionRemove}};
        for (const auto& [lines, type] : changes) {
            const auto r = std::find_if(lines->begin(), lines->end(), [](const QItemSelectionRange& x) { return x.isValid(); });
            if (r == lines->end()) continue;
            QAccessibleEvent event(this, type);
            event.setChild(r->top());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

// In a horizontal spin the down button (left arrow) comes first and up is on the right.
// Auto-repeat sends clicked again while a button is held, and each one emits spinUp or spinDown.
SpinButton::SpinButton(QWidget* parent, Qt::Orientation o) : QWidget(parent) {
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(o == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow);
    down_->setArrowType(o == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow);
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    auto* lay = o == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (o == Qt::Vertical) {
        lay->addWidget(up_);
        lay->addWidget(down_);
    } else {
        lay->addWidget(down_);
        lay->addWidget(up_);
    }
    for (auto* b : {up_, down_}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(up_, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::spinDown);
}

namespace {
class HoverFilter : public QObject {
public:
    HoverFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    // Returns false, so the watched widget still gets every event it watches.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove || e->type() == QEvent::HoverMove) f_();
        return false;
    }

private:
    std::function<void()> f_;
};
}  // namespace

// The filter is a child of w and is deleted with it. A scroll area's mouse events reach its
// viewport, so the viewport gets the filter and mouse tracking too.
void onHover(QWidget* w, std::function<void()> f) {
    w->setMouseTracking(true);
    auto* filt = new HoverFilter(w, std::move(f));
    w->installEventFilter(filt);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(filt);
    }
}

namespace {
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    // Returns true for a double click, so the widget itself never sees it. All other events pass
    // through.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        f_();
        return true;
    }

private:
    std::function<void()> f_;
};
}  // namespace

void onDoubleClick(QWidget* w, std::function<void()> f) { w->installEventFilter(new DoubleClickFilter(w, std::move(f))); }

// Every call shrinks from the font stored on the first call, so repeated calls never compound.
// Example: from 10 pt the loop stops after 32 steps of 5%, at about 1.94 pt, where the size is no
// longer above 2. A pixel-sized font reports -1 points and is never shrunk.
void setWholeText(QLabel* label, const QString& text) {
    // The label's own font, kept from the first call.
    static const char* const kOwnFont = "dz_ownFont";
    QVariant own = label->property(kOwnFont);
    if (!own.isValid()) {
        own = label->font();
        label->setProperty(kOwnFont, own);
    }
    QFont font = own.value<QFont>();
    const int room = label->contentsRect().width() - std::max(0, label->indent());
    for (int step = 0; step < 40 && QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 2; ++step)
        font.setPointSizeF(font.pointSizeF() * 0.95);
    label->setFont(font);
    label->setText(text);
}

// Example: 1440 twips at 96 dpi is 96 pixels, and at 144 dpi it is 144 pixels.
void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// With autoDefault off, giving the button focus in a dialog does not make it the default button
// for Enter. The object name is set so nameControls can expose it.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                           int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

// Uses the widget's own screen, or the primary screen when it has none, and does nothing without
// either. The frame size is centred in the available area. Example: 1920×1040 available and an
// 800×600 frame give the position 560, 220.
void centreOnScreen(QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = s->availableGeometry();
    w->move(g.left() + (g.width() - w->frameGeometry().width()) / 2,
            g.top() + (g.height() - w->frameGeometry().height()) / 2);
}

}  // namespace dz::ui
