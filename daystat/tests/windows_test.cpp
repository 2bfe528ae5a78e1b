// daystat's windows: the main window built with daystat's profile, its "Válogat" menu and the
// range window.
#include "daystat/core/profile.h"
#include "drawstat/core/state.h"
#include "common/core/synth.h"
#include "drawstat/tests/support/drawstatsupport.h"
#include "common/tests/testutil.h"
#include "drawstat/ui/backtestwindow.h"
#include "drawstat/ui/mainwindow.h"
#include "drawstat/core/mostfrequent.h"
#include "drawstat/ui/mostfrequentwindow.h"
#include "daystat/ui/cutrangewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace dz::daystat;
namespace seam = dz::ui::seam;

namespace {

std::string line(int day, int drawNo, std::array<int, 8> d = {1, 2, 3, 4, 10, 11, 12, 13}) {
    return dz::drawRecordLine(2010, 1, day, drawNo, d.data(), 1) + "\r\n";
}
// Three days of three draws.
std::string history() {
    std::string s;
    for (int d = 1; d <= 3; ++d)
        for (int k = 1; k <= 3; ++k) s += line(d, k);
    return s;
}

struct DaystatWindowTest : ::testing::Test {
    dz::testing::ProgramFolderFixture folder;
    DaystatWindowTest() { dz::drawstat::resetState(dz::daystat::profile()); }
    ~DaystatWindowTest() override { dz::drawstat::testing::resetState(); }
};

}  // namespace

TEST_F(DaystatWindowTest, MainWindowIsDrawstatsWithDaystatsMenuAndRules) {
    dz::drawstat::MainWindow w;
    addCutMenu(w);
    EXPECT_TRUE(w.windowTitle().endsWith(QString(40, ' ') + QStringLiteral("Vumo-Soft/2010")));
    const auto bar = w.menuBar()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("Válogat"));
    EXPECT_EQ(bar[1]->objectName(), QStringLiteral("start"));
    const QStringList sub = {bar[0]->menu()->actions()[0]->text(), bar[0]->menu()->actions()[1]->text()};
    EXPECT_EQ(sub, (QStringList{"Tól: Ig:", "Húzás szám"}));
    // every analysis is offered at once; no sums
    for (const char* n : {"leggyak1", "kihagy", "vissza", "interval5", "terkepbe"}) EXPECT_TRUE(w.action(n)->isEnabled()) << n;
    EXPECT_TRUE(w.Command3D2->isEnabled() && w.SSCommand1->isEnabled());
    EXPECT_FALSE(w.action("osszeg")->isVisible());
    for (const char* n : {"nyolc", "het", "hat", "ot", "negy"}) EXPECT_TRUE(w.action(n)->isVisible()) << n;
}

TEST_F(DaystatWindowTest, LastNDrawsAskAgainUntilTheAnswerFitsThenReplaceTheFile) {
    folder.write("vevud.txt", history());
    dz::drawstat::MainWindow w;
    seam::queueInput(QStringLiteral("0"));
    seam::queueInput(QStringLiteral("10"));
    seam::queueInput(QStringLiteral("2"));
    huzassz_Click(&w);
    ASSERT_EQ(seam::inputPrompts().size(), 3u);
    EXPECT_TRUE(seam::inputPrompts()[0].endsWith(QStringLiteral("Maximum :  9")));
    EXPECT_EQ(folder.read("vevud.dat"), line(3, 2) + line(3, 3));
    // Cancel leaves it; so does an empty history, without a question
    seam::reset();
    huzassz_Click(&w);
    EXPECT_EQ(folder.read("vevud.dat"), line(3, 2) + line(3, 3));
    folder.write("vevud.txt", "");
    seam::reset();
    huzassz_Click(&w);
    EXPECT_TRUE(seam::inputPrompts().empty());
    EXPECT_EQ(folder.read("vevud.dat"), line(3, 2) + line(3, 3));
    // "Tételes" lists every line of the cut
    w.teteles_Click();
    EXPECT_EQ(w.List2->items(), (QStringList{QString::fromStdString(line(3, 2)).trimmed(), QString::fromStdString(line(3, 3)).trimmed()}));
}

TEST_F(DaystatWindowTest, ACutThatCannotBeWrittenSaysSoAndLeavesNothingHalfDone) {
    folder.write("vevud.txt", history());
    QDir(folder.dir.path()).mkdir(QStringLiteral("vevud.dat"));  // a folder in the file's place
    dz::drawstat::MainWindow w;
    seam::queueInput(QStringLiteral("3"));
    huzassz_Click(&w);
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Hiba a vevud.dat mentésekor - sikertelen mentés !"));
    EXPECT_EQ(seam::messages()[0].icon, dz::ui::Icon::Critical);
    EXPECT_EQ(seam::messages()[0].title, QStringLiteral("Vumo-Soft/2010"));
}

TEST_F(DaystatWindowTest, RangeWindowOpensOnTheLastDrawAndCutsTheRange) {
    folder.write("vevud.txt", "\xEF\xBB\xBF" + history());
    CutRangeWindow v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("  DIZOV húzások leválogatása.") + QString(25, ' ') + QStringLiteral("Vumo-Soft/2010"));
    EXPECT_TRUE(v.historyFound());
    for (QLineEdit* t : {v.Text1, v.Text4}) EXPECT_EQ(t->text(), QStringLiteral("2010"));
    for (QLineEdit* t : {v.Text3, v.Text6, v.Text8, v.Text9}) EXPECT_EQ(t->text(), QStringLiteral("3"));
    EXPECT_EQ(v.Text2->text(), QStringLiteral("1"));
    // FROM = TO on a draw: exactly that record
    v.Command3D1->click();
    EXPECT_EQ(folder.read("vevud.dat"), line(3, 3));
    EXPECT_EQ(v.Label1->text(), QStringLiteral("1"));
    // empty FROM boxes start at the first record, and are filled with its fields
    for (QLineEdit* t : {v.Text1, v.Text2, v.Text3, v.Text8}) t->clear();
    v.Text6->setText(QStringLiteral("2"));
    v.Command3D1->click();
    EXPECT_EQ(v.Label1->text(), QStringLiteral("6"));
    EXPECT_EQ(v.Text3->text(), QStringLiteral("1"));
    EXPECT_EQ(folder.read("vevud.dat"), history().substr(0, 6 * 41));
    // a wrong setting says so and leaves the file
    v.Text9->setText(QStringLiteral("265"));
    v.Command3D1->click();
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Hibás tól-; ig- beállítás !"));
    EXPECT_EQ(folder.read("vevud.dat"), history().substr(0, 6 * 41));
    // spin buttons: the year stops at the history's years, the draw number at 264
    v.Text1->setText(QStringLiteral("2012"));
    v.Spin_SpinDown(1);
    EXPECT_EQ(v.Text1->text(), QStringLiteral("2011"));
    v.Text1->clear();
    v.Spin_SpinDown(1);
    EXPECT_EQ(v.Text1->text(), QStringLiteral("2010"));
    v.Text9->setText(QStringLiteral("264"));
    v.Spin_SpinUp(8);
    EXPECT_EQ(v.Text9->text(), QStringLiteral("264"));
}

TEST_F(DaystatWindowTest, RangeWindowWithoutOrOnAnEmptyHistory) {
    {
        CutRangeWindow v;
        EXPECT_FALSE(v.historyFound());
    }
    dz::drawstat::MainWindow w;
    tolig_Click(&w);
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Nincs *vevud.txt* állomány !"));
    seam::reset();
    folder.write("vevud.txt", "");
    folder.write("vevud.dat", "old\r\n");
    CutRangeWindow v;
    EXPECT_TRUE(v.historyFound());
    EXPECT_TRUE(v.Text1->text().isEmpty());
    v.Command3D1->click();
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Hibás tól-; ig- beállítás !"));
    EXPECT_EQ(folder.read("vevud.dat"), "old\r\n");
}

// A last line that is no draw record opens the window on fields that rebuild no key of the history:
// each side takes its one pull, the range is then wrong, and the day's file keeps its bytes.
TEST_F(DaystatWindowTest, RangeOverAHistoryEndingInANonRecordLeavesTheFile) {
    // A last line (or a first one) that is no whole draw record: empty, blanks, text, a draw key cut
    // short at every length, a key with no numbers or with some of them. Neither the range nor the
    // last draws can then replace the day's file by one without a draw.
    const std::string key = "20220102 001";
    std::vector<std::string> lasts{"", "   ", "-- vege --", key + " 05 06 07", key + " 05 06 07 08 09 10 11 12",
                                   line(3, 4).substr(0, 38)};
    for (size_t n = 1; n <= key.size(); ++n) lasts.push_back(key.substr(0, n));
    const std::string old = line(2, 1) + "r\xe9gi\r\n";
    struct Shape {
        const char* name;
        std::function<std::string(const std::string&)> history;
    };
    const Shape shapes[] = {
        {"last line", [](const std::string& l) { return history() + l + "\r\n"; }},
        {"last line without its end", [](const std::string& l) { return history() + l; }},
        {"first line", [](const std::string& l) { return l + "\r\n" + history(); }},
    };
    for (const Shape& shape : shapes)
        for (const std::string& last : lasts) {
            const std::string h = shape.history(last);
            if (h == history()) continue;  // an empty line without its end is no line
            SCOPED_TRACE(std::string(shape.name) + ": \"" + last + "\"");
            folder.write("vevud.txt", h);
            folder.write("vevud.dat", old);
            CutRangeWindow v;
            // the boxes as the window opens, and a range over whole draws inside the history
            for (const bool inside : {false, true}) {
                seam::reset();
                if (inside) {
                    for (QLineEdit* t : {v.Text1, v.Text4}) t->setText(QStringLiteral("2010"));
                    for (QLineEdit* t : {v.Text2, v.Text5, v.Text3, v.Text8}) t->setText(QStringLiteral("1"));
                    v.Text6->setText(QStringLiteral("3"));
                    v.Text9->setText(QStringLiteral("3"));
                }
                v.Command3D1->click();
                EXPECT_EQ(dz::testing::shownTexts(), QStringList{QStringLiteral("Hibás tól-; ig- beállítás !")});
                EXPECT_EQ(folder.read("vevud.dat"), old);
            }
            if (shape.name[0] == 'f') continue;
            // the last draw alone is no draw: nothing is written, quietly
            seam::reset();
            dz::drawstat::MainWindow w;
            seam::queueInput(QStringLiteral("1"));
            huzassz_Click(&w);
            EXPECT_TRUE(seam::messages().empty());
            EXPECT_EQ(folder.read("vevud.dat"), old);
        }
    // over whole records, a range between two draws takes none, and leaves the file too
    folder.write("vevud.txt", history());
    folder.write("vevud.dat", old);
    seam::reset();
    CutRangeWindow v;
    v.Text9->setText(QStringLiteral("4"));
    v.Text8->setText(QStringLiteral("4"));
    v.Text3->setText(QStringLiteral("2"));
    v.Text6->setText(QStringLiteral("2"));
    v.Command3D1->click();
    EXPECT_EQ(dz::testing::shownTexts(), QStringList{QStringLiteral("Hibás tól-; ig- beállítás !")});
    EXPECT_EQ(folder.read("vevud.dat"), old);
}

// A record padded past what a list shows of a line is still copied whole, by either cut.
TEST_F(DaystatWindowTest, CutsCopyLongLinesWhole) {
    std::string h = history();
    int drawNo = 4;
    for (size_t len : {4096u, 4097u, 5000u, 9000u})
        h += line(3, drawNo++).substr(0, 39) + std::string(len - 39, ' ') + "\r\n";
    folder.write("vevud.txt", h);
    dz::drawstat::MainWindow w;
    seam::queueInput(QStringLiteral("4"));
    huzassz_Click(&w);
    EXPECT_EQ(folder.read("vevud.dat"), h.substr(history().size()));
    CutRangeWindow v;
    for (QLineEdit* t : {v.Text1, v.Text2, v.Text3, v.Text8}) t->clear();
    v.Command3D1->click();
    EXPECT_EQ(v.Label1->text(), QStringLiteral("13"));
    EXPECT_EQ(folder.read("vevud.dat"), h);
}

TEST_F(DaystatWindowTest, AnalysesRunOverThePartialDayFileWithDaystatsRules) {
    folder.write("vevud.dat", line(5, 1) + line(5, 2));
    dz::drawstat::MainWindow w;
    // only List2 is written: no copy list, no class lists
    auto onlyList2 = [&w] {
        EXPECT_EQ(w.List6->count(), 0);
        for (auto* l : w.List5) EXPECT_EQ(l->count(), 0);
    };
    w.SSCommand1->click();  // W = 0 before Start: every draw
    EXPECT_EQ(w.List2->item(0), QStringLiteral("20100105 001    4*   01  02  03  04"));
    EXPECT_EQ(w.List2->count(), 4 + 8);
    onlyList2();
    w.Command3D2->click();
    EXPECT_EQ(w.List2->item(0), QStringLiteral("20100105 002   * 8   01 02 03 04 10 11 12 13 "));
    onlyList2();
    w.List2_Click(w.List2->count() - 1);  // no class list behind a line
    EXPECT_EQ(w.List2->item(0), QStringLiteral("20100105 002   * 8   01 02 03 04 10 11 12 13 "));
    // the L key writes the daystat-named list file
    w.List2_KeyPress('L');
    EXPECT_TRUE(QFile::exists(folder.path("lista001.dat")));
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_TRUE(seam::messages()[0].text.endsWith(QStringLiteral("/lista001.dat file-ba történt !")));
    // Start reads the file again after a new cut
    w.start_Click();
    EXPECT_EQ(dz::drawstat::state().drawCount, 2);
    EXPECT_EQ(dz::drawstat::state().windowStart, 1);
    folder.write("vevud.dat", line(5, 1));
    w.start_Click();
    EXPECT_EQ(dz::drawstat::state().drawCount, 1);
}

TEST_F(DaystatWindowTest, MostFrequentCountsANumberForEveryFieldThatNamesIt) {
    folder.write("vevud.dat", line(5, 1) + "20100105 002 05 05 06 07 08 09 10 11 01\r\n");
    dz::drawstat::MainWindow w;
    w.start_Click();
    w.action("leggyak1")->trigger();
    auto* m = dz::drawstat::MostFrequentWindow::instance();
    ASSERT_NE(m, nullptr);
    m->Text1->setText(QStringLiteral("1"));
    m->Command1->click();
    EXPECT_EQ(m->List5->item(4), QStringLiteral(" 05     2"));
    EXPECT_EQ(m->List1->item(dz::drawstat::kPairCount - 1), QStringLiteral("  19  20    0"));
    EXPECT_EQ(m->List2->items().last(), QStringLiteral("     1   10  11"));  // the pair 05 06 counts once
    EXPECT_EQ(m->List2->items()[dz::drawstat::kPairCount - 21], QStringLiteral("     1   05  06"));
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DaystatWindowTest, BacktestWindowHasNoWholeHistoryModeAndKeepsExtraMarks) {
    folder.write("vevud.dat", line(5, 1) + line(5, 2));
    dz::drawstat::BacktestWindow k;
    EXPECT_EQ(dz::drawstat::state().windowStart, 1);  // set from the partial-day file at opening
    EXPECT_TRUE(k.Check1->isHidden());
    k.grid->extraCell(2)->click();
    k.Command3D3->click();  // "Véletlen" with 8
    EXPECT_TRUE(k.grid->extraMarked(2));
    EXPECT_EQ(k.List1->count() + 0, k.Label3->text().toInt());
    EXPECT_TRUE(k.Label5->text().isEmpty());
    EXPECT_EQ(k.List2->count(), 9);
}

TEST_F(DaystatWindowTest, ListsPastTheRowLimitShowTheNewestDrawsAndCountThem) {
    const std::string bytes = dz::synthDrawHistory(40000);
    folder.write("vevud.dat", bytes);
    const std::string lastKey = bytes.substr(bytes.rfind('\n', bytes.size() - 2) + 1, 12);
    // the back-test from W = N - 32736 on gives 32737 rows: the oldest is left out
    dz::drawstat::BacktestWindow k;
    k.Command3D3->click();  // "Véletlen": eight numbers, every hit count listed
    ASSERT_EQ(k.List1->count(), dz::kRowLimit);
    EXPECT_EQ(k.Label3->text(), QString::number(dz::kRowLimit));
    EXPECT_EQ(k.List1->item(dz::kRowLimit - 1).left(12).toStdString(), lastKey);
    // identity before Start lists every draw after the first: the newest that fit
    dz::drawstat::MainWindow w;
    w.Command3D2->click();
    ASSERT_EQ(w.List2->count(), dz::kRowLimit);
    EXPECT_EQ(w.List2->item(dz::kRowLimit - 13).left(12).toStdString(), lastKey);
}

TEST_F(DaystatWindowTest, BinaryAndRaggedFilesNeitherCrashNorHang) {
    std::string junk = "\xEF\xBB\xBF" + std::string("2010\x00\x01,,\r\r\n", 11) + std::string(5000, '\xff') + "\n" + line(1, 1).substr(0, 20) +
                       "\n20100101 00x 01 02\n" + line(2, 2).substr(0, 39);  // the last line has no end
    junk[20] = '\0';
    folder.write("vevud.txt", junk);
    folder.write("vevud.dat", junk);
    dz::drawstat::MainWindow w;
    w.start_Click();
    w.Command3D2->click();
    w.SSCommand1->click();
    w.teteles_Click();
    EXPECT_EQ(w.List2->count(), 6);
    seam::queueInput(QStringLiteral("2"));
    huzassz_Click(&w);
    EXPECT_EQ(folder.read("vevud.dat"), "20100101 00x 01 02\r\n" + line(2, 2));
    {
        CutRangeWindow v;
        v.Command3D1->click();
    }
    dz::drawstat::BacktestWindow k;
    k.grid->cell(1)->click();
    k.Command3D4->click();
    EXPECT_EQ(k.List2->count(), 9);
}
