// The subset windows: load, regeneration, count-in, the lists, the life path, pages and keys.
#include "drawstat/core/state.h"
#include "drawstat/core/subsetfile.h"
#include "drawstat/core/subsetlists.h"
#include "common/core/synth.h"
#include "drawstat/tests/support/drawstatsupport.h"
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/ownwrite.h"
#include "drawstat/ui/mainwindow.h"
#include "drawstat/ui/subsetwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "common/tests/qtprint.h"

#include <gtest/gtest.h>
#include <functional>

using namespace dz::drawstat;
using namespace dz::drawstat::testing;
using dz::ui::seam::messages;

namespace {

// Builds one draw record dated 2010-05-06 with CRLF ending; the draw number becomes the
// three-digit key suffix, so line(2, ...) yields the key "20100506 002" that the count-in later
// shows in Label2.
std::string line(int drawNo, std::array<int, 8> d) { return dz::drawRecordLine(2010, 5, 6, drawNo, d.data(), 1) + "\r\n"; }

// Every "not generated" message is its own first line, then "\r", then this text, so tests compare
// the whole string.
const QString kFirstRun = QStringLiteral("Indítsa először az *Ujragenerálást* !");

// Each test gets a fresh program folder. State is reset both before and after so no test sees
// another's state. The seam records each message box in messages() and answers it from
// queueAnswer, so no dialog blocks.
struct SubsetWindowTest : ::testing::Test {
    dz::testing::ProgramFolderFixture folder;
    SubsetWindowTest() {
        resetState();
        dz::ui::seam::enable();
    }
    ~SubsetWindowTest() override { resetState(); }

    // A counter file with every count set by f(record).
    void writeCounter(int k, const std::function<int(int)>& count, const char* key = "20100506 001") {
        // Starts from a parsed zeroed file for size k and sets only records whose count is
        // nonzero, numbered from 1; writeCounter(6, r <= 3 ? 1 : 2) gives records 1 to 3 the count
        // 1 and every other record 2.
        CounterFile c = *CounterFile::fromBytes(k, zeroedCounterFile(k));
        for (int r = 1; r <= c.records(); ++r)
            if (int n = count(r)) c.setRecord(r, n, key);
        // Saved under the vevud<k>.txt name that the window of size k reads.
        c.save(folder.path(QStringLiteral("vevud%1.txt").arg(k)));
    }
    void writeLines(const QString& name, const QStringList& lines) { dz::writeLines(folder.path(name), lines); }
    // A missing file reads as the single row "<missing>", so an expected empty list cannot match a
    // file that was never written.
    QStringList lines(const QString& name) { return dz::readLines(folder.path(name)).value_or(QStringList{"<missing>"}); }
    QString lastMessage() const { return messages().empty() ? QString() : messages().back().text; }
};

// The visible right-hand lists, by object name.
QStringList visibleRight(const SubsetWindow& w) {
    QStringList out;
    // Pages come in index order and List3 last, which fixes the order of every expected list
    // below; isVisibleTo works even when the window itself is never shown.
    for (auto* l : w.List2)
        if (l->isVisibleTo(&w)) out << l->objectName();
    if (w.List3 && w.List3->isVisibleTo(&w)) out << w.List3->objectName();
    return out;
}

}  // namespace

TEST_F(SubsetWindowTest, MenuOpensEachWindowModallyKilepKeepsItCloseBoxUnloadsIt) {
    MainWindow main;
    const std::vector<std::pair<const char*, QString>> items{
        {"nyolc", "  Szám 8-sok statisztikája (125970)." + QString(55, ' ') + "Vumo-Soft/2010"},
        {"het", "  Szám 7-sek statisztikája (77520)." + QString(69, ' ') + "Vumo-Soft/2010"},
        {"hat", " Szám 6-sok statisztikája (38760)." + QString(56, ' ') + "Vumo-Soft/2010"},
        {"ot", "  Szám 5-sok statisztikája (15504)." + QString(56, ' ') + "Vumo-Soft/2010"},
        {"negy", "  Szám 4-sek statisztikája (4845)." + QString(57, ' ') + "Vumo-Soft/2010"}};
    // trigger() blocks in the modal loop until the window closes, so the zero-delay timer set just
    // before it runs inside that loop, while the window is active.
    for (const auto& [name, caption] : items) {
        ASSERT_TRUE(main.action(name)->isVisible()) << name;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<SubsetWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            shown = w->windowTitle();
            EXPECT_EQ(w->List1->count(), 0);  // a fresh folder: empty lists, no message
            // The exit button ends the modal loop, so trigger() returns and the caption can be
            // checked.
            w->Command3D5->click();
        });
        main.action(name)->trigger();
        EXPECT_EQ(shown, caption);
    }
    EXPECT_TRUE(messages().empty());

    // "Kilép" keeps the window and its lists: the list file is not read again
    writeLines("legt4.txt", {"   1 - x", "   2 - y"});
    const SubsetProfile p4 = drawstatSubsetProfile(4);
    SubsetWindow* kept = SubsetWindow::instance(p4);
    ASSERT_NE(kept, nullptr);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), kept);
        EXPECT_EQ(kept->List1->count(), 0);
        kept->close();  // the close box unloads it
    });
    main.action("negy")->trigger();
    // After the close box the instance is gone, so the next trigger builds a new window that reads
    // the file written above.
    EXPECT_EQ(SubsetWindow::instance(p4), nullptr);
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<SubsetWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->List1->items(), (QStringList{"   1 - x", "   2 - y"}));
        w->Command3D5->click();
    });
    main.action("negy")->trigger();
}

TEST_F(SubsetWindowTest, LoadReadsTheListFilesAsTheyAre) {
    writeLines("legt4.txt", {"  x  ", "    2 - 01 02 03 04  - 20100506 001", "    1 - 17 18 19 20  - 20100506 002"});
    writeLines("utolso4.txt", {"20100506 002", "ignored"});
    SubsetWindow w4(drawstatSubsetProfile(4));
    // Rows are sorted as strings: the third character of "    1 ..." is a space, which sorts
    // before the "x" of "  x  ", so that row lands at index 2.
    EXPECT_EQ(w4.List1->item(0), "    1 - 17 18 19 20  - 20100506 002");  // sorted
    EXPECT_EQ(w4.List1->item(2), "  x  ");
    EXPECT_EQ(w4.List1->toolTip(), " 3");
    // Only the first line of the latest-draw file is used; its second line is ignored.
    EXPECT_EQ(w4.Label3->text(), "20100506 002");
    EXPECT_EQ(visibleRight(w4), QStringList{"List2"});

    // nyolcas sets its hint only once the latest-draw file was read
    writeLines("legt8.txt", {"a"});
    {
        SubsetWindow w8(drawstatSubsetProfile(8));
        EXPECT_EQ(w8.List1->count(), 1);
        EXPECT_TRUE(w8.List1->toolTip().isEmpty());
        EXPECT_TRUE(w8.Label3->text().isEmpty());
    }
    writeLines("utolso8.txt", {"k"});
    EXPECT_EQ(SubsetWindow(drawstatSubsetProfile(8)).List1->toolTip(), " 1");

    // hetes: the least-drawn pages of "legk7.txt", 32736 rows a page; its List1 keeps file order
    writeLines("legt7.txt", {"b", "a"});
    QStringList least;
    for (int i = 0; i < 40000; ++i) least << QString::number(i);
    writeLines("legk7.txt", least);
    SubsetWindow w7(drawstatSubsetProfile(7));
    EXPECT_EQ(w7.List1->items(), (QStringList{"b", "a"}));
    // The hetes hint carries a trailing space, unlike the negyes form " 3".
    EXPECT_EQ(w7.List1->toolTip(), " 2 ");
    EXPECT_EQ(w7.List2[0]->count(), 32736);
    EXPECT_EQ(w7.List2[1]->count(), 7264);
    EXPECT_EQ(w7.List2[0]->toolTip(), " 32736 ");
    EXPECT_EQ(w7.List2[1]->toolTip(), " 7264 ");
    EXPECT_FALSE(w7.option(2)->isEnabled());
    EXPECT_TRUE(messages().empty());
}

TEST_F(SubsetWindowTest, RegenerationAsksAndWritesTheZeroedFile) {
    SubsetWindow w(drawstatSubsetProfile(4));
    const QString path = folder.path("vevud4.txt");
    folder.write("vevud4.txt", "old");
    // Without the check box, the click only warns; the file is left as it was.
    w.Command3D1->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Ha valóban törölni akar, akkor a jelölő négyzetet jelölje be !");
    EXPECT_EQ(messages()[0].icon, dz::ui::Icon::Critical);
    EXPECT_EQ(messages()[0].title, "Vumo-Soft/2010");
    w.Check3D1->setChecked(true);
    // Cancel on the confirmation leaves both the old bytes and Label1 untouched.
    dz::ui::seam::queueAnswer(dz::ui::Answer::Cancel);
    w.Command3D1->click();
    EXPECT_EQ(lastMessage(), "Biztos, hogy törölni akarja a szám-négyesek állományát ?");
    EXPECT_EQ(messages().back().buttons, dz::ui::Buttons::OkCancel);
    EXPECT_EQ(messages().back().icon, dz::ui::Icon::Question);
    EXPECT_EQ(folder.read("vevud4.txt"), "old");
    EXPECT_TRUE(w.Label1->text().isEmpty());
    dz::ui::seam::queueAnswer(dz::ui::Answer::Ok);
    w.Command3D1->click();
    EXPECT_EQ(folder.read("vevud4.txt"), zeroedCounterFile(4));
    EXPECT_EQ(w.Label1->text(), "4846");
    // A successful regeneration leaves the check box checked.
    EXPECT_TRUE(w.Check3D1->isChecked());

    // a file that cannot be written: the message, and the old one stays
    SubsetWindow w8(drawstatSubsetProfile(8));
    // A directory under the counter file's name makes the save fail; it must remain a directory
    // afterwards and Label1 stays empty.
    QDir(folder.dir.path()).mkdir("vevud8.txt");
    w8.Check3D1->setChecked(true);
    w8.Command3D1->click();
    EXPECT_EQ(lastMessage(), "Hiba a " + folder.path("vevud8.txt") + " mentésekor - sikertelen mentés !");
    EXPECT_TRUE(QFileInfo(folder.path("vevud8.txt")).isDir());
    EXPECT_TRUE(w8.Label1->text().isEmpty());
}

TEST_F(SubsetWindowTest, CountInMessagesAndResult) {
    SubsetWindow w(drawstatSubsetProfile(4));
    w.Command3D2->click();
    EXPECT_EQ(lastMessage(), "Nincs a számnégyes állomány begenerálva !\r" + kFirstRun);
    // The count-in never creates a counter file when none exists.
    EXPECT_FALSE(QFile::exists(folder.path("vevud4.txt")));
    // a counter file of the wrong size is no counter file
    for (const std::string& bad : {zeroedCounterFile(4).substr(100), zeroedCounterFile(4) + "\r\n", zeroedCounterFile(5)}) {
        folder.write("vevud4.txt", bad);
        folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}));
        const size_t before = messages().size();
        w.Command3D2->click();
        EXPECT_EQ(messages().size(), before + 1);
        EXPECT_EQ(lastMessage(), "Nincs a számnégyes állomány begenerálva !\r" + kFirstRun);
        EXPECT_EQ(folder.read("vevud4.txt"), bad);
    }
    folder.write("vevud4.txt", zeroedCounterFile(4));
    QFile::remove(folder.path("vevud.txt"));
    w.Command3D2->click();
    EXPECT_EQ(lastMessage(), "Nincs *Dizov* állomány !");
    EXPECT_EQ(messages().back().icon, dz::ui::Icon::Critical);

    // Both draws contain 1, 2, 3 and 4, so record 1 (01 02 03 04) ends at count 2. The high-water
    // key is the second draw's. The trailing blank line raises no message.
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}) + line(2, {1, 2, 3, 4, 5, 6, 7, 9}) + "\r\n");
    const size_t before = messages().size();
    w.Command3D2->click();
    EXPECT_EQ(messages().size(), before);
    EXPECT_EQ(w.Label2->text(), "20100506 002");
    CounterFile c;
    ASSERT_EQ(CounterFile::load(folder.path("vevud4.txt"), 4, c), CounterFile::Status::Ok);
    EXPECT_EQ(c.count(1), 2);
    EXPECT_EQ(c.highWaterKey(), "20100506 002");
}

TEST_F(SubsetWindowTest, CountInKeepsTheWindowLiveIgnoresOtherButtonsAndTheCloseBoxStopsIt) {
    folder.write("vevud4.txt", zeroedCounterFile(4));
    // A long synthetic history keeps the count-in running long enough for the zero-delay timer to
    // fire during it, which shows the run processes events while it works.
    folder.write("vevud.txt", dz::synthDrawHistory(400000));
    auto* w = new SubsetWindow(drawstatSubsetProfile(4));
    QPointer<SubsetWindow> guard(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Check3D1->setChecked(true);
    bool sawRun = false;
    QTimer::singleShot(0, [&] {
        sawRun = w->counting();
        w->Command3D1->click();  // ignored: no message, no question
        w->Command3D3->click();
        w->Command3D5->click();  // "Kilép" too
        EXPECT_TRUE(w->isVisible());
        // The close box stops the run. The guard still holds right after because deletion is
        // deferred; once the deferred deletes are processed the window is gone.
        w->close();  // stops the run first
        EXPECT_TRUE(guard);
    });
    w->Command3D2_Click();
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(messages().empty());
    // A stopped run saves nothing, so the counter file keeps its zeroed bytes.
    EXPECT_EQ(folder.read("vevud4.txt"), zeroedCounterFile(4));  // stopped: unchanged
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(SubsetWindowTest, MostDrawnListsSavesAndHints) {
    SubsetWindow w(drawstatSubsetProfile(4));
    w.Command3D3->click();
    // This message says "számnégyesek", unlike the count-in's "számnégyes".
    EXPECT_EQ(lastMessage(), "Nincs a számnégyesek állomány begenerálva !\r" + kFirstRun);
    folder.write("vevud4.txt", zeroedCounterFile(4));
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}) + line(2, {1, 2, 3, 4, 9, 10, 11, 12}));
    w.Command3D2->click();
    // a read-only list file: root replaces it; a plain user gets the save-failure message and keeps it
    writeLines("legt4.txt", {"old"});
    QFile::setPermissions(folder.path("legt4.txt"), QFileDevice::ReadOwner);
    const bool mayWrite = dz::testing::userMayWrite(folder.path("legt4.txt"));
    const size_t shown = messages().size();
    w.Command3D3->click();
    // Whether the read-only file can still be replaced depends on the running user, so both
    // outcomes are accepted; the list and latest-draw file are checked the same either way.
    if (mayWrite) {
        EXPECT_EQ(messages().size(), shown);
        EXPECT_EQ(lines("legt4.txt"), w.List1->items());
    } else {
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_EQ(lastMessage(), "Hiba a " + folder.path("legt4.txt") + " mentésekor - sikertelen mentés !");
        EXPECT_EQ(lines("legt4.txt"), QStringList{"old"});
    }
    // Each draw holds C(8,4) = 70 four-number subsets, and the two draws share only 01 02 03 04:
    // 70 + 70 - 1 = 139 rows. The one count-2 row sorts last as "    2 ...".
    ASSERT_EQ(w.List1->count(), 139);
    EXPECT_EQ(w.List1->item(138), "    2 - 01 02 03 04  - 20100506 002");
    EXPECT_EQ(w.List1->item(0), "    1 - 01 02 03 05  - 20100506 001");
    EXPECT_EQ(w.Label3->text(), "20100506 002");
    EXPECT_EQ(w.List1->toolTip(), " 139");
    EXPECT_EQ(lines("utolso4.txt"), QStringList{"20100506 002"});

    // hetes on a zeroed file: the top of the sorted order, the least-drawn pages and "legk7.txt"
    folder.write("vevud7.txt", zeroedCounterFile(7));
    SubsetWindow w7(drawstatSubsetProfile(7));
    w7.Command3D3->click();
    EXPECT_EQ(w7.List1->count(), 32736);
    EXPECT_EQ(w7.List2[0]->count(), 32736);
    EXPECT_EQ(w7.List2[1]->count(), 12048);
    EXPECT_EQ(w7.List2[2]->count(), 0);
    EXPECT_FALSE(w7.option(2)->isEnabled());
    EXPECT_TRUE(w7.option(1)->isEnabled());
    EXPECT_EQ(w7.Label2->text(), "44784");
    EXPECT_EQ(w7.List1->toolTip(), " 0  32736 ");
    EXPECT_EQ(w7.List2[1]->toolTip(), " 12048 ");
    EXPECT_EQ(lines("legk7.txt").size(), 44784);
    EXPECT_EQ(lines("utolso7.txt"), QStringList{"00000000 000"});
    // a never-drawn run that fills page 2 enables it again
    w7.Command3D4->click();
    EXPECT_TRUE(w7.option(2)->isEnabled());
    EXPECT_EQ(w7.List2[2]->count(), 12048);
}

TEST_F(SubsetWindowTest, NeverDrawnSingleListAndPages) {
    folder.write("vevud5.txt", zeroedCounterFile(5));
    SubsetWindow w5(drawstatSubsetProfile(5));
    w5.Command3D4->click();
    // On a zeroed file all 15504 five-number subsets are never drawn, and they fit the one list of
    // this window.
    EXPECT_EQ(w5.List2[0]->count(), 15504);
    EXPECT_EQ(w5.Label2->text(), "15504");
    EXPECT_EQ(visibleRight(w5), QStringList{"List2"});

    SubsetWindow w6(drawstatSubsetProfile(6));
    w6.Command3D4->click();
    EXPECT_EQ(lastMessage(), "Nincs a számhatos állomány begenerálva !\r" + kFirstRun);

    folder.write("vevud8.txt", zeroedCounterFile(8));
    SubsetWindow w8(drawstatSubsetProfile(8));
    // Whatever page was chosen, the never-drawn run shows page 0 and chooses option 0.
    w8.option(2)->click();
    w8.Command3D4->click();
    EXPECT_EQ(visibleRight(w8), QStringList{"List2(0)"});
    EXPECT_EQ(w8.Option1->chosen(), 0);
    // Page 3 holds 125970 - 3 × 32736 = 27762 rows. Never-drawn rows carry no count and no dash,
    // only the numbers.
    EXPECT_EQ(w8.List2[3]->count(), 27762);
    EXPECT_EQ(w8.List2[0]->item(0), " 01 02 03 04 05 06 07 08 ");
    EXPECT_EQ(w8.Label2->text(), "125970");

    // every subset drawn: empty pages, all disabled with their options
    writeCounter(8, [](int) { return 1; });
    w8.Command3D4->click();
    EXPECT_EQ(w8.Label2->text(), "0");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w8.option(i)->isEnabled()) << i;
        EXPECT_FALSE(w8.List2[size_t(i)]->isEnabled()) << i;
    }

    // hetes with none never drawn: "0", the pages keep what they held
    writeLines("legk7.txt", {"x"});
    writeLines("legt7.txt", {});
    writeCounter(7, [](int) { return 2; });
    SubsetWindow w7(drawstatSubsetProfile(7));
    w7.Command3D4->click();
    EXPECT_EQ(w7.Label2->text(), "0");
    EXPECT_EQ(w7.List2[0]->items(), QStringList{"x"});
}

TEST_F(SubsetWindowTest, HatosFallsBackToTheLeastDrawnList) {
    writeCounter(6, [](int r) { return r <= 3 ? 1 : 2; });
    SubsetWindow w(drawstatSubsetProfile(6));
    // an empty most-drawn list: one pass, "0", an empty least-drawn list shown, caption kept
    w.Command3D4->click();
    EXPECT_EQ(w.Label2->text(), "0");
    EXPECT_EQ(visibleRight(w), QStringList{"List3"});
    EXPECT_EQ(w.List3->count(), 0);
    EXPECT_EQ(w.Command3D4->text(), "Nemhúzottak");
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(w.option(i)->isEnabled());
    EXPECT_TRUE(w.List2[2]->isEnabled());  // the life path list stays usable

    // Of the three count-1 records, List3 shows those ending 06 and 07; the one ending 08 is the
    // row placed in List1. The caption then changes.
    w.List1->setItems({"    1 - 01 02 03 04 05 08  - 20100506 001"});
    w.Command3D4->click();
    EXPECT_EQ(w.List3->items(), (QStringList{"    1 - 01 02 03 04 05 06 ", "    1 - 01 02 03 04 05 07 "}));
    EXPECT_EQ(w.Label2->text(), "2");
    EXPECT_EQ(w.Command3D4->text(), "Legkevesebb.");
    EXPECT_EQ(visibleRight(w), QStringList{"List3"});
}

TEST_F(SubsetWindowTest, LifePathFromTheSelectedRow) {
    std::string draws;
    // Only draws 57 and 60 hold all of 1 to 8. The life path rows show 57 draws up to the first
    // hit and 3 up to the second. The closing row gives 2 hits and the 60 draws after draw 60 up
    // to 120.
    for (int i = 1; i <= 120; ++i)
        draws += line(i, i == 57 || i == 60 ? std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8} : std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 9});
    folder.write("vevud.txt", draws);
    writeLines("legt8.txt", {"    2 - 01 02 03 04 05 06 07 08  - 20100506 060"});
    SubsetWindow w(drawstatSubsetProfile(8));
    w.SSCommand1->click();
    // With no List1 row selected the click only warns; the pages stay as they were.
    EXPECT_EQ(lastMessage(), "Nincs számnyolcas kijelölve !");
    EXPECT_EQ(visibleRight(w), QStringList{"List2(0)"});
    w.List1->setListIndex(0);
    w.SSCommand1->click();
    EXPECT_EQ(w.List2[4]->items(),
              (QStringList{" 20100506 057    57", " 20100506 060    3", QString(14, ' ') + "*  2      60"}));
    EXPECT_EQ(visibleRight(w), QStringList{"List2(4)"});
    // While the life path shows, no option is chosen; clicking an option returns to a page.
    EXPECT_EQ(w.Option1->chosen(), -1);
    // an option click is the way back
    w.option(2)->click();
    EXPECT_EQ(visibleRight(w), QStringList{"List2(2)"});

    // missing draw file: the message, the lists as they were
    QFile::remove(folder.path("vevud.txt"));
    w.SSCommand1->click();
    EXPECT_EQ(lastMessage(), "Nincs *Dizov* állomány !");
    EXPECT_EQ(visibleRight(w), QStringList{"List2(2)"});
    // A missing draw file leaves the earlier life path and the shown page untouched.
    EXPECT_EQ(w.List2[4]->count(), 3);
}

TEST_F(SubsetWindowTest, HatosOptionsLeaveTheLifePathAndItsDoubleClickGoesBack) {
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}));
    writeLines("legt6.txt", {"    1 - 01 02 03 04 05 06  - 20100506 001"});
    SubsetWindow w(drawstatSubsetProfile(6));
    w.List1->setListIndex(0);
    // The check box takes the row from the least-drawn list, which is empty here, hence its own
    // message.
    w.SSCheck1->setChecked(true);
    w.SSCommand1->click();
    EXPECT_EQ(lastMessage(), "Nincs számhatos kijelölve (legkevesebbet) !");
    w.SSCheck1->setChecked(false);
    w.Label2->setText("x");
    w.SSCommand1->click();
    EXPECT_TRUE(w.Label2->text().isEmpty());
    // Hatos puts the life path in List2[2]: one hit at draw 1, and the closing row shows 1 hit and
    // 0 draws since. Label2 is emptied first.
    EXPECT_EQ(w.List2[2]->items(), (QStringList{" 20100506 001    1", QString(14, ' ') + "*  1      0"}));
    w.option(0)->click();
    EXPECT_EQ(visibleRight(w), (QStringList{"List2(0)", "List2(2)"}));
    // the life path list lies on top of the page it shares its place with
    ASSERT_EQ(w.List2[2]->geometry(), w.List2[0]->geometry());
    QWidget* top = w.childAt(w.List2[0]->geometry().center());
    ASSERT_NE(top, nullptr);
    // The hit may be the list or its viewport child, so either counts as the life path list being
    // on top.
    EXPECT_TRUE(top == w.List2[2] || top->parentWidget() == w.List2[2]);
    w.List2_DblClick(0);  // not the life path list: nothing
    EXPECT_EQ(visibleRight(w), (QStringList{"List2(0)", "List2(2)"}));
    // Only a double-click in the life path list goes back, to option 1 with List3 shown beside it.
    emit w.List2[2]->itemDoubleClicked(0);
    EXPECT_EQ(w.Option1->chosen(), 1);
    EXPECT_EQ(visibleRight(w), (QStringList{"List2(1)", "List3"}));
}

TEST_F(SubsetWindowTest, HetesLifePathFromALeastDrawnOrNeverDrawnPage) {
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}) + line(2, {1, 2, 3, 4, 5, 6, 7, 9}));
    SubsetWindow w(drawstatSubsetProfile(7));
    w.SSCheck1->setChecked(true);
    w.SSCommand1->click();
    EXPECT_EQ(lastMessage(), "Nincs számhetes kijelölve (legkevesebbet) !");
    w.SSCheck1->setChecked(false);
    w.SSCommand1->click();
    // Unchecked, the row must come from the most-drawn list, which is also empty, hence the other
    // message.
    EXPECT_EQ(lastMessage(), "Nincs számhetes kijelölve (legtöbbet) !");
    // a never-drawn row has no dash: read from its first digit
    w.List2[1]->setItems({"01 02 03 04 05 06 07 "});
    w.option(1)->click();
    w.List2[1]->setListIndex(0);
    w.SSCheck1->setChecked(true);
    w.SSCommand1->click();
    // Draws 1 and 2 both contain 01 to 07, so the path has two hit rows and a closing row; the
    // first hit is one draw in.
    EXPECT_EQ(w.List2[3]->items().first(), " 20100506 001    1");
    EXPECT_EQ(w.List2[3]->count(), 3);
    // "l" exports the life path list, the closing row last; "L" on List1 exports nothing
    QTest::keyClick(w.List2[3], Qt::Key_L);
    // Exports are numbered in turn: the life path list goes to lista001. Shift+L on List1 writes
    // nothing, and a page writes the next number, lista002.
    QTest::keyClick(w.List1, Qt::Key_L, Qt::ShiftModifier);
    ASSERT_EQ(lines("lista001.txt"), w.List2[3]->items());
    EXPECT_FALSE(QFile::exists(folder.path("lista002.txt")));
    QTest::keyClick(w.List2[0], Qt::Key_L, Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(folder.path("lista002.txt")));
}

TEST_F(SubsetWindowTest, SingleListWindowsShowTheLifePathOverTheNeverDrawnList) {
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}));
    folder.write("vevud4.txt", zeroedCounterFile(4));
    writeLines("legt4.txt", {"    1 - 01 02 03 04  - 20100506 001"});
    SubsetWindow w(drawstatSubsetProfile(4));
    w.List1->setListIndex(0);
    w.SSCommand1->click();
    EXPECT_EQ(visibleRight(w), QStringList{"List3"});
    // The single-list closing row is narrower than the hatos one: 13 leading spaces, and "1    0"
    // instead of "1      0".
    EXPECT_EQ(w.List3->items().last(), QString(13, ' ') + "*  1    0");
    // pressing L in the life path list of negyes exports nothing; the never-drawn listing goes back
    QTest::keyClick(w.List3, Qt::Key_L);
    EXPECT_TRUE(messages().empty());
    w.Command3D4->click();
    EXPECT_EQ(visibleRight(w), QStringList{"List2"});
    QTest::keyClick(w.List2[0], Qt::Key_L);
    // The counter file is still zeroed, so the export holds all 4845 four-number subsets.
    EXPECT_EQ(lines("lista001.txt").size(), 4845);
}

TEST_F(SubsetWindowTest, NyolcasHintsPageSizesAndOptionsMayStandUnchosen) {
    SubsetWindow w(drawstatSubsetProfile(8));
    QEvent enter(QEvent::Enter);
    // The page hint is set when the pointer enters, so the empty page 3 shows " 0" without any
    // list run.
    QApplication::sendEvent(w.List2[3], &enter);
    EXPECT_EQ(w.List2[3]->toolTip(), " 0");
    // setting an option from code runs its handler; clearing leaves none chosen
    w.Option1->clear();
    EXPECT_EQ(w.Option1->chosen(), -1);
    w.Option1->setChosen(3);
    EXPECT_EQ(visibleRight(w), QStringList{"List2(3)"});
    w.option(3)->click();  // a click on the chosen option keeps it
    EXPECT_EQ(w.Option1->chosen(), 3);
}

TEST_F(SubsetWindowTest, BadDrawFilesAndCounterFilesNeverFaultNorGrowTheFile) {
    std::string binary;
    // A fixed arithmetic byte pattern keeps the binary file the same on every run.
    for (int i = 0; i < 5000; ++i) binary += char((i * 7919 + i / 13) & 0xFF);
    const std::vector<std::string> drawFiles{
        "",
        binary,
        "20101231 001\r\n\r\n,,,\r\n20101231 002 99 -5 ab 04 05 06 07 08 09\r\n\t 20101231 006 20 20\r\nx\r" +
            line(7, {1, 2, 3, 4, 5, 6, 7, 8}),
        std::string(1 << 20, '7'),
        "\xEF\xBB\xBF" + line(1, {13, 14, 15, 16, 17, 18, 19, 20}) + "20991231 999 01 02 03 04 05 06 07 08"};
    for (int k : {4, 8}) {
        SubsetWindow w(drawstatSubsetProfile(k));
        for (const auto& d : drawFiles) {
            // rows edited by hand
            w.List1->setItems({"x", "-", QString(300, '-'), "    1 - 01 02 03 04 05 06 07 08  - 20100506 001"});
            folder.write("vevud.txt", d);
            folder.write(QStringLiteral("vevud%1.txt").arg(k), zeroedCounterFile(k));
            w.Command3D2_Click();
            // No draw file, however malformed, may change the counter file's size.
            EXPECT_EQ(folder.read(QStringLiteral("vevud%1.txt").arg(k)).size(), zeroedCounterFile(k).size());
            for (int row = 0; row < w.List1->count(); ++row) {
                w.List1->setListIndex(row);
                w.SSCommand1_Click();
                EXPECT_GE(w.lifePathList()->count(), 1);
            }
            w.Command3D3_Click();
            w.Command3D4_Click();
        }
        EXPECT_TRUE(messages().empty()) << lastMessage().toStdString();
    }
    // the last file counts its two draws; the byte order mark is no part of the first key
    CounterFile c;
    ASSERT_EQ(CounterFile::load(folder.path("vevud8.txt"), 8, c), CounterFile::Status::Ok);
    // 13 to 20 is the last eight-number subset and 01 to 08 the first; each of the last file's two
    // draws is counted once. The final line, with no CRLF, still sets the high-water key.
    EXPECT_EQ(c.count(125970), 1);
    EXPECT_EQ(c.count(1), 1);
    EXPECT_EQ(c.highWaterKey(), "20991231 999");

    // a counter file full of letters: the lists read its counts as 0
    folder.write("vevud4.txt", std::string(zeroedCounterFile(4).size(), 'a'));
    SubsetWindow w(drawstatSubsetProfile(4));
    w.Command3D3_Click();
    w.Command3D4_Click();
    // Letters read as count 0, so nothing is most drawn and all 4845 rows are never drawn; no
    // message is shown.
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.List2[0]->count(), 4845);
    EXPECT_TRUE(messages().empty());
}

// The list files are read as far as their lists can take them: 64 MB files of short lines cost
// the rows of List1, of three pages and one key.
TEST_F(SubsetWindowTest, ListFilesAreReadNoFurtherThanTheirListsTake) {
    dz::testing::FedFile legt(folder.path("legt7.txt"), "a\r\n", "12\r\n");
    dz::testing::FedFile legk(folder.path("legk7.txt"), "b\r\n", "12\r\n");
    dz::testing::FedFile utolso(folder.path("utolso7.txt"), "20100506 002\r\n", "12\r\n");
    SubsetWindow w7(drawstatSubsetProfile(7));
    // List1, page 0 and page 2 each stop at kRowLimit rows, and the key comes from the first line
    // only, while less than 4 MiB of the legt file is fed.
    EXPECT_EQ(w7.List1->count(), dz::kRowLimit);
    EXPECT_EQ(w7.List2[0]->count(), dz::kRowLimit);
    EXPECT_EQ(w7.List2[2]->count(), dz::kRowLimit);
    EXPECT_EQ(w7.Label3->text(), "20100506 002");
    EXPECT_LT(legt.fed(), uint64_t(4) << 20);
}

TEST_F(SubsetWindowTest, AHugeCounterFileIsNotGenerated) {
    // A 1 TB sparse file has the wrong size for k = 8, so neither button treats it as a counter
    // file. Its size must stay as it was, so nothing was written.
    if (!dz::testing::makeSparseFile(folder.path("vevud8.txt"), uint64_t(1) << 40))
        GTEST_SKIP() << "the file system here refuses a sparse file of 1 TB";
    folder.write("vevud.txt", line(1, {1, 2, 3, 4, 5, 6, 7, 8}));
    SubsetWindow w(drawstatSubsetProfile(8));
    w.Command3D3->click();  // "Legtöbbször"
    EXPECT_EQ(lastMessage(), "Nincs a számnyolcas állomány begenerálva !\r" + kFirstRun);
    w.Command3D2->click();  // the count-in
    EXPECT_EQ(lastMessage(), "Nincs a számnyolcas állomány begenerálva !\r" + kFirstRun);
    EXPECT_EQ(QFileInfo(folder.path("vevud8.txt")).size(), qint64(1) << 40);
}

// The counter file and the list files are written only to files or links to files: anything else
// of that name stays, and the click says the save failed.
TEST_F(SubsetWindowTest, CounterAndListFilesAreNotWrittenThroughLinksToOtherThanAFile) {
    SubsetWindow w(drawstatSubsetProfile(4));
    w.Check3D1->setChecked(true);
    auto failed = [&](const char* name) {
        // Searches every text shown so far for this name's save-failure message.
        return dz::testing::shownTexts().contains("Hiba a " + folder.path(name) + " mentésekor - sikertelen mentés !");
    };
    dz::testing::expectNameKept(folder.dir.path(), QStringLiteral("vevud4.txt"), [&] {
        // The seam is cleared before each attempt, so failed() sees only this click's messages. Ok
        // is queued because regeneration asks first.
        dz::ui::seam::reset();
        dz::ui::seam::queueAnswer(dz::ui::Answer::Ok);
        w.Command3D1->click();
        return !failed("vevud4.txt");
    });
    // The most-drawn button needs a generated counter file before it saves legt4 and utolso4.
    folder.write("vevud4.txt", zeroedCounterFile(4));
    for (const char* name : {"legt4.txt", "utolso4.txt"})
        dz::testing::expectNameKept(folder.dir.path(), QLatin1String(name), [&] {
            dz::ui::seam::reset();
            w.Command3D3->click();
            return !failed(name);
        });
}
