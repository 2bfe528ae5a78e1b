/*
 * Builds a grid of 20 numbered buttons in four rows of five, with optional row tools (4), column
 * tools (5) and extra cells (4), all placed in twips from GridGeometry. The marked numbers live in
 * sel_ and the extra cells' marks in extraFlags_; the show methods change only what a button
 * displays, while setMarked, toggle, the invert methods and pickRandom change the state and redraw
 * it. In standard mode a click changes the state itself before its signal is emitted; otherwise
 * the owner reacts to the signal. Pictures come from gridImage, which caches each one per name and
 * size and draws a mark in place of an image it cannot read.
 */
#include "common/platform/numbergrid.h"

#include "common/core/folder.h"
#include "common/core/textfile.h"
#include "common/core/textfmt.h"
#include "common/platform/services.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace dz::ui {

namespace {
// The most an image of the folder may hold: the grid's pictures are small bitmaps.
constexpr qint64 kImageBytes = qint64(16) << 20;

// The picture of an image file that is a regular file of at most kImageBytes (a pipe in its place
// must not stop the window, nor a huge file fill the memory); a null picture otherwise.
QPixmap readImage(const QString& path) {
    QFile f;
    // openForReading refuses pipes and devices; the size is checked before any byte is read.
    if (!openForReading(f, path) || f.size() > kImageBytes) return {};
    QImageReader reader(&f, QFileInfo(path).suffix().toLatin1());
    // The suffix is only a hint; the content decides, so a misnamed file still loads.
    reader.setDecideFormatFromContent(true);
    return QPixmap::fromImage(reader.read());
}
}  // namespace

QPixmap gridImage(const QString& name, int size) {
    // The key is the lower-cased name plus the size, so "A.bmp" at 24 and "a.bmp" at 24 share
    // "a.bmp/24"; entries are never removed, drawn fallbacks included.
    static QHash<QString, QPixmap> cache;
    const QString key = name.toLower() + QLatin1Char('/') + QString::number(size);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QPixmap pm = readImage(programFile(name));
    if (pm.isNull()) {
        // A drawn mark, so that a marked cell shows as marked whatever the folder holds.
        pm = QPixmap(size, size);
        const QString n = name.toLower();
        // The first matching prefix wins, and "xxk" is tested first.
        const QColor fill = n.startsWith(QLatin1String("xxk")) ? QColor(30, 90, 200)
                            : n.startsWith(QLatin1String("tx")) ? QColor(0, 140, 60)
                            : n.startsWith(QLatin1String("tt")) ? QColor(90, 90, 200)
                                                                 : QColor(200, 30, 30);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // At size 24 the pen is 3 wide; below 16 it stays at 2.
        p.setPen(QPen(fill, std::max(2, size / 8)));
        // At size 24 the margin is 4, so the mark spans 4 to 20.
        const int m = size / 5;
        if (n.startsWith(QLatin1String("tt")) || n.startsWith(QLatin1String("xxk"))) {
            p.drawEllipse(m, m, size - 2 * m, size - 2 * m);
        } else {
            p.drawLine(m, m, size - m, size - m);
            p.drawLine(size - m, m, m, size - m);
        }
    }
    // Loaded pictures of any size are brought to the square asked for.
    pm = pm.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.insert(key, pm);
    return pm;
}

// The trailing blank tells this caption apart from the bare digits a tool may leave (see
// invertNumbers); 7 gives "7 ".
QString NumberGrid::unmarkedCaption(int n) { return str(n) + QLatin1Char(' '); }

namespace {
class HoverWatcher : public QObject {
public:
    HoverWatcher(QObject* parent, std::function<void(QEvent::Type)> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove || e->type() == QEvent::FocusOut)
            f_(e->type());
        // Returning false lets every event still reach the button.
        return false;
    }

private:
    std::function<void(QEvent::Type)> f_;
};
}  // namespace

QPushButton* NumberGrid::makeButton(QWidget* parent, const QString& name, int left, int top, int size, int height) {
    // A height of zero or less gives a square button.
    if (height <= 0) height = size;
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setGeometry(twips(left), twips(top), twips(size), twips(height));
    // The icon is 6 pixels smaller than the button in each direction, leaving room for its frame.
    b->setIconSize(QSize(twips(size) - 6, twips(height) - 6));
    // Otherwise a focused grid button would become the dialog's default and take the Enter key.
    b->setAutoDefault(false);
    b->show();
    return b;
}

NumberGrid::NumberGrid(QWidget* parent, GridGeometry g) : QObject(parent), geo_(std::move(g)) {
    for (int n = 1; n <= 20; ++n) {
        // For n = 7: r = 1 and c = 2. Columns run from 1 to 5, so the first one stands one pitch
        // to the right of cellLeft.
        const int c = n - 5 * ((n - 1) / 5);
        const int r = (n - 1) / 5;
        auto* b = makeButton(parent, geo_.cellName + QStringLiteral("(%1)").arg(n), geo_.cellLeft + geo_.pitch * c,
                             geo_.cellTop + geo_.pitch * r, geo_.cellSize);
        b->setText(unmarkedCaption(n));
        b->setToolTip(unmarkedCaption(n));
        cells_[n] = b;
        connect(b, &QPushButton::clicked, this, [this, n] {
            // The state changes before the signal, so a receiver already sees the new mark and
            // count.
            if (standard_) toggle(n);
            emit cellClicked(n);
        });
        if (!geo_.hoverEmphasis) continue;
        // The watcher belongs to the grid, not the cell: the grid goes before the cells when the
        // window is destroyed, and a cell's last focus-out must not reach a grid that is gone.
        b->installEventFilter(new HoverWatcher(this, [this, n](QEvent::Type t) {
            if (t == QEvent::FocusOut) {
                // Losing the focus is what takes the bold off, so only one cell stays emphasised.
                setEmphasis(n, false);
                return;
            }
            if (hover_) hover_->setText(str(n));
            // Moving the focus here takes it from the last hovered cell, whose FocusOut clears its
            // emphasis.
            cells_[n]->setFocus(Qt::MouseFocusReason);
            setEmphasis(n, true);
            emit cellHovered(n);
        }));
    }
    if (geo_.rowTools)
        for (int r = 1; r <= 4; ++r) {
            // Width defaults to rowToolSize and pitch to the cells' pitch.
            const int width = geo_.rowToolWidth > 0 ? geo_.rowToolWidth : geo_.rowToolSize;
            const int pitch = geo_.rowToolPitch > 0 ? geo_.rowToolPitch : geo_.pitch;
            // With rowToolFirstElement 0 the tools are named (0) to (3).
            auto* b = makeButton(parent, geo_.rowToolName + QStringLiteral("(%1)").arg(r - 1 + geo_.rowToolFirstElement),
                                 geo_.rowToolLeft, geo_.rowToolTop + pitch * (r - 1), width, geo_.rowToolSize);
            rowTools_[r] = b;
            connect(b, &QPushButton::clicked, this, [this, r] {
                if (standard_) invertRow(r);
                emit rowToolClicked(r);
            });
        }
    if (geo_.columnTools)
        for (int c = 1; c <= 5; ++c) {
            auto* b = makeButton(parent, geo_.columnToolName + QStringLiteral("(%1)").arg(c),
                                 geo_.columnToolLeft + geo_.pitch * (c - 1), geo_.columnToolTop, geo_.rowToolSize);
            colTools_[c] = b;
            connect(b, &QPushButton::clicked, this, [this, c] {
                if (standard_) invertColumn(c);
                emit columnToolClicked(c);
            });
        }
    if (geo_.extraCells)
        for (int p = 1; p <= 4; ++p) {
            // p starts at 1, so the first extra cell stands one pitch right of extraLeft.
            auto* b = makeButton(parent, geo_.extraName + QStringLiteral("(%1)").arg(p), geo_.extraLeft + geo_.pitch * p,
                                 geo_.extraTop, geo_.cellSize);
            b->setText(unmarkedCaption(p));
            b->setToolTip(unmarkedCaption(p));
            extras_[p] = b;
            connect(b, &QPushButton::clicked, this, [this, p] {
                if (standard_) toggleExtra(p);
                emit extraClicked(p);
            });
        }
}

void NumberGrid::setEmphasis(int n, bool on) {
    QFont f = cells_[n]->font();
    f.setBold(on);
    cells_[n]->setFont(f);
}

void NumberGrid::showUnmarked(int n, const QString& caption) {
    // The cell check keeps an out-of-range n from indexing cells_.
    if (!cell(n)) return;
    cells_[n]->setIcon(QIcon());
    cells_[n]->setStyleSheet(QString());
    cells_[n]->setText(caption);
    cellImage_[n] = false;
}

void NumberGrid::showImage(int n, const QString& imageName) {
    if (!cell(n)) return;
    cells_[n]->setText(QString());
    cells_[n]->setStyleSheet(QString());
    cells_[n]->setIcon(QIcon(gridImage(imageName, cells_[n]->iconSize().width())));
    cellImage_[n] = true;
}

void NumberGrid::showShown(int n) {
    // A marked cell keeps its mark image; only unmarked ones show the shown image.
    if (!cell(n) || sel_.marked(n)) return;
    showImage(n, geo_.shownImage);
}

void NumberGrid::showColor(int n, const QColor& color, const QString& caption) {
    if (!cell(n)) return;
    cells_[n]->setIcon(QIcon());
    cells_[n]->setText(caption);
    // An invalid color clears the background back to the style's own.
    cells_[n]->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1").arg(color.name()) : QString());
    cellImage_[n] = false;
}

void NumberGrid::showExtraImage(int p, const QString& imageName) {
    if (!extraCell(p)) return;
    extras_[p]->setText(QString());
    extras_[p]->setIcon(QIcon(gridImage(imageName, extras_[p]->iconSize().width())));
    extraImage_[p] = true;
}

void NumberGrid::showExtraUnmarked(int p) {
    if (!extraCell(p)) return;
    extras_[p]->setIcon(QIcon());
    extras_[p]->setText(unmarkedCaption(p));
    extraImage_[p] = false;
}

// Emits nothing; toggle is what reports the new count.
void NumberGrid::setMarked(int n, bool on) {
    if (n < 1 || n > 20) return;
    sel_.set(n, on);
    if (on)
        showImage(n, geo_.markImage);
    else
        showUnmarked(n, unmarkedCaption(n));
}

void NumberGrid::toggle(int n) {
    if (n < 1 || n > 20) return;
    setMarked(n, !sel_.marked(n));
    emit countChanged(sel_.count());
}

void NumberGrid::invertNumbers(int first, int step) {
    // Row 2 gives first 6, step 1, so 6 to 10; column 3 gives first 3, step 5, so 3, 8, 13, 18 (23
    // would pass 20).
    for (int n = first; n <= 20 && n < first + 5 * step; n += step) {
        // a tool unmarks to the bare digits, unlike a cell click
        const bool on = !sel_.marked(n);
        sel_.set(n, on);
        if (on)
            showImage(n, geo_.markImage);
        else
            showUnmarked(n, geo_.toolRestoresCaption ? unmarkedCaption(n) : QString::number(n));
    }
    emit countChanged(sel_.count());
}

void NumberGrid::invertRow(int r) {
    if (r >= 1 && r <= 4) invertNumbers((r - 1) * 5 + 1, 1);
}

void NumberGrid::invertColumn(int c) {
    if (c >= 1 && c <= 5) invertNumbers(c, 5);
}

void NumberGrid::toggleExtra(int p) {
    if (!extraCell(p)) return;
    // decided by what the cell shows, as a drawn draw's image counts too
    if (extraImage_[p]) {
        showExtraUnmarked(p);
        extraFlags_[p] = false;
    } else {
        showExtraImage(p, geo_.markImage);
        extraFlags_[p] = true;
    }
}

void NumberGrid::clearAll() {
    // Emits no countChanged, unlike pickRandom.
    extraFlags_.fill(false);
    sel_.clear();
    for (int n = 1; n <= 20; ++n) showUnmarked(n, unmarkedCaption(n));
    for (int p = 1; p <= 4; ++p) showExtraUnmarked(p);
}

void NumberGrid::pickRandom(int k, Random& rng, bool clearExtras) {
    if (clearExtras) {
        clearAll();
    } else {
        // Without clearExtras, the extra cells keep their marks and images.
        sel_.clear();
        for (int n = 1; n <= 20; ++n) showUnmarked(n, unmarkedCaption(n));
    }
    sel_.pickRandom(k, rng);
    // refresh redraws the extra cells from extraFlags_ too, which replaces any image shown without
    // a flag.
    refresh();
    emit countChanged(sel_.count());
}

void NumberGrid::refresh() {
    for (int n = 1; n <= 20; ++n) {
        if (sel_.marked(n))
            showImage(n, geo_.markImage);
        else
            showUnmarked(n, unmarkedCaption(n));
    }
    for (int p = 1; p <= 4; ++p) {
        // The extra cells exist only with geo_.extraCells; without them the loop does nothing.
        if (!extraCell(p)) continue;
        if (extraFlags_[p])
            showExtraImage(p, geo_.markImage);
        else
            showExtraUnmarked(p);
    }
}

}  // namespace dz::ui
