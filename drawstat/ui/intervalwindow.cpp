/*
 * Builds the interval window: a fixed-font heading over three lists, filled once when the window
 * is built from the draw file starting at the shared draw window, and a "Kilép" button that only
 * hides it. g_loaded holds the one loaded window; open() hands it to showKept and instance() reads
 * it back. Form_Load reads the draw file and puts the three parts of the intervalPatterns result
 * into List1, List2 and List3. It runs last in the constructor, after every list exists.
 */
#include "drawstat/ui/intervalwindow.h"

#include "drawstat/core/intervals.h"
#include "drawstat/core/state.h"
#include "common/platform/services.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace dz::drawstat {

namespace {
// A QPointer turns null when its window is destroyed, so instance() returns nullptr after the
// close box unloads the window, with no extra bookkeeping.
QPointer<IntervalWindow> g_loaded;
}

IntervalWindow::IntervalWindow(QWidget* parent) : KeptDialog(parent) {
    setObjectName(QStringLiteral("interval"));
    setWindowTitle(QStringLiteral("  5-s intervallum statisztika"));
    resize(dz::ui::twips(9600), dz::ui::twips(6300));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    Label1 = new QLabel(QStringLiteral("eeeehhnn  ssz    05 10 15 20"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fixed);
    Label1->setGeometry(dz::ui::twips(150), dz::ui::twips(120), dz::ui::twips(4200), dz::ui::twips(285));
    List1 = new dz::ui::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(dz::ui::twips(120), dz::ui::twips(420), dz::ui::twips(4300), dz::ui::twips(5400));
    List2 = new dz::ui::ListBox(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(dz::ui::twips(4560), dz::ui::twips(420), dz::ui::twips(2300), dz::ui::twips(5400));
    // Created sorted, so its lines keep the list's own order whatever order intervalPatterns gives
    // them in.
    List3 = new dz::ui::ListBox(this, /*sorted=*/true);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setGeometry(dz::ui::twips(7000), dz::ui::twips(420), dz::ui::twips(2300), dz::ui::twips(5000));
    for (auto* l : {List1, List2, List3}) l->setFont(fixed);
    // the heading starts where the list's text starts
    Label1->move(List1->x() + List1->frameWidth() + 3, Label1->y());
    Command3D1 = dz::ui::commandButton(this, "Command3D1", QStringLiteral("Kilép"), 7000, 5520, 2300);
    connect(Command3D1, &QPushButton::clicked, this, &IntervalWindow::Command3D1_Click);

    // Runs only after all three lists and the button exist, because it fills the lists.
    Form_Load();
    dz::ui::nameControls(this);
}

IntervalWindow* IntervalWindow::instance() { return g_loaded.data(); }

void IntervalWindow::open(QWidget* owner) { showKept(g_loaded, owner); }

void IntervalWindow::Form_Load() {
    dz::ui::BusyCursor busy;
    const auto& st = state();
    const auto file = dz::DrawFile::load(st.drawFilePath());
    // With no draw file the lists stay empty, but the window still opens.
    if (!file) return;
    auto r = intervalPatterns(*file, st.windowStart, st.rules.intervalTallyJoined);
    List1->setItems(std::move(r.draws));
    // Scrolls to the newest draws: with 200 draw lines the top index is 185, so the last 15 lines
    // fill the view.
    List1->setTopIndex(List1->count() - 15);
    List2->setItems(std::move(r.byCode));
    List3->setItems(std::move(r.byFrequency));
}

// Hiding keeps the window loaded, so the next open() shows the same lists without reading the file
// again.
void IntervalWindow::Command3D1_Click() { hide(); }

}  // namespace dz::drawstat
