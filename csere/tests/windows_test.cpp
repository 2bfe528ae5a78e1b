// vazoz's windows offscreen: the board, loading and saving through the one dialog, the
// operations as the buttons run them, and the windows `teljesk` and `vezetes`.
#include "csere/core/keyrows.h"
#include "common/core/random.h"
#include "common/core/textfmt.h"
#include "common/platform/numbergrid.h"
#include "common/platform/widgets.h"
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/unreadable.h"
#include "csere/tests/vazoztest.h"
#include "csere/ui/shippedkeyswindow.h"
#include "csere/ui/keyrecordingwindow.h"
#include "csere/ui/fullcombinationswindow.h"
#include "csere/ui/substitutionwindow.h"
#include "csere/ui/workshopwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dz::csere;
namespace seam = dz::ui::seam;

namespace {

// The fixture builds and shows a WorkshopWindow in the folder that ProgramFolderFixture provides.
// Its helpers find controls by object name, click cells, and load keys through the queued file
// dialog, so no dialog ever waits for a user.
struct Vazoz : dz::testing::ProgramFolderFixture {
    WorkshopWindow w;
    Vazoz() { w.show(); }

    template <class T = QWidget>
    T* get(const QString& name) const {
        // A missing child records a failure that names it, and the null pointer is still returned
        // to the caller.
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Reads the text of the QLabel with the given object name.
    QString label(const char* name) const { return get<QLabel>(QLatin1String(name))->text(); }
    QPushButton* cell(int n) const { return w.grid()->cell(n); }
    void mark(std::initializer_list<int> ns) const {
        // Each click toggles the cell: a second click on a marked cell unmarks it, as the FIX case
        // below relies on with cell 20.
        for (int n : ns) QTest::mouseClick(cell(n), Qt::LeftButton);
    }
    QStringList items(int i) const { return w.list(i)->items(); }
    // Writes the bytes as key.txt, queues that path as the next answer of the file dialog, and
    // runs the key-load button, so the window reads exactly these bytes.
    void load(const std::string& bytes) {
        write("key.txt", bytes);
        seam::queueFile(path("key.txt"));
        w.Command3D7_Click();
    }
    // The text of the newest message box the seam recorded, or an empty string when none was
    // shown.
    QString lastMessage() const { return seam::messages().empty() ? QString() : seam::messages().back().text; }
    // Runs f in the modal window the action opens.
    template <class W>
    void inModal(std::function<void(W&)> f, std::function<void()> action) {
        // ran shows that the modal was reached; if the action opens no modal window, the check
        // after it fails.
        bool ran = false;
        // The action's exec blocks in the modal event loop, so a zero timer queued first runs
        // inside that loop with the dialog already active.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<W*>(QApplication::activeModalWidget());
            // A failed assertion only leaves this lambda, and ran then stays false.
            ASSERT_NE(m, nullptr);
            ran = true;
            f(*m);
            // A dialog still open after f is rejected, so that exec returns and the action can
            // finish.
            if (m->isVisible()) m->reject();
        });
        action();
        EXPECT_TRUE(ran);
    }
};

}  // namespace

TEST(VazozBoard, CellsRowButtonsAndTheCount) {
    Vazoz v;
    // A cell's caption is its number padded with a blank on both sides.
    EXPECT_EQ(v.cell(7)->text(), QStringLiteral(" 7 "));
    // Cells are named like a control array, with the number in parentheses.
    EXPECT_EQ(v.cell(7)->objectName(), QStringLiteral("Command3D2(7)"));
    // One row button for each of the four rows, indexed from 0.
    for (int r = 0; r < 4; ++r) EXPECT_NE(v.w.findChild<QPushButton*>(QStringLiteral("Command3D21(%1)").arg(r)), nullptr);
    // cells on their 365-twip pitch, the row buttons beside the rows
    EXPECT_EQ(v.cell(2)->x(), dz::ui::twips(6645 + 2 * 365));
    // The rows share the same 365-twip pitch downwards, so cell 20 sits three pitches below the
    // top row's 180.
    EXPECT_EQ(v.cell(20)->y(), dz::ui::twips(180 + 3 * 365));
    EXPECT_EQ(v.cell(1)->width(), dz::ui::twips(315));
    // The row buttons are spaced 370 twips apart, not 365, starting at 225.
    EXPECT_EQ(v.get<QPushButton>(QStringLiteral("Command3D21(3)"))->y(), dz::ui::twips(225 + 3 * 370));

    v.mark({7});
    // The count shows with a leading blank, and a marked cell hides its number.
    EXPECT_EQ(v.label("Label4"), QStringLiteral(" 1"));
    EXPECT_TRUE(v.cell(7)->text().isEmpty());
    QTest::mouseClick(v.get<QPushButton>(QStringLiteral("Command3D21(1)")), Qt::LeftButton);
    // Row button 1 toggles cells 6 to 10. Cell 7 was marked and becomes unmarked, while 6, 8, 9
    // and 10 become marked, so the mask holds bits 6, 8, 9 and 10 and the count reads 4.
    EXPECT_EQ(v.w.grid()->selection().mask(), (1u << 6) | (1u << 8) | (1u << 9) | (1u << 10));
    EXPECT_EQ(v.cell(7)->text(), QStringLiteral(" 7 "));  // a row button unmarks as a click does
    EXPECT_EQ(v.label("Label4"), QStringLiteral(" 4"));
    // The clear button leaves no marks and empties the count label rather than showing zero.
    v.w.Command3D3_Click();
    EXPECT_EQ(v.label("Label4"), QString());
    EXPECT_EQ(v.w.grid()->selection().count(), 0);
}

TEST(VazozBoard, HintsAndCaptions) {
    Vazoz v;
    // A hand-made enter event reaches the hint handler without moving the real mouse.
    const auto hover = [](QWidget* w) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    };
    hover(v.get(QStringLiteral("Command3D24")));
    // Hovering a button writes its hint into Panel3D1.
    EXPECT_EQ(v.label("Panel3D1"), QStringLiteral("A kulcs egy kijelölt elemének egy vagy több számmal történő cseréje !"));
    hover(v.get(QStringLiteral("Text1(2)")));
    EXPECT_EQ(v.label("Panel3D1"), QStringLiteral("A véletlen kijelölés darabszáma, kezdő és végértéke !"));
    hover(v.cell(3));  // a cell writes no hint
    EXPECT_EQ(v.label("Panel3D1"), QStringLiteral("A véletlen kijelölés darabszáma, kezdő és végértéke !"));
    // Hovering the window itself clears the hint.
    hover(&v.w);
    EXPECT_EQ(v.label("Panel3D1"), QString());
    EXPECT_EQ(v.get<QPushButton>(QStringLiteral("Command3D11"))->text(), QStringLiteral(" <- Vissza"));
    EXPECT_EQ(v.label("Label7"), QStringLiteral("Db.     Tól:    Ig:"));
    // Both key lists keep their rows sorted.
    EXPECT_TRUE(v.w.list(1)->sorted());
    EXPECT_TRUE(v.w.list(2)->sorted());
    EXPECT_EQ(v.w.windowTitle(), QStringLiteral("Vazoz - kulcsok átalakítása          Vumo-Soft/2010"));
}

TEST(VazozBoard, ShowingAListsNumbers) {
    Vazoz v;
    // The same row is given with and without its trailing blank before the line break.
    v.load("01 05 17 \r\n01 05 17\r\n");
    v.mark({2});
    v.w.Command3D30_Click();  // List2 empty: List1's numbers; the marks are cleared
    EXPECT_EQ(v.w.grid()->selection().count(), 0);
    // Only the numbers of the shown list are visible on the board.
    for (int n : {1, 5, 17}) EXPECT_TRUE(v.w.grid()->isShown(n)) << n;
    EXPECT_FALSE(v.w.grid()->isShown(2));
    v.mark({5});  // a shown cell marks
    EXPECT_EQ(v.w.grid()->selection().mask(), 1u << 5);

    // Once List2 has a row, its numbers are shown instead of List1's, so 3 is shown and 1 is no
    // longer.
    v.w.list(2)->setItems({QStringLiteral("03 04 ")});
    v.w.Command3D30_Click();
    EXPECT_TRUE(v.w.grid()->isShown(3));
    EXPECT_FALSE(v.w.grid()->isShown(1));
}

TEST(VazozKeys, LoadAnalysesAndARejectedKeyLeavesNothing) {
    Vazoz v;
    // The rows are sorted as text, so "01 02 03 " comes before "03 07 11 15 ".
    v.load("03 07 11 15 \r\n01 02 03 \r\n");
    EXPECT_EQ(v.items(1), (QStringList{"01 02 03 ", "03 07 11 15 "}));
    // The last row in sorted order, "03 07 11 15 ", has 4 numbers. Label2 counts the six distinct
    // numbers 1, 2, 3, 7, 11 and 15, and Label3 counts the 2 rows.
    EXPECT_EQ(v.label("Label1"), QStringLiteral("4"));  // the last row in text order
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 6"));
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 2"));
    auto* combo = v.get<QComboBox>(QStringLiteral("Combo1"));
    // The combo box offers each distinct number once, starting at the smallest.
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), QStringLiteral("01"));

    // 25 is above 20, so the whole key is refused.
    v.load("01 02 03 \r\n04 25 06 \r\n");
    ASSERT_EQ(seam::messages().size(), 1u);
    // The message names the limit and, after a carriage return, quotes the offending row as it
    // stands.
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("20-nél nagyobb szám van a kulcsban !\r04 25 06 "));
    EXPECT_EQ(seam::messages()[0].title, QStringLiteral("Vumo-Soft/2010"));
    EXPECT_TRUE(v.items(1).isEmpty());
    EXPECT_EQ(combo->count(), 0);
    // A refusal leaves an empty list, an empty combo box and the default analysis, not the
    // previous key.
    EXPECT_EQ(v.w.analysis(), KeyAnalysis{});
    // so the operations refuse instead of running on the old key's figures
    v.mark({1, 2, 3, 4, 5, 6});
    // Six marks would fit the old key's six numbers, yet the swap refuses because no key is
    // loaded.
    v.w.Command3D4_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Nincs kulcs kiválasztva !"));

    // an empty first line: an empty key, the type shown before stays
    v.load("01 02 \r\n");
    v.load("\r\n01 02 \r\n");
    // Label1 keeps the 2 from the previous load, while the distinct count drops to 0.
    EXPECT_EQ(v.label("Label1"), QStringLiteral("2"));
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 0"));

    // a cancelled dialog changes nothing
    v.load("01 02 03 \r\n");
    // A null entry in the queue stands for a dialog the user cancelled.
    seam::queueFile(std::nullopt);
    v.w.Command3D7_Click();
    EXPECT_EQ(v.items(1), QStringList{"01 02 03 "});
    // One row of three distinct numbers: Label1 3, Label2 3, Label3 1.
    EXPECT_EQ(v.label("Label1"), QStringLiteral("3"));
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 3"));
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 1"));
}

TEST(VazozKeys, FilesThatCannotBeReadOrAreNoKeyKeepTheKeyAndSaySo) {
    // "Egyéb kulcs betölt" and the selection's "Betölt": a pipe, a device, a folder, an unreadable
    // or missing file gives "Hibás file megnyitás !"; a key line longer than any key row gives the
    // row message "8-nál több szám van a sorban !" with the row's start. What was loaded stays.
    Vazoz v;
    v.load("01 02 03 \r\n04 05 06 \r\n");
    v.mark({3, 7});
    // A snapshot of everything a load could change: the key list joined by '|', the three key
    // labels, the combo box text, the mark count and the mark mask.
    auto state = [&] {
        return QStringList{v.items(1).join(QLatin1Char('|')), v.label("Label1"), v.label("Label2"), v.label("Label3"),
                           v.get<QComboBox>(QStringLiteral("Combo1"))->currentText(), v.label("Label4"),
                           QString::number(v.w.grid()->selection().mask())};
    };
    const QStringList loaded = state();
    // Runs one load button as a member-function pointer on a path that must be refused, and
    // expects the message with the snapshot unchanged.
    auto refused = [&](void (WorkshopWindow::*handler)(), const QString& path, const QString& message) {
        dz::testing::expectRefusedLoad(path, [&] { (v.w.*handler)(); }, message, state, loaded);
    };
    // The same refusals are checked for the key load and for the selection load.
    for (auto handler : {&WorkshopWindow::Command3D7_Click, &WorkshopWindow::Command3D13_Click}) {
        SCOPED_TRACE(handler == &WorkshopWindow::Command3D7_Click ? "key" : "selection");
        dz::testing::forEachUnreadable(v.dir.path(), [&](const QString& path) {
            refused(handler, path, QStringLiteral("Hibás file megnyitás !"));
        });
        // The entries the previous round left in the folder are removed, so the next round starts
        // from the same folder.
        for (const char* name : {"fifo.txt", "zero.txt", "locked.txt"}) QFile::remove(v.path(QLatin1String(name)));
        QDir(v.dir.path()).rmdir(QStringLiteral("dir.txt"));
    }
    v.write("long.txt", dz::testing::keyWithALongLine());
    refused(&WorkshopWindow::Command3D7_Click, v.path("long.txt"),
            QStringLiteral("8-nál több szám van a sorban !\r") + QString(dz::kQuoted, QLatin1Char('1')) + QStringLiteral("..."));
    // Blanks and tabs before a row count: the line as it stands is longer than any row.
    for (const auto& l : dz::testing::keysWithALongLine()) {
        SCOPED_TRACE(l.what);
        v.write("long.txt", l.file);
        // The seam is reset for each file, so exactly one message must come from this load.
        seam::reset();
        seam::queueFile(v.path("long.txt"));
        v.w.Command3D7_Click();
        ASSERT_EQ(seam::messages().size(), 1u);
        EXPECT_TRUE(seam::messages()[0].text.startsWith(QStringLiteral("8-nál több szám van a sorban !\r")))
            << seam::messages()[0].text.toStdString();
        EXPECT_EQ(state(), loaded);
    }
}

TEST(VazozKeys, MessagesShowControlCharactersOfARowAsMarks) {
    Vazoz v;
    // The row holds control characters and a tab between numbers, plus a number above 20 so that
    // the row gets quoted.
    v.load(std::string("01 25\x01\x1b 03\t\r\n"));
    ASSERT_EQ(seam::messages().size(), 1u);
    // Each control character is quoted as its Unicode control picture, U+2400 plus its code: 0x01
    // as U+2401, ESC as U+241B, tab as U+2409; the line break is not quoted.
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("20-nél nagyobb szám van a kulcsban !\r01 25\u2401\u241b 03\u2409"));
}

TEST(VazozKeys, TheRowLimitMessage) {
    Vazoz v;
    std::string s;
    // 32737 rows, one more than the list takes.
    for (int i = 0; i < 32737; ++i) s += "01 02 \r\n";
    v.load(s);
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Lista betelt, maximum 32736 sor tölthető be !"));
    // The rows up to the limit stay loaded after the message.
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 32736"));

    // A file without end is read no further than the rows kept can take.
    seam::reset();
    // FedFile keeps serving "01 02 03 \r\n" as it is read, so the file has no end.
    dz::testing::FedFile fed(v.path("fed.txt"), "", "01 02 03 \r\n");
    seam::queueFile(v.path("fed.txt"));
    v.w.Command3D7_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Lista betelt, maximum 32736 sor tölthető be !"));
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 32736"));
    // 32736 rows of 10 bytes are 327360 bytes, so the read must stop far below the 4 MiB (4194304
    // bytes) bound.
    EXPECT_LT(fed.fed(), uint64_t(4) << 20);
}

TEST(VazozKeys, SwapSaveAndThePointer) {
    Vazoz v;
    v.load("02 05 09 \r\n02 09 \r\n");
    v.mark({4, 11});
    v.w.Command3D4_Click();
    // The key has the three distinct numbers 2, 5 and 9, so the swap needs exactly three marks;
    // two are refused under the "Számcsere" title.
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Pontosan  3 számot kell kiválasztani !"));
    EXPECT_EQ(seam::messages().back().title, QStringLiteral("Számcsere"));
    v.mark({20});
    v.w.Command3D4_Click();
    // The marks replace the key's numbers in order, 02 to 04, 05 to 11 and 09 to 20, so "02 05 09
    // " becomes "04 11 20 " and "02 09 " becomes "04 20 ".
    EXPECT_EQ(v.items(2), (QStringList{"04 11 20 ", "04 20 "}));

    seam::queueFile(v.path("uj.txt"));
    v.w.Command3D5_Click();
    ASSERT_FALSE(seam::fileDialogs().empty());
    // The save dialog offers "kulcs.txt" and asks before overwriting.
    EXPECT_EQ(seam::fileDialogs().back().fileName, QStringLiteral("kulcs.txt"));
    EXPECT_TRUE(seam::fileDialogs().back().confirmOverwrite);
    EXPECT_EQ(v.read("uj.txt"), "04 11 20 \r\n04 20 \r\n");
    // The pointer file filenev.txt holds the saved path with a CRLF ending, and the window keeps
    // that path for its next dialog.
    EXPECT_EQ(v.read("filenev.txt"), v.path("uj.txt").toStdString() + "\r\n");
    EXPECT_EQ(v.w.dialogFileName(), v.path("uj.txt"));

    // a save that fails says so and leaves the pointer
    seam::queueFile(v.path("nofolder/x.txt"));
    // The folder does not exist, so writing the key fails.
    v.w.Command3D5_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Hiba a ") + v.path("nofolder/x.txt") +
                                   QStringLiteral(" mentésekor - sikertelen mentés !"));
    EXPECT_EQ(v.read("filenev.txt"), v.path("uj.txt").toStdString() + "\r\n");

    // an empty new key shows no dialog
    v.w.Command3D27_Click();
    // Command3D27 has emptied the new key, so the save returns before opening any dialog.
    const size_t dialogs = seam::fileDialogs().size();
    v.w.Command3D5_Click();
    EXPECT_EQ(seam::fileDialogs().size(), dialogs);
}

// The key is saved when the pointer cannot be, and the window says that the pointer was not.
TEST(VazozKeys, APointerThatCannotBeWrittenIsReported) {
    Vazoz v;
    // A folder named filenev.txt keeps the pointer file from being written.
    ASSERT_TRUE(QDir(v.dir.path()).mkdir(QStringLiteral("filenev.txt")));
    v.load("02 05 09 \r\n");
    v.mark({4, 11, 20});
    v.w.Command3D4_Click();  // the swapped key, which the save writes
    seam::reset();
    seam::queueFile(v.path("uj.txt"));
    v.w.Command3D5_Click();
    EXPECT_EQ(v.read("uj.txt"), "04 11 20 \r\n");
    // The pointer message is the only one shown, and it names the pointer file rather than the
    // saved key.
    EXPECT_EQ(dz::testing::shownTexts(), QStringList{QStringLiteral("Hiba a filenev.txt mentésekor - sikertelen mentés !")});
    EXPECT_EQ(seam::messages().back().icon, dz::ui::Icon::Critical);
}

TEST(VazozKeys, ReplaceFixAndTakeBack) {
    Vazoz v;
    v.load("02 05 09 \r\n02 07 09 \r\n");
    // No number is chosen in the combo box yet.
    v.w.Command3D24_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Nincs CSERÉLENDŐ szám kiválasztva !"));
    auto* combo = v.get<QComboBox>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(1);
    // The signal is emitted by hand, since setting the index alone does not report an activation.
    emit combo->textActivated(combo->currentText());
    EXPECT_EQ(v.label("Label9"), QStringLiteral("05"));
    v.mark({12, 19});
    v.w.Command3D24_Click();
    // Number 05 is replaced by 12 and 19 in the rows that have it, so "02 05 09 " becomes "02 09
    // 12 19 " and "02 07 09 " stays as it was.
    EXPECT_EQ(v.items(2), (QStringList{"02 07 09 ", "02 09 12 19 "}));

    v.w.Command3D11_Click();  // take back
    EXPECT_TRUE(v.items(2).isEmpty());
    EXPECT_EQ(v.items(1), (QStringList{"02 07 09 ", "02 09 12 19 "}));
    // The new key is now List1: its last sorted row has 4 numbers, and the five distinct numbers
    // are 2, 7, 9, 12 and 19.
    EXPECT_EQ(v.label("Label1"), QStringLiteral("4"));
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 5"));
    EXPECT_EQ(v.label("Label9"), QString());
    EXPECT_EQ(v.w.grid()->selection().count(), 0);

    v.mark({1, 20});
    v.w.Command3D10_Click();
    // FIX adds the marked 1 and 20 to every row.
    EXPECT_EQ(v.items(2), (QStringList{"01 02 07 09 20 ", "01 02 09 12 19 20 "}));
    v.mark({20});
    // Cell 20 is unmarked by its second click, leaving 1 and 9 marked, and 9 is already in the
    // key.
    v.mark({9});
    v.w.Command3D10_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Hibás FIX kiválasztás !\r9-s szám már szerepel a kulcsban !"));

    // the empty new key taken back changes nothing, not even the board
    v.w.Command3D27_Click();
    v.w.Command3D11_Click();
    // The marks 1 and 9 stay, and List1 keeps both rows.
    EXPECT_EQ(v.w.grid()->selection().count(), 2);
    EXPECT_EQ(v.items(1).size(), 2);
}

TEST(VazozKeys, RowRemovalExportSelectionAndDeletion) {
    Vazoz v;
    v.load("01 02 \r\n03 04 \r\n");
    // A double click drops row 0, "01 02 ", leaving one row with two distinct numbers.
    v.w.List1_DblClick(0);
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 1"));
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 2"));

    v.w.List1_KeyPress('x');
    // Keys other than 'L' or 'l' export nothing and start nothing.
    EXPECT_TRUE(seam::started().empty());
    v.w.List1_KeyPress('L');
    // The export writes the list to minimum.txt and starts that file through the seam.
    EXPECT_EQ(v.read("minimum.txt"), "03 04 \r\n");
    ASSERT_EQ(seam::started().size(), 1u);
    EXPECT_EQ(seam::started()[0].file, v.path("minimum.txt"));
    // an export that cannot write says so and starts nothing
    std::remove(v.path("minimum.txt").toLocal8Bit().constData());
    // A folder in place of minimum.txt makes the export's write fail.
    ASSERT_TRUE(QDir(v.dir.path()).mkdir(QStringLiteral("minimum.txt")));
    v.w.List1_KeyPress('l');
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Hiba a ") + v.path("minimum.txt") +
                                   QStringLiteral(" mentésekor - sikertelen mentés !"));
    EXPECT_EQ(seam::started().size(), 1u);

    v.mark({3, 7, 11});
    seam::queueFile(v.path("jeloles.txt"));
    v.w.Command3D14_Click();
    EXPECT_EQ(seam::fileDialogs().back().fileName, QStringLiteral("jeloles.txt"));
    // The selection is saved as one row of the marked numbers.
    EXPECT_EQ(v.read("jeloles.txt"), "03 07 11 \r\n");
    v.w.Command3D3_Click();
    seam::queueFile(v.path("jeloles.txt"));
    // The marks are cleared first, so the load alone restores 3, 7 and 11.
    v.w.Command3D13_Click();
    // the name carries from the save into the next dialog that sets none
    EXPECT_EQ(seam::fileDialogs().back().fileName, v.path("jeloles.txt"));
    EXPECT_EQ(v.w.grid()->selection().mask(), (1u << 3) | (1u << 7) | (1u << 11));
    EXPECT_EQ(v.label("Label4"), QStringLiteral(" 3"));

    seam::queueFile(v.path("jeloles.txt"));
    // The deletion asks for confirmation, and Cancel keeps the file.
    seam::queueAnswer(dz::ui::Answer::Cancel);
    v.w.Command3D15_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Biztos, hogy törölni akarja a ") + v.path("jeloles.txt"));
    EXPECT_EQ(v.read("jeloles.txt"), "03 07 11 \r\n");
    seam::queueFile(v.path("jeloles.txt"));
    seam::queueAnswer(dz::ui::Answer::Ok);
    v.w.Command3D15_Click();
    // The fixture's read reports a file that is gone as "<missing>".
    EXPECT_EQ(v.read("jeloles.txt"), "<missing>");
    seam::queueFile(v.path("jeloles.txt"));
    seam::queueAnswer(dz::ui::Answer::Ok);
    // The file is already gone, so a third deletion fails, with the path as the message title.
    v.w.Command3D15_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Sikertelen törlés"));
    EXPECT_EQ(seam::messages().back().title, v.path("jeloles.txt"));
}

TEST(VazozWindows, FullCombinationsIntoTheKeyList) {
    Vazoz v;
    v.inModal<FullCombinationsWindow>(
        [&](FullCombinationsWindow& t) {
            auto* text = t.findChild<QLineEdit*>(QStringLiteral("Text1"));
            auto* l5 = t.findChild<QLabel*>(QStringLiteral("Label5"));
            // An empty count is refused before anything is generated.
            t.generate(3);
            EXPECT_EQ(v.lastMessage(), QStringLiteral("Nincs megadva, hogy hány számot variáljak !"));
            text->setText(QStringLiteral("20"));
            t.generate(6);
            // C(20, 6) = 38760 rows exceed the 32736 limit: the count is shown, the run is refused
            // and the key list stays empty.
            EXPECT_EQ(l5->text(), QStringLiteral("38760"));
            EXPECT_EQ(v.lastMessage(), QStringLiteral("Maximum 32736 soros kulcs generálható!"));
            EXPECT_TRUE(v.items(1).isEmpty());
            // The spin button steps the typed 20 down to 19.
            t.Spin1_SpinDown();
            EXPECT_EQ(text->text(), QStringLiteral("19"));
            text->setText(QStringLiteral("5"));
            t.generate(3);
            // C(5, 3) = 10 rows are generated.
            EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("10"));
        },
        [&] { v.w.Command3D9_Click(); });
    EXPECT_EQ(v.items(1).size(), 10);
    // Generated rows carry no trailing blank.
    EXPECT_EQ(v.items(1).front(), QStringLiteral("01 02 03"));
    EXPECT_EQ(v.label("Label1"), QStringLiteral("3"));
    // The generated key has 3 numbers per row and the five distinct numbers 1 to 5.
    EXPECT_EQ(v.label("Label2"), QStringLiteral(" 5"));
    EXPECT_TRUE(v.cell(1)->isEnabled());
}

TEST(VazozWindows, DirectedSubstitutionByHandAndAtRandom) {
    Vazoz v;
    v.load("02 05 09 \r\n");
    // List2 is given a row, so "Mégse" can be seen to keep the new key.
    v.w.list(2)->setItems({QStringLiteral("01 ")});
    v.w.Command3D17_Click();
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Pontosan  3 számot kell kiválasztani !"));
    v.mark({3, 11, 15});
    // "Mégse" keeps the new key the user had
    v.inModal<SubstitutionWindow>([](SubstitutionWindow& z) { z.Command3D3_Click(); }, [&] { v.w.Command3D17_Click(); });
    EXPECT_EQ(v.items(2), QStringList{"01 "});

    v.inModal<SubstitutionWindow>(
        [&](SubstitutionWindow& z) {
            EXPECT_EQ(z.windowTitle(), QStringLiteral(" Irányitott kulcs-behelyettesítés     Vumo-Soft/2010"));
            // List 1 holds the marked numbers and list 2 the key's numbers.
            EXPECT_EQ(z.list(1)->items(), (QStringList{"03", "11", "15"}));
            EXPECT_EQ(z.list(2)->items(), (QStringList{"02", "05", "09"}));
            z.Command3D1_Click();
            EXPECT_EQ(v.lastMessage(), QStringLiteral("Nincs listasor (I.) kiválasztva "));
            z.list(1)->setListIndex(2);
            z.list(2)->setListIndex(0);
            z.Command3D1_Click();  // 02 -> 15
            // Pairing 15 with 02 takes both out of their lists, leaving 03 and 11 against 05 and
            // 09, so the next two pairings at index 0 give 05 to 03 and 09 to 11.
            EXPECT_EQ(z.list(3)->items(), QStringList{"02  15"});
            z.Command3D2_Click();
            EXPECT_EQ(v.lastMessage(), QStringLiteral("Nincs minden listasor (I.) párosítva "));
            z.list(1)->setListIndex(0);
            z.list(2)->setListIndex(0);
            z.Command3D1_Click();  // 05 -> 03
            z.list(1)->setListIndex(0);
            z.list(2)->setListIndex(0);
            z.Command3D1_Click();  // 09 -> 11
            z.Command3D2_Click();
            // Finishing with every number paired closes the dialog.
            EXPECT_FALSE(z.isVisible());
        },
        [&] { v.w.Command3D17_Click(); });
    // The key row "02 05 09 " becomes 15, 03 and 11, written sorted, and List4 records each pair
    // with a leading blank.
    EXPECT_EQ(v.items(2), QStringList{"03 11 15 "});
    EXPECT_EQ(v.items(4), (QStringList{" 02  15", " 05  03", " 09  11"}));
    EXPECT_TRUE(v.w.list(4)->isVisible());

    v.inModal<SubstitutionWindow>([](SubstitutionWindow& z) { z.Command3D5_Click(); }, [&] { v.w.Command3D17_Click(); });
    ASSERT_EQ(v.items(2).size(), 1);
    // The random pairing also uses exactly the marked 3, 11 and 15, and List4 gets a new record of
    // three pairs.
    EXPECT_EQ(rowMask(v.items(2)[0], CountRule::IntegerPart), (1u << 3) | (1u << 11) | (1u << 15));
    EXPECT_EQ(v.items(4).size(), 3);
}

TEST(VazozWindows, RandomSelectionExtensionAndDistribution) {
    Vazoz v;
    // A fixed seed makes the random marks repeatable.
    dz::programRandom().seed(99);
    auto* count = v.get<QLineEdit>(QStringLiteral("Text1(0)"));
    auto* from = v.get<QLineEdit>(QStringLiteral("Text1(1)"));
    auto* to = v.get<QLineEdit>(QStringLiteral("Text1(2)"));
    count->setText(QStringLiteral("4"));
    from->setText(QStringLiteral("3"));
    to->setText(QStringLiteral("5"));
    v.w.Command3D19_Click();
    // Four numbers cannot be drawn from 3 to 5, which holds only three.
    EXPECT_EQ(v.lastMessage(), QStringLiteral("Hibás intervallum <-> darab összefüggés !"));
    count->setText(QStringLiteral("5"));
    from->setText(QStringLiteral("11"));
    to->setText(QStringLiteral("20"));
    v.w.Command3D19_Click();
    EXPECT_EQ(v.w.grid()->selection().count(), 5);
    // 0x7FE is bits 1 to 10, so all five marks fall in 11 to 20.
    EXPECT_EQ(v.w.grid()->selection().mask() & 0x7FEu, 0u);
    EXPECT_EQ(v.label("Label4"), QStringLiteral("5"));

    v.load("01 02 \r\n03 04 \r\n");
    v.get<QLineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("4"));
    v.w.Command3D23_Click();
    ASSERT_EQ(v.items(2).size(), 2);
    // Each row is extended to 4 numbers, each written as two digits and a blank, so 4 times 3
    // gives 12 characters.
    for (const QString& row : v.items(2)) EXPECT_EQ(row.size(), 12) << row.toStdString();

    v.w.Command3D18_Click();
    // The distribution lists each number with how many rows hold it.
    EXPECT_EQ(v.items(5), (QStringList{"  01   1", "  02   1", "  03   1", "  04   1"}));
    EXPECT_TRUE(v.w.list(5)->isVisible());
    // Showing the distribution hides List4.
    EXPECT_FALSE(v.w.list(4)->isVisible());
    v.w.List5_DblClick();  // List4 is empty: List5 stays
    EXPECT_TRUE(v.w.list(5)->isVisible());
}

TEST(VazozKeys, BadKeyFilesLoadOrAreRefusedAndTheOperationsStaySound) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // nullptr: none
        int rows;
    };
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "01 02 03 \n";
    const Case cases[] = {
        {"one number", "07\r\n", nullptr, 1},
        {"nine numbers", "01 02 03 04 05 06 07 08 09 \r\n", nullptr, 1},
        {"mixed lengths", "01 02 03 04 05 06 07 08 \r\n09 10 \r\n", nullptr, 2},
        {"letters", "ab cd 05\r\n", nullptr, 1},
        {"negative", "01 -3 05\r\n", "20-nél nagyobb szám van a kulcsban !\r01 -3 05", 0},
        {"fraction", "01 1.5 05\r\n", "20-nél nagyobb szám van a kulcsban !\r01 1.5 05", 0},
        {"comma", "01 02,03 04\r\n", nullptr, 2},
        {"40000 rows", many, "Lista betelt, maximum 32736 sor tölthető be !", 32736},
        {"CR only", "01 02\r03 04\r", nullptr, 2},
        {"binary", std::string("\x01\xff\x00 05 \xfe\r\n", 10), nullptr, 1},
        {"a very long line", std::string(100000, '1'), "8-nál több szám van a sorban !\r111", 0},
        {"a 5 MB line", std::string(5 << 20, '1') + "\r\n01 02\r\n", "8-nál több szám van a sorban !\r111", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vazoz v;
        v.load(c.bytes);
        if (c.message) {
            EXPECT_TRUE(v.lastMessage().startsWith(QString::fromUtf8(c.message))) << v.lastMessage().toStdString();
            EXPECT_LT(v.lastMessage().size(), 300);  // a huge row is cut in the message
        } else {
            EXPECT_TRUE(seam::messages().empty());
        }
        EXPECT_EQ(v.items(1).size(), c.rows);
        // every operation on what was loaded: a refusal or a sound new key, never a crash
        v.w.grid()->clearAll();
        for (int n = 1; n <= 20; ++n)
            if (v.w.analysis().presence & (1u << n)) v.w.grid()->setMarked(n, true);
        v.w.Command3D4_Click();
        // A sound row is made of whole three-character fields.
        for (const QString& row : v.items(2)) EXPECT_EQ(row.size() % 3, 0) << row.toStdString();
        v.w.Command3D10_Click();
        v.get<QLineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("8"));
        v.w.Command3D23_Click();
        v.w.Command3D18_Click();
        v.w.Command3D30_Click();
        v.w.Command3D11_Click();
        // 0x1FFFFE is bits 1 to 20, so after all the operations presence may hold only numbers 1
        // to 20.
        EXPECT_EQ(v.w.analysis().presence & ~0x1FFFFEu, 0u);
    }
}

TEST(VazozWindows, AShippedKeyChosenLoadsThroughTheKeyLoad) {
    Vazoz v;
    QDir(v.dir.path()).mkdir(QStringLiteral("kulcsp"));
    // The index file lists the key file and the caption shown for it.
    v.write(QStringLiteral("kulcsp/vevud.inf"), "510a0001.txt otos\r\n");
    v.write(QStringLiteral("kulcsp/510a0001.txt"), "01 02 03 04 05 \r\n\r\n06 07 08 09 10 \r\n");
    v.w.list(2)->setItems({QStringLiteral("01 ")});
    v.inModal<dz::csere::ShippedKeysWindow>(
        [](dz::csere::ShippedKeysWindow& g) {
            g.findChild<dz::ui::ListBox*>(QStringLiteral("List1"))->setListIndex(0);
            g.List1_Click(0);
            // The first entry is chosen and taken with Command3D1.
            g.Command3D1_Click();
        },
        [&] { v.w.Command3D8_Click(); });
    EXPECT_TRUE(v.w.shippedKeyChosen());
    EXPECT_EQ(v.label("Label6"), QStringLiteral("510a0001.txt otos"));
    // a shipped key goes on past its empty line
    EXPECT_EQ(v.items(1), (QStringList{"01 02 03 04 05 ", "06 07 08 09 10 "}));
    EXPECT_EQ(v.label("Label3"), QStringLiteral(" 2"));
    // The chosen file becomes the name the next dialog starts from.
    EXPECT_EQ(v.w.dialogFileName(), v.path("kulcsp/510a0001.txt"));
    EXPECT_EQ(v.items(2), QStringList{"01 "});  // loading never touches the new key

    // closing without a choice changes nothing
    v.inModal<dz::csere::ShippedKeysWindow>([](dz::csere::ShippedKeysWindow& g) { g.Kilep_Click(); }, [&] { v.w.Command3D8_Click(); });
    EXPECT_EQ(v.items(1).size(), 2);

    // The recording window opens modally from Command3D6 and is closed by the helper's reject.
    v.inModal<dz::csere::KeyRecordingWindow>([](dz::csere::KeyRecordingWindow&) {}, [&] { v.w.Command3D6_Click(); });
}
