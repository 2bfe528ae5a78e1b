/*
 * Shows the map window: a fixed-font list of draw rows from drawMap, starting at the shared draw
 * window, framed above and below by two label rows of column numbers. Clicking or highlighting a
 * row puts mapTooltip's text for that row on the list as its tooltip; 'l' or 'L' exports the rows.
 * "Kilép" only hides the window; g_loaded keeps the one loaded window as in the interval window.
 * The labels are placed from the fixed font's digit width, so their digits sit over the list's
 * columns.
 */
#include "drawstat/ui/mapwindow.h"

#include "drawstat/core/drawmap.h"
#include "drawstat/core/state.h"
#include "common/platform/services.h"
#include "drawstat/ui/mainwindow.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace dz::drawstat {

namespace {
QPointer<MapWindow> g_loaded;
}

MapWindow::MapWindow(QWidget* parent) : KeptDialog(parent) {
    setObjectName(QStringLiteral("terkep"));
    setWindowTitle(QStringLiteral("  Dizov húzások eloszlása."));
    resize(dz::ui::twips(6840), dz::ui::twips(7260));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Column numbers 1 to 20 after 23 blanks: the '1' stands at character 23, over the first
    // column.
    const QString units = QString(23, QLatin1Char(' ')) + QStringLiteral("12345678901234567890");
    // The tens row puts '1' at character 32 and '2' at character 42, over the tenth and twentieth
    // columns (23 + 9 and 23 + 19).
    const QString tens = QString(32, QLatin1Char(' ')) + QLatin1Char('1') + QString(9, QLatin1Char(' ')) + QLatin1Char('2');
    List1 = new dz::ui::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fixed);
    List1->setGeometry(dz::ui::twips(1200), dz::ui::twips(660), dz::ui::twips(5400), dz::ui::twips(5460));
    // A click, a drag or a key: the draw it leaves highlighted.
    connect(List1, &dz::ui::ListBox::selectionMade, this, [this] { List1_Click(List1->listIndex()); });
    connect(List1, &dz::ui::ListBox::keyTyped, this, &MapWindow::List1_KeyPress);
    // The labels' 23 blanks stand for the 15 columns before the marks, so they start 8 characters
    // left of the list's text.
    const int labelLeft = std::max(0, List1->x() + List1->frameWidth() + 3 - 8 * QFontMetrics(fixed).horizontalAdvance(QLatin1Char('0')));
    const int tops[2][2] = {{120, 375}, {6405, 6150}};  // tens, units: above the list, then below it
    for (int i = 0; i < 2; ++i) {
        Label2[size_t(i)] = new QLabel(tens, this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label1[size_t(i)] = new QLabel(units, this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        for (QLabel* l : {Label2[size_t(i)], Label1[size_t(i)]}) {
            l->setFont(fixed);
            // Each label runs from labelLeft to 6600 twips; the y set here is moved to its real
            // height just below.
            l->setGeometry(labelLeft, 0, dz::ui::twips(6600) - labelLeft, dz::ui::twips(255));
        }
        Label2[size_t(i)]->move(labelLeft, dz::ui::twips(tops[i][0]));
        Label1[size_t(i)]->move(labelLeft, dz::ui::twips(tops[i][1]));
    }
    SSCommand1 = dz::ui::commandButton(this, "SSCommand1", QStringLiteral("Kilép"), 4800, 6720, 1600);
    connect(SSCommand1, &QPushButton::clicked, this, &MapWindow::SSCommand1_Click);

    Form_Load();
    dz::ui::nameControls(this);
}

MapWindow* MapWindow::instance() { return g_loaded.data(); }

void MapWindow::open(QWidget* owner) { showKept(g_loaded, owner); }

void MapWindow::Form_Load() {
    dz::ui::BusyCursor busy;
    const auto& st = state();
    const auto file = dz::DrawFile::load(st.drawFilePath());
    // With no draw file the list stays empty.
    if (!file) return;
    List1->setItems(drawMap(*file, st.windowStart));
    // Scrolls so that the last 20 draws fill the view.
    List1->setTopIndex(List1->count() - 20);
}

void MapWindow::List1_Click(int index) {
    // Skips the negative index of "nothing highlighted" and any index beyond the rows.
    if (index < 0 || index >= List1->count()) return;
    List1->setToolTip(mapTooltip(List1->item(index)));
}

void MapWindow::List1_KeyPress(int charCode) {
    // 'l' or 'L' exports every map row.
    if (charCode == 'l' || charCode == 'L') exportList(this, List1->items());
}

// Hiding keeps the list and its tooltip for the next open().
void MapWindow::SSCommand1_Click() { hide(); }

}  // namespace dz::drawstat
