// The skip, interval, map and most-frequent windows opened from the main window's menu.
#include "drawstat/core/state.h"
#include "common/core/synth.h"
#include "drawstat/tests/support/drawstatsupport.h"
#include "common/tests/listgestures.h"
#include "common/tests/testutil.h"
#include "drawstat/ui/intervalwindow.h"
#include "drawstat/ui/skipwindow.h"
#include "drawstat/ui/mostfrequentwindow.h"
#include "drawstat/ui/mainwindow.h"
#include "drawstat/ui/mapwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace dz::drawstat;
using namespace dz::drawstat::testing;

namespace {

// Builds draw-file text with one record per draw, all on 2010-05-06, numbered up from firstNo and
// each ended by CR LF; three draws starting at 1 get the keys "20100506 001" to "20100506 003",
// which are the keys the lists below show.
std::string draws(std::initializer_list<std::array<int, 8>> list, int firstNo = 1) {
    std::string out;
    int k = firstNo;
    for (const auto& d : list) out += dz::drawRecordLine(2010, 5, 6, k++, d.data(), 1) + "\r\n";
    return out;
}

// Each test gets its own program folder. The shared state is reset when the fixture is built, and
// again only after the main window is destroyed, so no test starts with another test's statistics.
struct AnalysisWindowsTest : ::testing::Test {
    dz::testing::ProgramFolderFixture folder;
    std::unique_ptr<MainWindow> main;

    AnalysisWindowsTest() { resetState(); }
    ~AnalysisWindowsTest() override {
        main.reset();
        resetState();
    }
    // The start handler reads vevud.txt, so the file must be written before it runs; the analysis
    // windows opened later work from what this read left in the state.
    void startWith(const std::string& bytes) {
        folder.write(QStringLiteral("vevud.txt"), bytes);
        main = std::make_unique<MainWindow>();
        main->start_Click();
    }
    // Runs f while the next modal window is shown; f must hide or close it.
    static void whileModal(std::function<void(QWidget*)> f) {
        // A zero-delay single shot runs f once the event loop turns, which happens inside the
        // modal loop that the following trigger() enters. whileModal must therefore be called
        // before the action that opens the window. A failed ASSERT in here only returns from this
        // lambda.
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
            if (w->isVisible()) w->hide();  // never leave a test waiting
        });
    }
};

// Four draws with keys 001 to 004, where draw 4 repeats draw 1. Draw 1 is never listed, so the
// interval and map lists hold three rows, for draws 2, 3 and 4.
const std::string kFour = draws({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 6, 7, 11, 12, 16, 17}, {2, 5, 7, 11, 12, 15, 18, 20},
                                 {1, 2, 3, 4, 5, 6, 7, 8}});

// Before the start the four analysis actions are visible but disabled; the file is written only
// afterwards, so enabling is shown to come from start_Click, not from building the window.
TEST_F(AnalysisWindowsTest, MenuItemsAreShownAndEnabledByStart) {
    main = std::make_unique<MainWindow>();
    for (const char* n : {"leggyak1", "kihagy", "interval5", "terkepbe"}) {
        EXPECT_TRUE(main->action(n)->isVisible()) << n;
        EXPECT_FALSE(main->action(n)->isEnabled()) << n;
    }
    folder.write(QStringLiteral("vevud.txt"), kFour);
    main->start_Click();
    for (const char* n : {"leggyak1", "kihagy", "interval5", "terkepbe"}) EXPECT_TRUE(main->action(n)->isEnabled()) << n;
}

// Command3D1 only hides the interval window: it stays loaded and shows its old List1 even after
// the file shrinks to one draw. The close box unloads it, and the next opening computes from the
// file as it is then.
TEST_F(AnalysisWindowsTest, IntervalKilepHidesAndReopensWithoutRereadingCloseBoxUnloads) {
    startWith(kFour);
    QStringList first;
    whileModal([&](QWidget* w) {
        auto* iv = qobject_cast<IntervalWindow*>(w);
        ASSERT_NE(iv, nullptr);
        EXPECT_EQ(iv->windowTitle(), "  5-s intervallum statisztika");
        first = iv->List1->items();
        EXPECT_EQ(iv->List2->items(), (QStringList{" 2 1 3 2    1", " 2 2 2 2    1", " 5 3 0 0    1"}));
        EXPECT_EQ(iv->List3->items(), (QStringList{"   1  2 1 3 2", "   1  2 2 2 2", "   1  5 3 0 0"}));
        // This click ends the modal loop, so trigger() below returns and the checks on first can
        // run.
        QTest::mouseClick(iv->Command3D1, Qt::LeftButton);
    });
    main->action("interval5")->trigger();
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0], "20100506 002     2   2   2   2");
    ASSERT_NE(IntervalWindow::instance(), nullptr);  // hidden, still loaded

    // The file now holds only draw 1; the hidden window must not read it again.
    folder.write(QStringLiteral("vevud.txt"), draws({{1, 2, 3, 4, 5, 6, 7, 8}}));
    whileModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<IntervalWindow*>(w)->List1->items(), first);
        w->close();  // the close box
    });
    main->action("interval5")->trigger();
    EXPECT_EQ(IntervalWindow::instance(), nullptr);

    whileModal([&](QWidget* w) {
        // With only draw 1 in the file nothing is listed, since the first draw never is.
        EXPECT_TRUE(static_cast<IntervalWindow*>(w)->List1->items().isEmpty());  // computed afresh: only draw 1
        w->close();
    });
    main->action("interval5")->trigger();
}

// The map lists draws 2 to 4. Clicking a row sets the list's tip to that draw's numbers, and the
// export writes lista001.txt and records exactly one message. Esc then hides the window, keeping
// the same map while the file is empty, and the close box unloads it.
TEST_F(AnalysisWindowsTest, MapTooltipExportAndLifecycle) {
    startWith(kFour);
    whileModal([&](QWidget* w) {
        auto* m = qobject_cast<MapWindow*>(w);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->List1->count(), 3);
        EXPECT_EQ(m->List1->item(1), "20100506 003   _o__o_o___oo__o__o_o");
        EXPECT_EQ(m->Label1[0]->text(), QString(23, ' ') + "12345678901234567890");
        // The click aims at the centre of row 1's visual rectangle, so it lands on draw 3 whatever
        // the row height.
        QTest::mouseClick(m->List1->viewport(), Qt::LeftButton, {}, m->List1->visualRect(m->List1->model()->index(1, 0)).center());
        EXPECT_EQ(m->List1->toolTip(), "02 05 07 11 12 15 18 20 ");
        QTest::keyClick(m->List1, Qt::Key_L);
        QTest::mouseClick(m->SSCommand1, Qt::LeftButton);
    });
    main->action("terkepbe")->trigger();
    // The export holds one CR LF ended line per listed row, in list order, each key followed by
    // the draw's pattern: draw 4 has numbers 1 to 8, so its first eight marks are set.
    EXPECT_EQ(folder.read("lista001.txt"),
              "20100506 002   oo___oo___oo___oo___\r\n20100506 003   _o__o_o___oo__o__o_o\r\n"
              "20100506 004   oooooooo____________\r\n");
    ASSERT_EQ(dz::ui::seam::messages().size(), 1u);
    EXPECT_EQ(dz::ui::seam::messages()[0].title, "Vumo-Soft/2010");

    folder.write(QStringLiteral("vevud.txt"), "");
    whileModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<MapWindow*>(w)->List1->count(), 3);  // the same map, the file not read
        QTest::keyClick(w, Qt::Key_Escape);                     // Esc hides, as "Kilép" does
    });
    main->action("terkepbe")->trigger();
    ASSERT_NE(MapWindow::instance(), nullptr);
    whileModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<MapWindow*>(w)->List1->count(), 3);
        w->close();
    });
    main->action("terkepbe")->trigger();
    EXPECT_EQ(MapWindow::instance(), nullptr);
}

// The map's tip names the numbers of the draw the list highlights, whether a drag or a key chose it.
TEST_F(AnalysisWindowsTest, MapTooltipFollowsDragsAndKeys) {
    startWith(kFour);
    // This map is built as a child of the main window and shown without a modal loop, so gestures
    // can be sent to it directly.
    MapWindow map(main.get());
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    dz::ui::ListBox& list = *map.List1;
    ASSERT_EQ(list.count(), 3);  // draws 2..4
    using dz::testing::dragRows;
    // The steps run in order, each starting where the last one left the current row. The drag to
    // row 1 picks draw 3, Down moves to draw 4, which repeats draw 1, the drag to row 0 picks draw
    // 2, and End returns to draw 4.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { dragRows(list, 0, 1); }, "02 05 07 11 12 15 18 20 "},
        {[&] { QTest::keyClick(&list, Qt::Key_Down); }, "01 02 03 04 05 06 07 08 "},
        {[&] { dragRows(list, 2, 0); }, "01 02 06 07 11 12 16 17 "},
        {[&] { QTest::keyClick(&list, Qt::Key_End); }, "01 02 03 04 05 06 07 08 "},
    };
    for (const auto& [gesture, tip] : steps) {
        gesture();
        EXPECT_EQ(list.toolTip(), tip);
    }
}

// The most-frequent window opens modeless, so trigger() returns at once. Hiding it with Command2
// keeps its text and lists across a reopening, while closing it destroys the instance, and the
// next opening starts empty.
TEST_F(AnalysisWindowsTest, MostFrequentIsModelessAndKeepsItsListsWhenHidden) {
    startWith(kFour);
    main->action("leggyak1")->trigger();
    MostFrequentWindow* w = MostFrequentWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Visszamenőleg: számok, párok, triádok. Vumo-Soft"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QTest::mouseClick(w->Command1, Qt::LeftButton);  // empty box: nothing happens
    EXPECT_EQ(w->List5->count(), 0);
    w->Text1->setText("1");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(w->List5->count(), 20);
    // With L = 1 only the last draw, 1 to 8, is counted, so 01 shows 1 and 09 shows 0.
    EXPECT_EQ(w->List5->item(0), " 01     1");
    EXPECT_EQ(w->List5->item(8), " 09     0");
    EXPECT_EQ(w->List2->items().last(), "     1   07  08");
    // 1140 rows is one row for each triple of the twenty numbers: 20·19·18/6.
    EXPECT_EQ(w->List4->count(), 1140);
    const QStringList triples = w->List3->items();

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    folder.write(QStringLiteral("vevud.txt"), "");
    main->action("leggyak1")->trigger();
    ASSERT_EQ(MostFrequentWindow::instance(), w);
    EXPECT_EQ(w->Text1->text(), "1");
    EXPECT_EQ(w->List3->items(), triples);

    // L beyond N counts every draw of the file as it is now (empty): every count 0.
    w->Text1->setText("100");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->List5->item(0), " 01     0");

    QTest::mouseDClick(w->Text1, Qt::LeftButton);
    EXPECT_EQ(w->Text1->text(), "");

    w->close();
    // Flushing posted DeferredDelete events carries out the pending deletion now, after which
    // instance() must read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MostFrequentWindow::instance(), nullptr);
    main->action("leggyak1")->trigger();
    ASSERT_NE(MostFrequentWindow::instance(), nullptr);
    EXPECT_EQ(MostFrequentWindow::instance()->List5->count(), 0);
    EXPECT_EQ(MostFrequentWindow::instance()->Text1->text(), "");
}

TEST_F(AnalysisWindowsTest, SkipWindowLifePathSinceViewAndFreshStart) {
    // 7 in draws 1, 2 and 4 of 5; 20 never.
    startWith(draws({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 8, 9},
                     {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 8, 9}}));
    whileModal([&](QWidget* dlg) {
        auto* w = qobject_cast<SkipWindow*>(dlg);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("  Életút, kihagyás.") + QString(44, ' ') + "Vumo-Soft/2010");
        // With nothing marked, Command3D5 reports a Critical message and lists nothing; two marks
        // give a second message, and List1 stays empty.
        QTest::mouseClick(w->Command3D5, Qt::LeftButton);  // nothing marked
        ASSERT_EQ(dz::ui::seam::messages().size(), 1u);
        EXPECT_EQ(dz::ui::seam::messages()[0].text, "Pontosan egy számot kell kijelölni (click) !");
        EXPECT_EQ(dz::ui::seam::messages()[0].icon, dz::ui::Icon::Critical);

        QTest::mouseClick(w->grid->cell(7), Qt::LeftButton);
        QTest::mouseClick(w->grid->cell(20), Qt::LeftButton);
        QTest::mouseClick(w->Command3D5, Qt::LeftButton);  // two marked
        EXPECT_EQ(dz::ui::seam::messages().size(), 2u);
        EXPECT_EQ(w->List1->count(), 0);

        // A second click on 20 unmarks it, and the cell shows its number again, padded as " 20 ".
        QTest::mouseClick(w->grid->cell(20), Qt::LeftButton);
        EXPECT_EQ(w->grid->cell(20)->text(), " 20 ");
        QTest::mouseClick(w->Command3D5, Qt::LeftButton);
        // draw 1 is never listed (W = 1); draw 2 came right after draw 1
        EXPECT_EQ(w->List1->items(), (QStringList{"20100506 002  0*", "20100506 004  1", QString(13, ' ') + " 1"}));
        EXPECT_EQ(w->List2->items(), (QStringList{" 0     2", " 1     1"}));

        // Since view with threshold 5: 20 never came (5 draws), 9 came last.
        w->Text1->setText("5");
        QTest::mouseClick(w->Command3D3, Qt::LeftButton);
        EXPECT_FALSE(w->numberView());
        EXPECT_EQ(w->grid->cell(20)->text(), "5");
        EXPECT_EQ(w->grid->cell(9)->text(), "0");
        EXPECT_EQ(w->grid->cell(7)->text(), "1");  // marked: the count over its picture
        EXPECT_TRUE(w->grid->showsImage(7));
        EXPECT_TRUE(w->grid->cell(20)->styleSheet().contains("#000000"));
        EXPECT_TRUE(w->grid->cell(9)->styleSheet().contains("#e0e0e0"));

        QTest::mouseClick(w->grid->cell(7), Qt::LeftButton);  // unmarking in the since view shows the count
        EXPECT_EQ(w->grid->cell(7)->text(), "1");
        EXPECT_FALSE(w->grid->showsImage(7));

        // The spin control's lower bound is 1: going down from 1 stays at 1, and going up gives 2.
        // Text that is not a number becomes 1 when the since view is asked for.
        w->Text1->setText("1");
        emit w->Spin1->spinDown();
        EXPECT_EQ(w->Text1->text(), "1");
        emit w->Spin1->spinUp();
        EXPECT_EQ(w->Text1->text(), "2");
        w->Text1->setText("abc");
        QTest::mouseClick(w->Command3D3, Qt::LeftButton);
        EXPECT_EQ(w->Text1->text(), "1");

        // Command3D4 clears every mark and returns to the number view, so cell 3 shows " 3 "
        // again.
        QTest::mouseClick(w->grid->cell(3), Qt::LeftButton);
        QTest::mouseClick(w->Command3D4, Qt::LeftButton);  // Töröl
        EXPECT_TRUE(w->numberView());
        EXPECT_EQ(w->grid->selection().count(), 0);
        EXPECT_EQ(w->grid->cell(3)->text(), " 3 ");
        QTest::mouseClick(w->Command3D1, Qt::LeftButton);  // Vége
    });
    main->action("kihagy")->trigger();

    // After Vége the next opening builds a fresh window: empty list, threshold back at 1 and cell
    // 7 showing its number.
    whileModal([&](QWidget* dlg) {
        auto* w = static_cast<SkipWindow*>(dlg);
        EXPECT_EQ(w->List1->count(), 0);  // a fresh window
        EXPECT_EQ(w->Text1->text(), "1");
        EXPECT_EQ(w->grid->cell(7)->text(), " 7 ");
        w->close();
    });
    main->action("kihagy")->trigger();
}

// The state is set directly: 33000 draws, with number 5 last in draw 33000 and every other number
// never. The since count is the draw count minus the last appearance: 33000 - 33000 = 0 for 5, and
// 33000 - 0 = 33000 for 1. The long count must fit within the cell width less 4 pixels.
TEST_F(AnalysisWindowsTest, SinceViewShowsLongCountsWhole) {
    state().drawCount = 33000;
    state().lastAppearance = {};
    state().lastAppearance[5] = 33000;
    SkipWindow w;
    w.show();
    const int normalPx = QFontInfo(w.grid->cell(5)->font()).pixelSize();
    QTest::mouseClick(w.Command3D3, Qt::LeftButton);
    for (int n : {1, 5}) {
        QPushButton* cell = w.grid->cell(n);
        // Polishing applies the cell's style before the font is measured.
        cell->ensurePolished();
        const QString want = n == 5 ? "0" : "33000";
        EXPECT_EQ(cell->text(), want);
        EXPECT_LE(QFontMetrics(cell->font()).horizontalAdvance(want), cell->width() - 4) << n;
    }
    EXPECT_EQ(QFontInfo(w.grid->cell(5)->font()).pixelSize(), normalPx) << "a short count keeps the font";
    QTest::mouseClick(w.Command3D4, Qt::LeftButton);
    w.grid->cell(1)->ensurePolished();
    EXPECT_EQ(QFontInfo(w.grid->cell(1)->font()).pixelSize(), normalPx) << "the number view grows back";
}

// The file is removed after the start, so every window opens on a missing file. Each window must
// then list nothing, and no message may be recorded at all.
TEST_F(AnalysisWindowsTest, MissingFileLeavesEveryWindowQuiet) {
    startWith(kFour);
    QFile::remove(folder.path(QStringLiteral("vevud.txt")));
    whileModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<IntervalWindow*>(w)->List1->count(), 0);
        w->close();
    });
    main->action("interval5")->trigger();
    whileModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<MapWindow*>(w)->List1->count(), 0);
        w->close();
    });
    main->action("terkepbe")->trigger();
    whileModal([&](QWidget* dlg) {
        auto* w = static_cast<SkipWindow*>(dlg);
        QTest::mouseClick(w->grid->cell(4), Qt::LeftButton);
        QTest::mouseClick(w->Command3D5, Qt::LeftButton);
        EXPECT_EQ(w->List1->count(), 0);
        w->close();
    });
    main->action("kihagy")->trigger();
    main->action("leggyak1")->trigger();
    MostFrequentWindow::instance()->Text1->setText("3");
    QTest::mouseClick(MostFrequentWindow::instance()->Command1, Qt::LeftButton);
    EXPECT_EQ(MostFrequentWindow::instance()->List5->count(), 0);
    EXPECT_TRUE(dz::ui::seam::messages().empty());
}

}  // namespace
