/*
 * Implements the key grid as plain state. cells_ holds 999×8 strings and editor_ mirrors the cell
 * at cur_ through bind and setEditor. type sends each press and release to
 * editorKeyPress/editorKeyUp or gridKeyUp, and those commit the editor's text through
 * commitAndMove before it moves. insertRow and removeRow shift whole rows up to lastUsedRow.
 * readFile and load(bytes) give at most kRows+1 items, and load(items) fills the cells, stopping
 * at the first refused line. check must pass before keyRows formats the rows for a save.
 */
#include "csere/core/recordgrid.h"

#include "common/core/cp1250.h"
#include "common/core/textfile.h"
#include "common/core/textfmt.h"
#include "csere/core/keyrows.h"

#include <cmath>

namespace dz::csere {

namespace {

// An empty string counts as all digits, so an empty editor commits as an empty cell.
bool allDigits(std::string_view s) {
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Pads to two digits with the "00" pattern, so 5 is written as "05", as the grid shows it.
std::string twoDigits(long long v) { return dz::format(v, "00").toStdString(); }

// NaN and infinities are not whole, and neither is 2.5.
bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

// The reason, when given, follows the row message after a CR.
QString rowMessage(int row, const char* why = nullptr) {
    QString m = QStringLiteral("Hiba a") + dz::str(row) + QStringLiteral(" sorban");
    if (why) m += QLatin1Char('\r') + QString::fromUtf8(why);
    return m;
}

// A line of any length may stand in a file: only the start that a message quotes is decoded.
QString shownStart(std::string_view item) { return dz::cp1250::decode(item.substr(0, size_t(dz::kQuoted) + 1)); }
// A refused line as its message shows it: a long one is cut.
QString shownLine(std::string_view item) { return dz::quoted(shownStart(item)); }

// Only spaces and tabs are stripped; a CR or any other byte stays in the field.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Every cell starts empty; idx maps 1-based (row, col) to a row-major index, so (2, 1) is index 8.
RecordGrid::RecordGrid() : cells_(size_t(kRows) * kCols) {}

double RecordGrid::value(int row, int col) const { return dz::val(std::string_view(text(row, col))); }

// Keeps the editor in step when the written cell is the one it is bound to.
void RecordGrid::setText(int row, int col, std::string t) {
    cells_[idx(row, col)] = std::move(t);
    if (cur_ == Cell{row, col}) editor_ = cells_[idx(row, col)];
}

// A row is empty when every value is 0, so a cell of "00" or of a non-number also counts as empty.
bool RecordGrid::rowEmpty(int row) const {
    for (int c = 1; c <= kCols; ++c)
        if (value(row, c) != 0) return false;
    return true;
}

// Scans from the bottom, so gaps above the last used row do not shorten the result.
int RecordGrid::lastUsedRow() const {
    for (int r = kRows; r >= 1; --r)
        if (!rowEmpty(r)) return r;
    return 0;
}

void RecordGrid::clearCells() {
    for (auto& c : cells_) c.clear();
}

// The parsed box text is clamped to ±1e6 before rounding, so the conversion to long long stays in
// range. Any result outside 1..8, including a box that holds no number (0), resets L to 8 and the
// box to "8"; otherwise the box keeps its text as typed.
QString RecordGrid::setRowLengthText(const QString& boxText) {
    const long long v = dz::roundHalfEven(std::clamp(dz::val(QStringView(boxText)), -1e6, 1e6));
    if (v > kCols || v <= 0) {
        rowLength_ = kCols;
        return QStringLiteral("8");
    }
    rowLength_ = int(v);
    return boxText;
}

double RecordGrid::editorValue() const { return dz::val(std::string_view(editor_)); }

// Writes the same text into the bound cell, so the cell shows the typing at once; cur_ must
// already be bound.
void RecordGrid::setEditor(std::string t) {
    editor_ = std::move(t);
    cells_[idx(cur_.row, cur_.col)] = editor_;
}

void RecordGrid::bind(Cell c) {
    cur_ = c;
    editor_ = text(c.row, c.col);
}

// A non-zero value must exceed the cell to its left; column 1 and empty values pass. With 07 on
// the left, 05 fails; with an empty left cell, 3 passes because 3 > 0.
bool RecordGrid::failsLeftNeighbour(Cell c, double v) const {
    return c.col >= 2 && v != 0 && !(v > value(c.row, c.col - 1));
}

// Mode 0 stays on target, 1 moves one column right (at most 8), 2 one column left (at least 1).
// The arrival check tests the target's existing value after binding and empties the target when it
// fails.
bool RecordGrid::commitAndMove(Cell target, int mode) {
    // Digits are written back as two of them, 0 as an empty cell; anything else (a fraction
    // loaded from a file) stays as it is, for the save check to name.
    std::string& own = cells_[idx(cur_.row, cur_.col)];
    // The editor "7" becomes "07"; both "" and "00" become an empty cell.
    if (allDigits(editor_)) {
        const double v = editorValue();
        own = v == 0 ? std::string() : twoDigits((long long)v);
    } else {
        own = editor_;
    }
    if (mode == 1) target.col = std::min(target.col + 1, kCols);
    if (mode == 2) target.col = std::max(target.col - 1, 1);
    bind(target);
    if (failsLeftNeighbour(target, value(target.row, target.col))) {
        setEditor(std::string());
        return true;
    }
    return false;
}

// A value above 20 is cleared and the editor stays. Otherwise the value is committed in place. If
// it survives the check, the editor moves right; past column L it stays on L and sets endOfRow_,
// so the Enter release that reaches the grid (the focus moved there) goes on to the next row.
void RecordGrid::enterInEditor() {
    endOfRow_ = false;
    if (editorValue() > 20) {
        setEditor(std::string());
        return;
    }
    if (!commitAndMove(cur_, 0)) {
        Cell next{cur_.row, cur_.col + 1};
        if (next.col > rowLength_) {
            next.col = rowLength_;
            endOfRow_ = true;
        }
        bind(next);
    }
    focus_ = Focus::Grid;
}

// At most two digits are taken: "2" then "5" gives "25", which Enter or Right then refuse as above
// 20. Other characters return false; the remaining keys are taken and do nothing here.
bool RecordGrid::editorKeyPress(Key k, char c) {
    scrollTop_ = 0;
    switch (k) {
    case Key::Char:
        if (c < '0' || c > '9' || editor_.size() >= 2) return false;
        setEditor(editor_ + c);
        return true;
    case Key::Backspace:
        // Above 20 the whole editor is emptied instead of losing one digit.
        if (editorValue() > 20)
            setEditor(std::string());
        else if (!editor_.empty())
            setEditor(editor_.substr(0, editor_.size() - 1));
        return true;
    case Key::Enter:
        enterInEditor();
        return true;
    default:
        return true;
    }
}

// Right is refused, emptying the editor in place, when the value is not above its left neighbour
// or is above 20. Left commits with only the arrival check.
void RecordGrid::editorKeyUp(Key k) {
    scrollTop_ = 0;
    if (k == Key::Right) {
        if (failsLeftNeighbour(cur_, editorValue()) || editorValue() > 20) {
            setEditor(std::string());
            return;
        }
        commitAndMove(cur_, 1);
    } else if (k == Key::Left) {
        commitAndMove(cur_, 2);
    }
}

// Enter after a row's end binds column 1 of the next row (row 999 stays). From row 14 on it asks
// for a scroll: reaching row 20 asks for row 7 as the first visible row. endOfRow_ is cleared only
// by the next Enter in the editor.
void RecordGrid::gridKeyUp(Key k, char c) {
    scrollTop_ = 0;
    if (k == Key::Enter && endOfRow_) {
        bind({std::min(cur_.row + 1, kRows), 1});
        if (cur_.row >= 14) scrollTop_ = cur_.row - 13;
    } else if (k == Key::Char && c >= '0' && c <= '9') {
        // Typing in the grid goes on in the editor.
        setEditor(std::string(1, c));
        focus_ = Focus::Editor;
    }
}

// No commit is needed: setEditor already copied the editor's text into the old cell.
void RecordGrid::gridMoved(int row, int col) {
    scrollTop_ = 0;
    bind({std::clamp(row, 1, kRows), std::clamp(col, 1, kCols)});
}

// A header-row click keeps the current row, and header column 0 clamps to 1; the editor is
// committed before it moves.
void RecordGrid::click(int row, int col) {
    scrollTop_ = 0;
    if (row < 1) row = cur_.row;
    commitAndMove({std::min(row, kRows), std::clamp(col, 1, kCols)}, 0);
    focus_ = Focus::Grid;
}

// Binds without committing and then empties the new cell, so a double click starts a fresh entry;
// the header row is ignored.
void RecordGrid::doubleClick(int row, int col) {
    scrollTop_ = 0;
    if (row < 1) return;
    bind({std::min(row, kRows), std::clamp(col, 1, kCols)});
    setEditor(std::string());
    focus_ = Focus::Editor;
}

// In the grid only Left and Right move the cursor on a press. The focus is read again for the
// release, because an Enter press moves it to the grid.
void RecordGrid::type(Key k, char c) {
    if (focus_ == Focus::Editor) {
        editorKeyPress(k, c);
    } else if (k == Key::Left || k == Key::Right) {
        gridMoved(cur_.row, cur_.col + (k == Key::Right ? 1 : -1));  // the grid's own cursor
    }
    // The release goes to whoever has the focus now.
    if (focus_ == Focus::Editor)
        editorKeyUp(k);
    else
        gridKeyUp(k, c);
}

// Any other character goes in as Key::Char, which the editor drops unless it is a digit.
void RecordGrid::typeKeys(std::string_view keys) {
    for (char ch : keys) {
        switch (ch) {
        case '\n': type(Key::Enter); break;
        case '<': type(Key::Left); break;
        case '>': type(Key::Right); break;
        case '\b': type(Key::Backspace); break;
        default: type(Key::Char, ch);
        }
    }
}

namespace {
// The selection must span columns 1..8 from a real row.
bool wholeRow(int top, int left, int right) { return top >= 1 && left == 1 && right == RecordGrid::kCols; }
const QString kNoRow = QStringLiteral("Nincs sor kíválasztva !");
}  // namespace

std::optional<QString> RecordGrid::insertRow(int selTop, int selLeft, int selRight) {
    if (!wholeRow(selTop, selLeft, selRight)) return kNoRow;
    if (!rowEmpty(kRows))
        return QStringLiteral("A 999. sorban számok vannak, új sor nem szúrható be !");
    const int s = std::min(selTop, kRows);
    for (int r = lastUsedRow(); r >= s; --r)
        for (int c = 1; c <= kCols; ++c) cells_[idx(r + 1, c)] = std::move(cells_[idx(r, c)]);
    for (int c = 1; c <= kCols; ++c) cells_[idx(s, c)].clear();
    // Bound first, then emptied: emptying the editor where it stood would empty that cell.
    bind({s, 1});
    setEditor(std::string());
    return std::nullopt;
}

// A selection below the last used row changes nothing and keeps the editor where it was. Otherwise
// rows s+1..u move up one and row u is cleared.
std::optional<QString> RecordGrid::removeRow(int selTop, int selLeft, int selRight) {
    if (!wholeRow(selTop, selLeft, selRight)) return kNoRow;
    const int u = lastUsedRow();
    const int s = selTop;
    if (s > u) return std::nullopt;
    for (int r = s; r < u; ++r)
        for (int c = 1; c <= kCols; ++c) cells_[idx(r, c)] = std::move(cells_[idx(r + 1, c)]);
    for (int c = 1; c <= kCols; ++c) cells_[idx(u, c)].clear();
    bind({s, 1});
    return std::nullopt;
}

// One item more than the grid holds is kept, so load can report a key too long. The callback stops
// after a cut item, and tooLong is the last item's flag. *lastTooLong is set even when the file
// could not be opened.
std::optional<std::vector<std::string>> RecordGrid::readFile(const QString& path, bool* lastTooLong) {
    constexpr size_t kKeep = size_t(kRows) + 1;
    std::vector<std::string> items;
    bool tooLong = false;
    const bool opened = dz::forEachItem(path, dz::kLineTextLimit, dz::readBudget(kKeep, dz::kLineTextLimit),
                                        [&](std::string_view item, bool cut) {
                                            items.emplace_back(item);
                                            tooLong = cut;
                                            return !cut && items.size() < kKeep;
                                        });
    if (lastTooLong) *lastTooLong = tooLong;
    if (!opened) return std::nullopt;
    return items;
}

// The same bounds as readFile: at most kRows+1 items, ending with the first cut one.
RecordGrid::LoadResult RecordGrid::load(std::string_view bytes) {
    std::vector<std::string> items;
    bool tooLong = false;
    dz::InputItemReader reader(bytes);  // it skips a byte order mark, as the file reader does
    while (!tooLong && !reader.atEnd() && items.size() <= size_t(kRows))
        items.emplace_back(reader.next(dz::kLineTextLimit, &tooLong));
    return load(items, tooLong);
}

// The grid is emptied first; a refused line keeps the rows already filled, and res.rows counts the
// lines read. A 1000th item only adds the message, with rows at 999.
RecordGrid::LoadResult RecordGrid::load(const std::vector<std::string>& items, bool lastTooLong) {
    clearCells();
    LoadResult res;
    int n = 0;
    bool stopped = false;
    for (size_t i = 0; i < items.size() && !stopped; ++i) {
        const std::string_view item = items[i];
        if (++n > kRows) {
            res.message = QStringLiteral("999 sornál nagyobb kulcs !");
            break;
        }
        res.rows = n;
        // Three characters per field: a 25-character line gives (25+1)/3 = 8 fields.
        const size_t count = (item.size() + 1) / 3;
        for (size_t j = 1; j <= count; ++j) {
            const std::string_view field = dz::mid(item, 3 * j - 2, 3);
            const double v = dz::val(field);
            // Fields past column 8 refuse the line only when they hold more than blanks.
            if (j > size_t(kCols) && !trimBlanks(field).empty()) {
                res.message = longRowMessage(shownStart(item));
                stopped = true;
                break;
            }
            if (v > 20) {
                res.message = QStringLiteral("20-nál nagyobb szám van a kulcsban !\r") + shownLine(item);
                stopped = true;
                break;
            }
            // Zeros and blank extra fields leave their cells empty.
            if (j > size_t(kCols) || v == 0) continue;
            // A fraction or a negative number is shown as written, so that the save names its row.
            cells_[idx(n, int(j))] = whole(v) && v > 0 ? twoDigits((long long)v) : std::string(trimBlanks(field));
        }
        // A line longer than any row that its own fields did not refuse (blanks before a row).
        if (!stopped && lastTooLong && i + 1 == items.size()) {
            res.message = longRowMessage(shownStart(item));
            stopped = true;
        }
    }
    // The editor shows its cell's new text; after a complete load it starts at the top.
    bind(stopped ? cur_ : Cell{1, 1});
    return res;
}

// Rows are walked down to the last used one. Within a row, trailing empty cells are fine. "03 _
// 05" names the row for its gap, and "03 05 04" names it at 04, which is not above 05.
std::optional<QString> RecordGrid::check() const {
    const int last = lastUsedRow();
    for (int r = 1; r <= last; ++r) {
        if (rowEmpty(r)) return rowMessage(r, "Üres sor után is vannak számok a táblázatban !");
        bool gap = false;
        double left = 0;
        for (int c = 1; c <= kCols; ++c) {
            const double v = value(r, c);
            if (v == 0) {
                gap = true;
                continue;
            }
            if (gap) return rowMessage(r);
            if (!whole(v) || v < 1 || v > 20) return rowMessage(r, "Csak 1 és 20 közötti egész szám rögzíthető !");
            if (!(v > left)) return rowMessage(r);
            left = v;
        }
    }
    return std::nullopt;
}

// Each row stops at its first empty cell, which after check is its end: 3 and 7 become "03 07 ".
QStringList RecordGrid::keyRows() const {
    QStringList rows;
    const int last = lastUsedRow();
    rows.reserve(last);
    for (int r = 1; r <= last; ++r) {
        QString line;
        for (int c = 1; c <= kCols; ++c) {
            const double v = value(r, c);
            if (v == 0) break;
            line += dz::format((long long)v, "00") + QLatin1Char(' ');
        }
        rows << line;
    }
    return rows;
}

}  // namespace dz::csere
