// The shipped keys window offscreen: the two orders, choosing, adding and deleting, and the
// description file written back only after a change.
#include "common/platform/widgets.h"
#include "common/tests/listgestures.h"
#include "common/tests/testutil.h"
#include "csere/ui/shippedkeyswindow.h"
#include "csere/ui/workshopwindow.h"

#include <QApplication>
#include <QTimer>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using dz::csere::ShippedKeysWindow;
namespace seam = dz::ui::seam;

namespace {

// Unsorted on purpose: the window sorts, the file keeps its order until a change.
const std::string kInf =
    "820b0001.txt nyolcas\r\n"
    "510a0001.txt otos\r\n"
    "612c0001.txt hatos\r\n"
    "x07z0001.txt no type\r\n"
    "612c0001.dat same eight\r\n";

// Unless withFolder is false, the program folder gets a kulcsp folder holding vevud.inf with kInf.
// Without it, the window finds no description file.
struct ShippedFolder : dz::testing::ProgramFolderFixture {
    explicit ShippedFolder(bool withFolder = true) {
        seam::enable();
        if (withFolder) {
            QDir(dir.path()).mkdir(QStringLiteral("kulcsp"));
            write(QStringLiteral("kulcsp/vevud.inf"), kInf);
        }
    }
    // These helpers are static and take the window, so they also work where no fixture is in
    // scope, such as a capture-less timer lambda.
    template <class T = QWidget>
    static T* get(const ShippedKeysWindow& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static dz::ui::ListBox* list(const ShippedKeysWindow& w, const char* name) { return get<dz::ui::ListBox>(w, name); }
};

}  // namespace

// List1 sorts whole lines, so "612c0001.dat" comes before "612c0001.txt". Label1 shows the count.
TEST(ShippedKeysWindow, BothOrdersAndChoosing) {
    ShippedFolder f;
    ShippedKeysWindow w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  Eddigi beépített kulcsok !"));
    auto* l1 = f.list(w, "List1");
    EXPECT_EQ(l1->items(), (QStringList{QStringLiteral("510a0001.txt otos"), QStringLiteral("612c0001.dat same eight"),
                                        QStringLiteral("612c0001.txt hatos"), QStringLiteral("820b0001.txt nyolcas"),
                                        QStringLiteral("x07z0001.txt no type")}));
    EXPECT_EQ(f.get<QLabel>(w, "Label1")->text(), QStringLiteral("5"));

    // The second option shows List2 in place of List1. Each line's first three characters are
    // rotated, as in 510a to 105a and 820b to 208b, and the list is sorted on that.
    f.get<QRadioButton>(w, "Option1(1)")->setChecked(true);
    auto* l2 = f.list(w, "List2");
    EXPECT_TRUE(l2->isVisible());
    EXPECT_FALSE(l1->isVisible());
    EXPECT_EQ(l2->items(), (QStringList{QStringLiteral("070z0001.txt no type"), QStringLiteral("105a0001.txt otos"),
                                        QStringLiteral("126c0001.dat same eight"), QStringLiteral("126c0001.txt hatos"),
                                        QStringLiteral("208b0001.txt nyolcas")}));
    // In the count-first order, deleting and adding are disabled.
    EXPECT_FALSE(f.get<QPushButton>(w, "Command3D2")->isEnabled());
    EXPECT_FALSE(f.get<QPushButton>(w, "Command3D3")->isEnabled());
    // The row clicked is the row chosen, even where two rows begin alike.
    l2->setListIndex(3);
    EXPECT_EQ(f.get<QLineEdit>(w, "Text1")->text(), QStringLiteral("612c0001.txt hatos"));
    EXPECT_EQ(l1->listIndex(), 2);
    w.Command3D1_Click();
    EXPECT_TRUE(w.chosen());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.chosenLine(), QStringLiteral("612c0001.txt hatos"));
    EXPECT_EQ(w.chosenFileName(), QStringLiteral("612c0001.txt"));
    EXPECT_EQ(w.chosenPath(), f.path(QStringLiteral("kulcsp/612c0001.txt")));
    EXPECT_EQ(w.selectedIndex(), 2);
    // Choosing without a change leaves vevud.inf exactly as it was, still unsorted.
    EXPECT_EQ(f.read(QStringLiteral("kulcsp/vevud.inf")), kInf);  // unchanged: not written
}

// Text1 takes the description a click, a drag or a key chooses in either order's list, and only
// that: an edit in it stays through a deletion and a change of order.
TEST(ShippedKeysWindow, TheTextFollowsTheChosenRowOnly) {
    ShippedFolder f;
    ShippedKeysWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* l1 = f.list(w, "List1");
    auto* l2 = f.list(w, "List2");
    auto* text1 = f.get<QLineEdit>(w, "Text1");
    using dz::testing::clickRow;
    using dz::testing::dragRows;
    struct Step {
        const char* what;
        std::function<void()> gesture;
        QString text;
        // row is List1's expected index. -1 means nothing is selected after a deletion, and then
        // selectedIndex is not checked.
        int row;  // the selected description
    };
    const Step steps[] = {
        {"a click on row 2", [&] { clickRow(*l1, 1); }, "612c0001.dat same eight", 1},
        {"a drag from row 2 to row 4", [&] { dragRows(*l1, 1, 3); }, "820b0001.txt nyolcas", 3},
        {"Up", [&] { QTest::keyClick(l1, Qt::Key_Up); }, "612c0001.txt hatos", 2},
        {"an edit, then Töröl",
         [&] {
             // The edit in Text1 is not what is deleted. The selected row, 612c0001.txt hatos,
             // goes, and Text1 keeps the edited text.
             text1->setText(QStringLiteral("510a0002.txt új"));
             seam::queueAnswer(dz::ui::Answer::Ok);
             w.Command3D2_Click();
         },
         "510a0002.txt új", -1},
        {"a click on row 1, an edit, then Szám db.",
         [&] {
             clickRow(*l1, 0);
             text1->setText(QStringLiteral("510a0003.txt új"));
             // Switching order leaves Text1's edit alone. Only the later gestures in List2 replace
             // it, always with the List1 form of the line, such as x07z0001 rather than 070z0001.
             f.get<QRadioButton>(w, "Option1(1)")->setChecked(true);
         },
         "510a0003.txt új", 0},
        {"a drag in the count-first order onto its row 3", [&] { dragRows(*l2, 0, 2); }, "612c0001.dat same eight", 1},
        {"Down", [&] { QTest::keyClick(l2, Qt::Key_Down); }, "820b0001.txt nyolcas", 2},
        {"a click on its row 1", [&] { clickRow(*l2, 0); }, "x07z0001.txt no type", 3},
    };
    for (const Step& st : steps) {
        st.gesture();
        EXPECT_EQ(text1->text(), st.text) << st.what;
        EXPECT_EQ(l1->listIndex(), st.row) << st.what;
        if (st.row >= 0) {
            EXPECT_EQ(w.selectedIndex(), st.row) << st.what;
        }
    }
}

TEST(ShippedKeysWindow, ChoosingNeedsASelection) {
    ShippedFolder f;
    ShippedKeysWindow w;
    w.show();
    // Both Command3D1 and Command3D2 refuse with a message while no row is selected. The window
    // stays open.
    w.Command3D1_Click();
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Nincs kulcs kiválasztva !"));
    EXPECT_TRUE(w.isVisible());
    w.Command3D2_Click();
    EXPECT_EQ(seam::messages().back().text, QStringLiteral("Nincs listasor kiválasztva "));
    w.Kilep_Click();
    EXPECT_FALSE(w.chosen());
    // Kilep with no change writes nothing back.
    EXPECT_EQ(f.read(QStringLiteral("kulcsp/vevud.inf")), kInf);
}

TEST(ShippedKeysWindow, AddingAboveTheSelectionStillChoosesIt) {
    ShippedFolder f;
    ShippedKeysWindow w;
    w.show();
    auto* l1 = f.list(w, "List1");
    l1->setListIndex(3);  // 820b0001.txt
    auto* text1 = f.get<QLineEdit>(w, "Text1");
    // 505d sorts above the selected 820b0001.txt. The selection follows that line, so choosing
    // still gives it, and Label1 goes up to 6.
    text1->setText(QStringLiteral("505d0001.txt új ötös"));
    seam::queueAnswer(dz::ui::Answer::Ok);
    w.Command3D3_Click();
    EXPECT_EQ(text1->text(), QString());
    EXPECT_EQ(f.get<QLabel>(w, "Label1")->text(), QStringLiteral("6"));
    w.Command3D1_Click();
    EXPECT_EQ(w.chosenLine(), QStringLiteral("820b0001.txt nyolcas"));
    // After the change, the file is written in the window's sorted order. ú and ö are each stored
    // as a single Latin-1 byte.
    EXPECT_EQ(f.read(QStringLiteral("kulcsp/vevud.inf")),
              "505d0001.txt \xFAj \xF6t\xF6s\r\n510a0001.txt otos\r\n612c0001.dat same eight\r\n612c0001.txt hatos\r\n"
              "820b0001.txt nyolcas\r\nx07z0001.txt no type\r\n");
}

TEST(ShippedKeysWindow, DeletingAsksAndKilepWritesBack) {
    ShippedFolder f;
    ShippedKeysWindow w;
    w.show();
    auto* l1 = f.list(w, "List1");
    l1->setListIndex(0);
    // A cancelled deletion leaves the 5 rows and the window unmodified.
    seam::queueAnswer(dz::ui::Answer::Cancel);
    w.Command3D2_Click();
    EXPECT_EQ(l1->count(), 5);
    EXPECT_FALSE(w.modified());
    l1->setListIndex(0);
    seam::queueAnswer(dz::ui::Answer::Ok);
    w.Command3D2_Click();
    EXPECT_EQ(seam::messages().back().text, QStringLiteral("Biztos, hogy törölni akarja a kiválasztott kulcsleírást ?"));
    EXPECT_EQ(l1->count(), 4);
    w.Kilep_Click();
    EXPECT_FALSE(w.chosen());
    // Kilep writes the four remaining lines sorted, without the deleted 510a0001.txt.
    EXPECT_EQ(f.read(QStringLiteral("kulcsp/vevud.inf")),
              "612c0001.dat same eight\r\n612c0001.txt hatos\r\n820b0001.txt nyolcas\r\nx07z0001.txt no type\r\n");
}

TEST(ShippedKeysWindow, AMissingFolderGivesAnEmptyListAndAReportedWrite) {
    ShippedFolder f(false);
    ShippedKeysWindow w;
    w.show();
    EXPECT_EQ(f.list(w, "List1")->count(), 0);
    // With no description file, Label1 stays empty rather than showing 0.
    EXPECT_EQ(f.get<QLabel>(w, "Label1")->text(), QString());
    f.get<QLineEdit>(w, "Text1")->setText(QStringLiteral("510a.txt"));
    seam::queueAnswer(dz::ui::Answer::Ok);
    w.Command3D3_Click();
    // Writing back fails because kulcsp is missing. The failure is reported, and the window closes
    // anyway.
    w.Kilep_Click();
    ASSERT_FALSE(seam::messages().empty());
    EXPECT_TRUE(seam::messages().back().text.startsWith(QStringLiteral("Hiba a ")));
    EXPECT_TRUE(seam::messages().back().text.endsWith(QStringLiteral(" mentésekor - sikertelen mentés !")));
    EXPECT_FALSE(w.isVisible());
}

TEST(ShippedKeysWindow, OddLinesAreShownKeptAndChosenWithoutAPath) {
    dz::testing::ProgramFolderFixture f;
    seam::enable();
    QDir(f.dir.path()).mkdir(QStringLiteral("kulcsp"));
    // The lines are a bare number, a line starting with twelve blanks, an empty line, and a name
    // with no description. All four are kept as rows.
    const std::string inf = "5\r\n            blank name\r\n\r\n612c0001.txt\r\n";
    f.write(QStringLiteral("kulcsp/vevud.inf"), inf);
    ShippedKeysWindow w;
    w.show();
    auto* l1 = ShippedFolder::list(w, "List1");
    EXPECT_EQ(l1->count(), 4);
    ShippedFolder::get<QRadioButton>(w, "Option1(1)")->setChecked(true);
    // Blanks and missing characters among the first three come out as 0: "5" gives "005", and the
    // empty line gives "000".
    EXPECT_EQ(ShippedFolder::list(w, "List2")->items(),
              (QStringList{QStringLiteral("000"), QStringLiteral("000     ") + QStringLiteral("    blank name"),
                           QStringLiteral("005"), QStringLiteral("126c0001.txt")}));
    // Choosing the blank-named line succeeds but yields no file name and no path.
    ShippedFolder::list(w, "List2")->setListIndex(1);
    w.Command3D1_Click();
    EXPECT_TRUE(w.chosen());
    EXPECT_EQ(w.chosenFileName(), QString());
    EXPECT_EQ(w.chosenPath(), QString());  // nothing to load
    EXPECT_EQ(f.read(QStringLiteral("kulcsp/vevud.inf")), inf);
}

// The workshop's "Dizov kulcs betölt" opens this window and loads the chosen key.
TEST(ShippedKeysWindow, TheWorkshopLoadsTheChosenKey) {
    ShippedFolder f;
    // The key file's name on disk is in capitals, while the description line names it in lower
    // case.
    f.write(QStringLiteral("kulcsp/612C0001.TXT"), "01 02 03 04 05 06 \r\n\r\n07 08 09 10 11 12 \r\n");
    dz::csere::WorkshopWindow main;
    main.show();
    QTimer::singleShot(0, &main, [] {
        auto* g = qobject_cast<ShippedKeysWindow*>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only the lambda, not the test. The modal window then stays
        // open.
        ASSERT_NE(g, nullptr);
        ShippedFolder::list(*g, "List1")->setListIndex(2);  // 612c0001.txt hatos
        g->Command3D1_Click();
    });
    main.Command3D8_Click();
    // The key file has two filled lines around an empty one. The workshop's first list ends up
    // with two entries, and Label6 shows the chosen line.
    EXPECT_EQ(main.list(1)->count(), 2);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("612c0001.txt hatos"));
}
