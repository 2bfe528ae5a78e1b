/*
 * Builds the range dialog and the two "Válogat" menu entries, which copy draws from the history
 * file into the partial-day file. The constructor lays out two rows of four boxes (year, month,
 * day, draw number), each with a spin button, then calls Form_Load. Form_Load reads the history's
 * first and last keys into bounds_ and fills both rows with the last draw. Leválogat reads the
 * boxes, lets checkRange correct and judge them, writes them back, and calls cutRange.
 * huzassz_Click instead asks how many of the newest draws to keep and calls cutLast.
 */
#include "daystat/ui/cutrangewindow.h"

#include "common/core/suite.h"
#include "common/core/folder.h"
#include "common/core/draws.h"
#include "common/platform/dialogs.h"
#include "common/platform/services.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace dz::daystat {

namespace {

using dz::ui::twips;

QString historyPath() { return dz::programFile(QString::fromLatin1(dz::kDrawHistoryFile)); }
QString partialPath() { return dz::programFile(QString::fromLatin1(dz::kPartialDayFile)); }

// Every position and size here is in twips; all boxes share the 315-twip height used by the spin
// buttons.
QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    dz::ui::placeTwips(t, left, top, width, 315);
    return t;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    dz::ui::placeTwips(l, left, top, width, 285);
    return l;
}

// lower() puts the frame at the bottom of its siblings, so the boxes and labels on it are drawn
// over it.
QFrame* sunkenFrame(QWidget* parent, int left, int top, int width, int height) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    dz::ui::placeTwips(f, left, top, width, height);
    f->lower();
    return f;
}

}  // namespace

CutRangeWindow::CutRangeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("valogat"));
    setWindowTitle(QStringLiteral("  DIZOV húzások leválogatása.") + QString(25, QLatin1Char(' ')) +
                   dz::signature());
    setFixedSize(twips(6600), twips(2250));

    // Two rows: year, month, day and draw number, each box with its spin button beside it.
    const int lefts[4] = {900, 2220, 3300, 4380};
    // Each spin button sits 15 twips right of its box, e.g. the year's at 900 + 780 + 15 = 1695.
    const int widths[4] = {780, 540, 540, 660};
    sunkenFrame(this, 120, 120, 6360, 540);
    sunkenFrame(this, 120, 780, 6360, 540);
    Label3 = label(this, "Label3", QStringLiteral("Tól:"), 240, 255, 600);
    Label4 = label(this, "Label4", QStringLiteral("Ig:"), 240, 915, 600);
    // Pointers to the member fields, so the loop below can assign each new box into its field.
    QLineEdit** from[4] = {&Text1, &Text2, &Text3, &Text8};
    QLineEdit** to[4] = {&Text4, &Text5, &Text6, &Text9};
    const char* fromNames[4] = {"Text1", "Text2", "Text3", "Text8"};
    const char* toNames[4] = {"Text4", "Text5", "Text6", "Text9"};
    // spin i beside its box: FROM row Spin1, Spin2, Spin3, Spin7; TO row Spin4, Spin5, Spin6, Spin8
    const int fromSpins[4] = {1, 2, 3, 7};
    const int toSpins[4] = {4, 5, 6, 8};
    for (int c = 0; c < 4; ++c) {
        *from[c] = box(this, fromNames[c], lefts[c], 225, widths[c]);
        *to[c] = box(this, toNames[c], lefts[c], 885, widths[c]);
        for (int row = 0; row < 2; ++row) {
            // Spin is indexed directly by this spin number, so it must hold an entry at index 8.
            const int i = row == 0 ? fromSpins[c] : toSpins[c];
            auto* s = new dz::ui::SpinButton(this);
            s->setObjectName(QStringLiteral("Spin%1").arg(i));
            dz::ui::placeTwips(s, lefts[c] + widths[c] + 15, row == 0 ? 225 : 885, 240, 315);
            Spin[size_t(i)] = s;
            // i is captured by value, so each button reports its own number to the shared
            // handlers.
            connect(s, &dz::ui::SpinButton::spinUp, this, [this, i] { Spin_SpinUp(i); });
            connect(s, &dz::ui::SpinButton::spinDown, this, [this, i] { Spin_SpinDown(i); });
        }
    }
    for (QLineEdit* t : {Text1, Text2, Text3, Text8, Text4, Text5, Text6, Text9})
        dz::ui::onDoubleClick(t, [t] { t->clear(); });

    Label1 = label(this, "Label1", QString(), 240, 1620, 1500);
    Command3D1 = dz::ui::commandButton(this, "Command3D1", QStringLiteral("Leválogat"), 2700, 1560, 1600);
    Command3D2 = dz::ui::commandButton(this, "Command3D2", QStringLiteral("Vége"), 4500, 1560, 1200);
    connect(Command3D1, &QPushButton::clicked, this, &CutRangeWindow::Command3D1_Click);
    connect(Command3D2, &QPushButton::clicked, this, &CutRangeWindow::Command3D2_Click);

    // Must run after the boxes exist, since Form_Load writes into them.
    Form_Load();
    dz::ui::nameControls(this);
}

void CutRangeWindow::Form_Load() {
    dz::ui::BusyCursor busy;
    dz::ui::centreOnScreen(this);
    const auto bounds = fileHistoryBounds(historyPath());
    // A missing history file leaves found_ false, which tolig_Click checks to refuse the dialog.
    if (!bounds) return;
    found_ = true;
    bounds_ = *bounds;
    if (!bounds_) return;  // an empty history: the boxes stay empty
    const KeyFields& l = bounds_->last;
    RangeBoxes b;
    // Both rows get the same key, so the opening range is the last draw alone; a history ending on
    // draw 3 of 2010-01-03 shows 2010, 1, 3, 3 twice.
    for (QString* row : {b.from, b.to}) {
        row[0] = QString::number(l.year);
        row[1] = QString::number(l.month);
        row[2] = QString::number(l.day);
        row[3] = QString::number(l.draw);
    }
    writeBoxes(b);
}

// Spin numbers 7 and 8 belong to the draw-number boxes, and any number outside 1 to 7 falls to
// Text9.
QLineEdit* CutRangeWindow::spinBox(int i) const {
    switch (i) {
        case 1: return Text1;
        case 2: return Text2;
        case 3: return Text3;
        case 4: return Text4;
        case 5: return Text5;
        case 6: return Text6;
        case 7: return Text8;
        default: return Text9;
    }
}

// The year range comes from the history's first and last records; with no records it is 0 to 0.
std::pair<long long, long long> CutRangeWindow::spinBounds(int i) const {
    switch (i) {
        case 1:
        case 4: return {bounds_ ? bounds_->first.year : 0, bounds_ ? bounds_->last.year : 0};
        case 2:
        case 5: return {1, 12};
        case 3:
        case 6: return {1, 31};
        default: return {1, 264};
    }
}

void CutRangeWindow::Spin_SpinUp(int i) {
    const auto [lo, hi] = spinBounds(i);
    spinBox(i)->setText(spinStep(spinBox(i)->text(), +1, lo, hi));
}

void CutRangeWindow::Spin_SpinDown(int i) {
    const auto [lo, hi] = spinBounds(i);
    spinBox(i)->setText(spinStep(spinBox(i)->text(), -1, lo, hi));
}

RangeBoxes CutRangeWindow::readBoxes() const {
    RangeBoxes b;
    const QLineEdit* from[4] = {Text1, Text2, Text3, Text8};
    const QLineEdit* to[4] = {Text4, Text5, Text6, Text9};
    for (int c = 0; c < 4; ++c) {
        b.from[c] = from[c]->text();
        b.to[c] = to[c]->text();
    }
    return b;
}

void CutRangeWindow::writeBoxes(const RangeBoxes& b) {
    QLineEdit* from[4] = {Text1, Text2, Text3, Text8};
    QLineEdit* to[4] = {Text4, Text5, Text6, Text9};
    for (int c = 0; c < 4; ++c) {
        // A box is only set when its text differs, because setText clears the box's undo history
        // and selection.
        if (from[c]->text() != b.from[c]) from[c]->setText(b.from[c]);
        if (to[c]->text() != b.to[c]) to[c]->setText(b.to[c]);
    }
}

void CutRangeWindow::Command3D1_Click() {
    RangeBoxes b = readBoxes();
    // checkRange may change b, and b is written back even when the range is refused, so the user
    // sees the corrected fields.
    const RangeCheck r = checkRange(b, bounds_);
    writeBoxes(b);
    // Forces the corrected boxes to be drawn before the modal message or the busy cutting work.
    if (r.toClamped || r.fromClamped) repaint();
    if (!r.ok) {
        dz::ui::message(this, badRangeMessage(), dz::ui::Icon::Critical, title());
        return;
    }
    dz::ui::BusyCursor busy;
    const CutResult cut = cutRange(historyPath(), r.fromKey, r.toKey, partialPath());
    switch (cut.outcome) {
        // Label1 shows how many lines were copied, e.g. 6 for two whole days of three draws.
        case CutOutcome::Written: Label1->setText(QString::number(cut.lines)); break;
        case CutOutcome::NoHistory: break;  // the history went away: the partial-day file stays as it was
        case CutOutcome::NoDraw:  // a range that takes no draw would leave the statistics nothing
            dz::ui::message(this, badRangeMessage(), dz::ui::Icon::Critical, title());
            break;
        case CutOutcome::WriteFailed: dz::ui::message(this, cutFailedMessage(), dz::ui::Icon::Critical, title()); break;
    }
}

void CutRangeWindow::Command3D2_Click() { close(); }

// The dialog's constructor already loads the history. Without the file, the whole application
// closes after the message.
void tolig_Click(QWidget* owner) {
    CutRangeWindow w(owner);
    if (!w.historyFound()) {
        dz::ui::message(owner, missingHistoryMessage(), dz::ui::Icon::Critical, title());
        QApplication::closeAllWindows();
        QApplication::quit();
        return;
    }
    w.exec();
}

void huzassz_Click(QWidget* owner) {
    // No history file gives an empty result and the menu entry does nothing.
    const auto records = countFileRecords(historyPath());
    if (!records) return;
    const long long count = static_cast<long long>(*records);
    if (count == 0) return;  // nothing to cut: no answer could be taken
    long long n = 0;
    // An answer taken as 0 asks again; an empty result, as on Cancel, leaves without cutting.
    while (n == 0) {
        const auto answer = dz::ui::inputBox(owner, lastCountPrompt(count), title());
        const auto taken = lastCountAnswer(answer, count);
        if (!taken) return;
        n = *taken;
    }
    dz::ui::BusyCursor busy;
    // a cut of no whole draw (the last lines of a download cut off mid-line) leaves the old file quietly
    if (cutLast(historyPath(), size_t(n), partialPath()).outcome == CutOutcome::WriteFailed)
        dz::ui::message(owner, cutFailedMessage(), dz::ui::Icon::Critical, title());
}

// With no action named "start", findChild returns null and insertMenu appends the menu at the end
// of the bar.
void addCutMenu(QMainWindow& w) {
    auto* menu = new QMenu(QStringLiteral("Válogat"), &w);
    menu->setObjectName(QStringLiteral("valogatas"));
    QAction* tolig = menu->addAction(QStringLiteral("Tól: Ig:"));
    tolig->setObjectName(QStringLiteral("tolig"));
    QAction* huzassz = menu->addAction(QStringLiteral("Húzás szám"));
    huzassz->setObjectName(QStringLiteral("huzassz"));
    // w is captured by reference; the actions live in a menu owned by w, so the connections cannot
    // outlive it.
    QObject::connect(tolig, &QAction::triggered, &w, [&w] { tolig_Click(&w); });
    QObject::connect(huzassz, &QAction::triggered, &w, [&w] { huzassz_Click(&w); });
    QAction* start = w.findChild<QAction*>(QStringLiteral("start"));
    w.menuBar()->insertMenu(start, menu);
}

}  // namespace dz::daystat
