/*
 * Drives the back-test window through its buttons, grid cells, list keys and text boxes over draw
 * histories written into a temporary program folder, and checks the lists, labels, cell pictures
 * and messages that result. Each test's fixture resets the shared program state before any window
 * is made, so the window start, the seam's beep count and its message list start empty. The
 * helpers compare a button's icon pixel by pixel with the picture gridImage draws, build one
 * record line, and read back which of the numbers 1 to 20 the grid has marked.
 */
#include "common/core/random.h"
#include "drawstat/core/state.h"
#include "common/core/synth.h"
#include "common/core/textfmt.h"
#include "drawstat/tests/support/drawstatsupport.h"
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/writerlessfifo.h"
#include "drawstat/ui/backtestwindow.h"
#include "drawstat/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dz::drawstat;
using namespace dz::drawstat::testing;

namespace {

// The folder member is built before the constructor body runs, so a fresh folder exists when
// resetState clears the state each test shares.
struct BacktestWindowTest : ::testing::Test {
    dz::testing::ProgramFolderFixture folder;
    BacktestWindowTest() { resetState(); }
};

// Which grid picture a button shows (the drawn stand-ins when the folder holds no images).
bool shows(QPushButton* b, const QString& image) {
    // A button without an icon matches no picture, rather than being compared as a null image.
    if (b->icon().isNull()) return false;
    const QSize sz = b->iconSize();
    // Both sides are made at the button's own icon size and converted to the same format, so
    // equality depends on the pixels alone.
    const auto a = b->icon().pixmap(sz).toImage().convertToFormat(QImage::Format_ARGB32);
    return a == dz::ui::gridImage(image, sz.width()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every record is dated 31 December 2010 and ends in CRLF, as the file's lines do.
std::string draw(int no, std::array<int, 8> d, int extra) {
    return dz::drawRecordLine(2010, 12, 31, no, d.data(), extra) + "\r\n";
}

// Scanning 1 to 20 upward leaves the list sorted, so it can be compared with the literals below.
std::vector<int> markedNumbers(const BacktestWindow& w) {
    std::vector<int> out;
    for (int n = 1; n <= 20; ++n)
        if (w.grid->selection().marked(n)) out.push_back(n);
    return out;
}

}  // namespace

// A grid picture is read from a regular file of a picture's size; a pipe in its place (that no one
// writes) or a file of a terabyte gives the drawn stand-in at once.
TEST_F(BacktestWindowTest, GridPicturesAreReadOnlyFromFilesOfAPicturesSize) {
    // The picture is saved under a lower-case name but requested as "KEP1.bmp", and its centre
    // pixel still comes back red.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.path("kep1.bmp"), "BMP"));
    EXPECT_EQ(dz::ui::gridImage(QStringLiteral("KEP1.bmp"), 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    {
        // Nothing writes to this pipe; the call must return a non-null picture rather than wait on
        // it.
        dz::testing::WriterlessFifo fifo(folder.path("kep2.bmp"));
        ASSERT_TRUE(fifo.made());
        EXPECT_FALSE(dz::ui::gridImage(QStringLiteral("kep2.bmp"), 8).isNull());
        EXPECT_FALSE(fifo.released());
    }
    // Where the file system refuses the sparse file, the test is skipped after the first two
    // checks have already run.
    if (!dz::testing::makeSparseFile(folder.path("kep3.bmp"), uint64_t(1) << 40))
        GTEST_SKIP() << "the file system here refuses a sparse file of 1 TB";
    // No kep4.bmp exists, so its picture is the drawn one; equality shows that the terabyte file
    // gives that same drawn picture.
    EXPECT_EQ(dz::ui::gridImage(QStringLiteral("kep3.bmp"), 8).toImage(), dz::ui::gridImage(QStringLiteral("kep4.bmp"), 8).toImage());
}

TEST_F(BacktestWindowTest, NoMarkedNumberBeepsAndSaysSo) {
    folder.write("vevud.txt", dz::synthDrawHistory(20));
    BacktestWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" DIZOV") + QString(76, ' ') + QStringLiteral("Vumo-Soft/2010"));
    // With the box emptied and nothing marked, the click is stopped by the check: the box reads
    // "4" again afterwards and List2 stays empty.
    w.Text3->clear();
    w.Command3D4->click();
    // The fixture reset the seam, so one beep and one message come from this click alone.
    EXPECT_EQ(dz::ui::seam::beeps(), 1);
    ASSERT_EQ(dz::ui::seam::messages().size(), 1u);
    const auto& m = dz::ui::seam::messages()[0];
    EXPECT_EQ(m.text, QStringLiteral("Minimum 1 szám választandó ki !"));
    EXPECT_EQ(m.title, QStringLiteral("KENO"));
    EXPECT_EQ(m.icon, dz::ui::Icon::Critical);
    EXPECT_EQ(w.Text3->text(), QStringLiteral("4"));
    EXPECT_EQ(w.List2->count(), 0);
}

TEST_F(BacktestWindowTest, DrawDisplayShowsHitsMissesAndTheExtraNumber) {
    // Draw 1 holds the even numbers with extra 1; draws 2 and 3 both hold 1 to 7 and 11, with
    // extras 2 and 4.
    folder.write("vevud.txt", draw(1, {2, 4, 6, 8, 10, 12, 14, 16}, 1) + draw(2, {1, 2, 3, 4, 5, 6, 7, 11}, 2) +
                                  draw(3, {1, 2, 3, 4, 5, 6, 7, 11}, 4));
    BacktestWindow w;
    w.Command3D7->click();  // an empty list: nothing happens
    EXPECT_TRUE(dz::ui::seam::messages().empty());
    // Marks 3, 11 and 20; of these, draws 2 and 3 each hit 3 and 11 and miss 20.
    for (int n : {3, 11, 20}) w.grid->cell(n)->click();
    w.grid->extraCell(2)->click();
    w.Command3D4->click();
    ASSERT_EQ(w.List1->count(), 2);  // W = 1: the first draw is not listed
    // Draw 2's line ends with its 2 hits, and the line for two hits in List2 counts both listed
    // draws.
    EXPECT_EQ(w.List1->item(0), QStringLiteral("20101231 002   2"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("0"));
    EXPECT_EQ(w.List2->item(2), QStringLiteral("2  2"));

    // Now that the list is filled, a click with no row chosen gives a different message, under
    // another title.
    w.Command3D7->click();  // no line selected
    ASSERT_EQ(dz::ui::seam::messages().size(), 1u);
    EXPECT_EQ(dz::ui::seam::messages()[0].text,
              QStringLiteral("Válassza ki (click a kiértékelő listára), hogy melyik húzás nyerőszámait akarja látni !"));
    EXPECT_EQ(dz::ui::seam::messages()[0].title, QStringLiteral("Vumo-Soft/2010"));
    EXPECT_EQ(dz::ui::seam::messages()[0].icon, dz::ui::Icon::Critical);

    // Row 0 is draw 2.
    w.List1->setListIndex(0);
    w.Command3D7->click();
    // A marked number that was drawn shows tx, a drawn unmarked one shows tt with its text
    // removed, a marked miss shows XX, and an untouched number keeps its padded text.
    for (int n : {3, 11}) EXPECT_TRUE(shows(w.grid->cell(n), "tx.BMP")) << n;
    EXPECT_FALSE(shows(w.grid->cell(3), "tt.BMP"));
    EXPECT_FALSE(shows(w.grid->cell(3), "XX.BMP"));
    for (int n : {1, 2, 4, 5, 6, 7}) {
        EXPECT_TRUE(shows(w.grid->cell(n), "tt.BMP")) << n;
        EXPECT_TRUE(w.grid->cell(n)->text().isEmpty());
    }
    EXPECT_TRUE(shows(w.grid->cell(20), "XX.BMP"));
    EXPECT_EQ(w.grid->cell(12)->text(), QStringLiteral(" 12 "));
    // Extra 2 is marked and is draw 2's extra, so it shows TX.
    EXPECT_TRUE(shows(w.grid->extraCell(2), "TX.BMP"));
    // Showing a draw changes the pictures only; the marked numbers stay as they were.
    EXPECT_EQ(markedNumbers(w), (std::vector<int>{3, 11, 20}));

    // the next draw: the grid is redrawn from the flags first; extra 4 is not marked
    w.List1->setListIndex(1);
    w.Command3D7->click();
    // Draw 3's extra is 4, so the marked extra 2 becomes a miss and the unmarked extra 4 shows TT.
    EXPECT_TRUE(shows(w.grid->extraCell(2), "XX.BMP"));
    EXPECT_TRUE(shows(w.grid->extraCell(4), "TT.BMP"));
    EXPECT_FALSE(shows(w.grid->extraCell(4), "XX.BMP"));
    // a cell that shows a draw's image counts as showing one: a click clears it
    w.grid->extraCell(4)->click();
    EXPECT_FALSE(w.grid->extraShowsImage(4));
    EXPECT_FALSE(w.grid->extraMarked(4));
    EXPECT_EQ(w.grid->extraCell(4)->text(), QStringLiteral(" 4 "));
}

TEST_F(BacktestWindowTest, ShortRecordShowsWhatItCanRead) {
    // The line "x" is not a record, the second record holds only two numbers, and the third's
    // extra field 09 names none of the extra cells 1 to 4.
    folder.write("vevud.txt", std::string("x\r\n20101231 002 03 11\r\n20101231 003 01 02 03 04 05 06 07 08 09\r\n"));
    BacktestWindow w;
    w.grid->cell(3)->click();
    w.Command3D4->click();
    ASSERT_EQ(w.List1->count(), 2);
    for (int i : {0, 1}) {
        w.List1->setListIndex(i);
        w.Command3D7->click();
        EXPECT_TRUE(shows(w.grid->cell(3), "tx.BMP"));
    }
    for (int p = 1; p <= 4; ++p) EXPECT_FALSE(w.grid->extraShowsImage(p));
}

TEST_F(BacktestWindowTest, RowAndColumnToolsInvertTheirNumbers) {
    BacktestWindow w;
    w.grid->cell(7)->click();
    w.grid->cell(7)->click();
    // A second click unmarks 7, restoring its padded text and a count of " 0".
    EXPECT_EQ(w.grid->cell(7)->text(), QStringLiteral(" 7 "));
    EXPECT_EQ(w.Label1->text(), QStringLiteral(" 0"));

    w.grid->cell(6)->click();
    w.grid->cell(8)->click();
    // Row tool 2 inverts 6 to 10: 6 and 8 go off, while 7, 9 and 10 come on, giving {7, 9, 10} and
    // a count of " 3".
    w.grid->rowTool(2)->click();
    EXPECT_EQ(markedNumbers(w), (std::vector<int>{7, 9, 10}));
    EXPECT_EQ(w.Label1->text(), QStringLiteral(" 3"));
    EXPECT_EQ(w.grid->cell(6)->text(), QStringLiteral("6"));  // a tool unmarks to the bare digits
    EXPECT_TRUE(shows(w.grid->cell(9), "XX.BMP"));

    // Column tool 5 inverts 5, 10, 15 and 20: 10 goes off and the other three come on; a second
    // click undoes this.
    w.grid->columnTool(5)->click();
    EXPECT_EQ(markedNumbers(w), (std::vector<int>{5, 7, 9, 15, 20}));
    w.grid->columnTool(5)->click();
    EXPECT_EQ(markedNumbers(w), (std::vector<int>{7, 9, 10}));

    w.grid->extraCell(1)->click();
    // Clears the numbers and the extra, empties the count instead of showing " 0", and restores
    // the padded texts.
    w.Command3D5->click();  // "Töröl"
    EXPECT_TRUE(markedNumbers(w).empty());
    EXPECT_FALSE(w.grid->extraMarked(1));
    EXPECT_EQ(w.Label1->text(), QString());
    EXPECT_EQ(w.grid->cell(6)->text(), QStringLiteral(" 6 "));
}

TEST_F(BacktestWindowTest, RandomPickClearsMarksPicksAndRunsTheBacktest) {
    folder.write("vevud.txt", dz::synthDrawHistory(50));
    BacktestWindow w;
    struct Case {
        const char* text;
        const char* after;
        int count;
    };
    // A text of 0, above 20, or not a number is replaced by "8" and eight numbers are picked;
    // "3.7" and " 5" stay as typed and pick 3 and 5.
    for (const Case c : {Case{"25", "8", 8}, Case{"0", "8", 8}, Case{"abc", "8", 8}, Case{"20", "20", 20},
                         Case{"3.7", "3.7", 3}, Case{" 5", " 5", 5}}) {
        // Extra 3 is marked on each pass, so the check below shows that the pick clears it.
        w.grid->extraCell(3)->click();
        w.Text1->setText(c.text);
        w.Command3D3->click();
        EXPECT_EQ(w.Text1->text(), QString(c.after)) << c.text;
        EXPECT_EQ(int(markedNumbers(w).size()), c.count) << c.text;
        EXPECT_EQ(w.Label1->text(), dz::str(c.count));
        EXPECT_FALSE(w.grid->extraMarked(3));
        EXPECT_EQ(w.List2->count(), 9);  // the back-test ran
        // 49 of the 50 draws are listed.
        EXPECT_EQ(w.List1->count(), 49);
    }
}

TEST_F(BacktestWindowTest, BoundsWholeHistoryAndTextBoxes) {
    folder.write("vevud.txt", dz::synthDrawHistory(50));
    BacktestWindow w;
    w.grid->cell(1)->click();
    w.Command3D4->click();
    const QStringList before = w.List1->items();
    // With Text2 at 5 and Text4 at 3, the click ends without changing List1.
    w.Text2->setText("5");
    w.Text4->setText("3");
    w.Command3D4->click();
    EXPECT_EQ(w.List1->items(), before);  // a silent end keeps the results

    w.Text4->setText("8");
    w.Text2->setText("0");
    w.Check1->setChecked(true);
    w.Command3D4->click();
    // the last run's level is 0, which counts as none: the lower bound is raised to 6
    EXPECT_EQ(w.Text2->text(), QStringLiteral("6"));
    EXPECT_EQ(w.List1->count(), 0);  // one marked number never hits six times

    // A double-click empties the box.
    QTest::mouseDClick(w.Text2, Qt::LeftButton);
    EXPECT_EQ(w.Text2->text(), QString());
}

TEST_F(BacktestWindowTest, LoadSetsTheWindowStartAndLKeyExportsBothLists) {
    state().windowStart = 77;
    { BacktestWindow w; }
    EXPECT_EQ(state().windowStart, 77);  // no file: left as Start set it
    folder.write("vevud.txt", dz::synthDrawHistory(40000));
    BacktestWindow w;
    // With 40000 draws the start becomes 40000 - 32736 = 7264, and List1 then holds one line per
    // draw from there on, 32736 in all.
    EXPECT_EQ(state().windowStart, 40000 - 32736);
    w.grid->cell(1)->click();
    w.Command3D4->click();
    EXPECT_EQ(w.List1->count(), 32736);
    // L and Shift+L each report a save while K reports nothing; List2's export goes to
    // lista002.txt after List1's went to lista001.txt.
    QTest::keyClick(w.List1, Qt::Key_L);
    QTest::keyClick(w.List2, Qt::Key_L, Qt::ShiftModifier);
    QTest::keyClick(w.List2, Qt::Key_K);
    ASSERT_EQ(dz::ui::seam::messages().size(), 2u);
    EXPECT_EQ(dz::ui::seam::messages()[1].text,
              QStringLiteral("A mentés az ") + folder.dir.path() + QStringLiteral("/lista002.txt file-ba történt !"));
    std::string dist;
    // The saved file is List2's lines, each ended by CRLF.
    for (const QString& l : w.List2->items()) dist += l.toStdString() + "\r\n";
    EXPECT_EQ(folder.read("lista002.txt"), dist);
    // one marked number: every line is the key, two blanks and " 0" or " 1", no star
    EXPECT_EQ(folder.read("lista001.txt").size(), size_t(32736) * (16 + 2));
}

TEST_F(BacktestWindowTest, MenuItemOpensTheWindowModally) {
    folder.write("vevud.txt", dz::synthDrawHistory(20));
    MainWindow m;
    // Start must run first, so that the back-test item is visible and enabled.
    m.action("start")->trigger();
    ASSERT_TRUE(m.action("vissza")->isVisible());
    ASSERT_TRUE(m.action("vissza")->isEnabled());
    QString seen;
    // The zero-delay timer runs inside the modal loop that the trigger enters; it records the
    // modal window's name and closes it, so trigger can return.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<BacktestWindow*>(QApplication::activeModalWidget())) {
            seen = w->objectName();
            w->Command3D1->click();  // "Kilép"
        }
    });
    m.action("vissza")->trigger();
    EXPECT_EQ(seen, QStringLiteral("kiertekel"));
    // unloaded when closed (a focused cell's last focus-out must not reach the grid, gone by then)
    EXPECT_TRUE(m.findChildren<BacktestWindow*>().isEmpty());
}

TEST_F(BacktestWindowTest, HoverLabelFollowsThePointer) {
    BacktestWindow w;
    w.show();
    // Entering cell 5 puts its number, with a leading blank, into the hover label.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w.grid->cell(5), &enter);
    EXPECT_EQ(w.Label13->text(), QStringLiteral(" 5"));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);  // the background empties the hover label
    EXPECT_EQ(w.Label13->text(), QString());
}
