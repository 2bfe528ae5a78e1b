// The recording grid window offscreen: its controls, keys through the real widgets, loading,
// saving with the pointer, the save refusals, rows, and leaving.
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/unreadable.h"
#include "csere/ui/keyrecordingwindow.h"
#include "csere/ui/workshopwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using dz::csere::KeyRecordingWindow;
using dz::csere::RecordGrid;
namespace seam = dz::ui::seam;

namespace {

// Each test gets a fresh program folder from ProgramFolderFixture (dir, write, read, path) and a
// shown window. Members are built before the constructor body runs, so the window already exists
// when seam::enable() is called and only what it does from show() on goes through the seam.
struct GridWindow : dz::testing::ProgramFolderFixture {
    KeyRecordingWindow w;
    GridWindow() {
        seam::enable();
        w.show();
    }
    template <class T = QWidget>
    T* get(const char* name) const {
        // The lookup goes by objectName. A missing child is reported with its name but does not
        // stop the test; nullptr comes back to the caller.
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QWidget* focused() const {
        // Key events go to the widget that has the grid's focus: the Text2 line edit while the
        // grid says Editor, the table view otherwise.
        return w.grid().focus() == RecordGrid::Focus::Editor ? static_cast<QWidget*>(get<QLineEdit>("Text2"))
                                                               : static_cast<QWidget*>(w.table());
    }
    // Each key is pressed where the focus is and released where the focus is then, as the
    // window system delivers it.
    void keys(const char* s) {
        for (; *s; ++s) {
            // For digits and letters the upper-case Latin-1 code is the Qt::Key value. For
            // example, 'x' becomes 'X', which is Qt::Key_X, and '3' stays Qt::Key_3.
            Qt::Key k = Qt::Key(QChar::fromLatin1(*s).toUpper().unicode());
            if (*s == '\n') k = Qt::Key_Return;
            if (*s == '>') k = Qt::Key_Right;
            if (*s == '<') k = Qt::Key_Left;
            // Only digits and lower-case letters carry text. '\n', '>' and '<' arrive as bare
            // Return, Right and Left keys, so they cannot be taken as typed characters.
            const QString text = (*s >= '0' && *s <= '9') || (*s >= 'a' && *s <= 'z') ? QString(QLatin1Char(*s)) : QString();
            // focused() is asked again for the release. A press that moves the focus, such as
            // Return committing the editor, therefore sends its release to the widget that has the
            // focus afterwards.
            QTest::sendKeyEvent(QTest::Press, focused(), k, text, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, focused(), k, text, Qt::NoModifier);
        }
    }
    // Rows and columns are 1-based, as in RecordGrid, so cell(1, 3) reads model index (0, 2).
    QString cell(int row, int col) const {
        return w.table()->model()->index(row - 1, col - 1).data().toString();
    }
    // A real mouse click fires the button's clicked signal, so the window's own wiring runs rather
    // than a direct call.
    void click(const char* name) const { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
};

}  // namespace

// Each button's accessibleDescription is expected to repeat its objectName.
TEST(KeyRecordingWindow, ControlsAndHeaders) {
    GridWindow g;
    EXPECT_EQ(g.w.windowTitle(), QStringLiteral("  DIZOV kulcsok rögzítése"));
    const std::pair<const char*, const char*> buttons[] = {
        {"Command3D1", "Sor beszúr"}, {"Command3D2", "Sor kihagy"}, {"Betölt", "Betölt"},  {"Command3D6", "Töröl"},
        {"Command3D4", "Rögzít"},     {"Command3D3", "Rögzít és kilép"}, {"Command3D5", "Mégsem"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = g.get<QPushButton>(name);
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_EQ(b->accessibleDescription(), QString::fromUtf8(name));
    }
    EXPECT_EQ(g.get<QLabel>("Label7")->text(), QStringLiteral("cella érték"));
    EXPECT_EQ(g.get<QLabel>("Label1")->text(), QStringLiteral("Sor vége"));
    EXPECT_EQ(g.get<QLineEdit>("Text3")->text(), QStringLiteral("8"));
    EXPECT_EQ(g.get<QLineEdit>("Text2")->toolTip(), QStringLiteral(" Számok bevitele "));
    auto* m = g.w.table()->model();
    // The model is fixed at 999 rows by 8 columns. Column headers are two digits (01..08) and row
    // headers run up to 999.
    EXPECT_EQ(m->rowCount(), 999);
    EXPECT_EQ(m->columnCount(), 8);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("01"));
    EXPECT_EQ(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("08"));
    EXPECT_EQ(m->headerData(998, Qt::Vertical).toString(), QStringLiteral("999"));
    // With no edit triggers, cells change only through the Text2 editor and the grid logic, never
    // through the view's own editing.
    EXPECT_EQ(g.w.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    bool corner = false;
    // The "Ssz." corner text is a QLabel somewhere among the table's children, so it is searched
    // for rather than fetched by name.
    for (auto* l : g.w.table()->findChildren<QLabel*>()) corner |= l->text() == QStringLiteral("Ssz.");
    EXPECT_TRUE(corner);
}

TEST(KeyRecordingWindow, TypingThroughTheWidgets) {
    GridWindow g;
    auto* text3 = g.get<QLineEdit>("Text3");
    // setText alone does not run the lost-focus handler, so it is called directly. With a row
    // length of 3, the third Enter ends row 1 and jumps to row 2, column 1, as checked below.
    text3->setText(QStringLiteral("3"));
    g.w.Text3_LostFocus();
    // 'x' reaches the editor as text and is refused there, so "14" still lands in column 3.
    g.keys("3\n9\nx14\n");  // a letter is dropped
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("03"));
    EXPECT_EQ(g.cell(1, 2), QStringLiteral("09"));
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("14"));
    EXPECT_EQ(g.w.grid().current(), (RecordGrid::Cell{2, 1}));
    EXPECT_EQ(g.w.table()->currentIndex(), g.w.table()->model()->index(1, 0));
    // The editor takes two digits at most: "257" stops at "25", which the cell shows while it is
    // typed.
    g.keys("257");
    EXPECT_EQ(g.get<QLineEdit>("Text2")->text(), QStringLiteral("25"));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("25"));
    g.keys("<");  // Left commits a value above 20 as it is
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("25"));
    // -2 is outside the accepted lengths, so the box is reset to the default 8.
    text3->setText(QStringLiteral("-2"));
    g.w.Text3_LostFocus();
    EXPECT_EQ(text3->text(), QStringLiteral("8"));
}

TEST(KeyRecordingWindow, LoadShowsTheFileAndItsFaults) {
    GridWindow g;
    // The first line has blanks around it and the third holds 21. Loading stops at that line: row
    // 3 keeps only "05", row 4 stays empty, and one critical message quotes the line.
    g.write(QStringLiteral("k.txt"), " 01 05 17 \r\n02 03\r\n05 21 30\r\n04\r\n");
    seam::queueFile(g.path(QStringLiteral("k.txt")));
    g.w.Betolt_Click();
    ASSERT_EQ(seam::fileDialogs().size(), 1u);
    // The dialog proposes tkulcs.txt and starts in the program folder.
    EXPECT_EQ(seam::fileDialogs()[0].fileName, QStringLiteral("tkulcs.txt"));
    EXPECT_EQ(seam::fileDialogs()[0].startFolder, g.dir.path());
    // After a load, the window title shows the loaded file's path.
    EXPECT_EQ(g.w.windowTitle(), g.path(QStringLiteral("k.txt")));
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("17"));
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("05"));
    EXPECT_EQ(g.cell(3, 2), QString());
    EXPECT_EQ(g.cell(4, 1), QString());
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("20-nál nagyobb szám van a kulcsban !\r05 21 30"));
    EXPECT_EQ(seam::messages()[0].icon, dz::ui::Icon::Critical);
    EXPECT_EQ(seam::messages()[0].title, QStringLiteral("Vumo-Soft/2010"));
    // Cancel leaves the grid as it is; so does a name that cannot be read, with the message.
    seam::queueFile(std::nullopt);
    g.w.Betolt_Click();
    EXPECT_EQ(seam::messages().size(), 1u);
    auto grid = [&] { return QStringList{g.cell(1, 1), g.cell(1, 3), g.w.windowTitle()}; };
    const QStringList loaded = grid();
    // Each unreadable path must give the open-failure message and leave the title and cells just
    // as the earlier load left them.
    dz::testing::forEachUnreadable(g.dir.path(), [&](const QString& path) {
        dz::testing::expectRefusedLoad(path, [&] { g.w.Betolt_Click(); }, QStringLiteral("Hibás file megnyitás !"), grid,
                                       loaded);
    });

    // A file without end is read no further than the grid's rows: the grid's message, or its one
    // row for a line that never ends.
    dz::testing::FedFile fed(g.path("fed.txt"), "", "01 02 03\r\n");
    seam::queueFile(g.path("fed.txt"));
    g.w.Betolt_Click();
    EXPECT_EQ(seam::messages().back().text, QStringLiteral("999 sornál nagyobb kulcs !"));
    EXPECT_EQ(g.cell(999, 3), QStringLiteral("03"));
    // Reading stops well short of 1 MiB (1 << 20 bytes), so the load ends at the row limit and not
    // at the end of the stream.
    EXPECT_LT(fed.fed(), uint64_t(1) << 20);
}

TEST(KeyRecordingWindow, SaveWritesTheKeyAndThePointer) {
    GridWindow g;
    // Row 1 becomes "01 05 17". A click on row 2 then starts the second row.
    g.keys("1\n5\n17\n");
    g.w.grid().click(2, 1);
    g.keys("2\n3");  // the last number is still in the editor
    const QString key = g.path(QStringLiteral("uj.txt"));
    seam::queueFile(key);
    g.click("Command3D4");
    ASSERT_EQ(seam::fileDialogs().size(), 1u);
    EXPECT_TRUE(seam::fileDialogs()[0].save);
    EXPECT_TRUE(seam::fileDialogs()[0].confirmOverwrite);
    EXPECT_EQ(seam::fileDialogs()[0].defaultSuffix, QStringLiteral("txt"));
    // Every row is written with its numbers as two digits, a trailing blank and CRLF. The "3"
    // still in the editor is included, so the save picks up the editor's text.
    EXPECT_EQ(g.read(QStringLiteral("uj.txt")), "01 05 17 \r\n02 03 \r\n");
    // filenev.txt in the program folder gets the key's full path and CRLF.
    EXPECT_EQ(g.read(QStringLiteral("filenev.txt")), key.toStdString() + "\r\n");
    EXPECT_TRUE(g.w.isVisible());  // "Rögzít" stays
    EXPECT_TRUE(seam::messages().empty());

    // A failed write says so and leaves the pointer alone.
    seam::queueFile(g.path(QStringLiteral("nincs/uj2.txt")));
    g.click("Command3D3");
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text,
              QStringLiteral("Hiba a ") + g.path(QStringLiteral("nincs/uj2.txt")) + QStringLiteral(" mentésekor - sikertelen mentés !"));
    EXPECT_EQ(g.read(QStringLiteral("filenev.txt")), key.toStdString() + "\r\n");
    EXPECT_TRUE(g.w.isVisible());

    // "Rögzít és kilép" closes after a good save.
    seam::queueFile(g.path(QStringLiteral("uj3.txt")));
    g.click("Command3D3");
    EXPECT_FALSE(g.w.isVisible());
    // A good save with Command3D3 closes the window as Accepted and keeps the saved path.
    EXPECT_EQ(g.w.result(), QDialog::Accepted);
    EXPECT_EQ(g.w.savedFile(), g.path(QStringLiteral("uj3.txt")));
}

TEST(KeyRecordingWindow, APointerThatCannotBeWrittenIsReported) {
    GridWindow g;
    // A directory named filenev.txt blocks writing the pointer but not the key.
    ASSERT_TRUE(QDir(g.dir.path()).mkdir(QStringLiteral("filenev.txt")));
    g.keys("1\n5\n17\n");
    seam::queueFile(g.path(QStringLiteral("uj.txt")));
    g.click("Command3D3");
    EXPECT_EQ(g.read(QStringLiteral("uj.txt")), "01 05 17 \r\n");
    // Unlike a failed key write, this message names filenev.txt alone, without its folder.
    EXPECT_EQ(dz::testing::shownTexts(), QStringList{QStringLiteral("Hiba a filenev.txt mentésekor - sikertelen mentés !")});
    EXPECT_FALSE(g.w.isVisible());  // the key is saved: "Rögzít és kilép" closes
}

TEST(KeyRecordingWindow, AFaultyGridIsNotSaved) {
    GridWindow g;
    // 02 after 04 in row 1 fails the save check before any dialog is opened.
    g.w.grid().setText(1, 1, "04");
    g.w.grid().setText(1, 2, "02");
    for (const char* button : {"Command3D4", "Command3D3"}) {
        // The recorded messages and dialogs are cleared, so each button's run is checked on its
        // own.
        seam::reset();
        g.click(button);
        ASSERT_EQ(seam::messages().size(), 1u);
        EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Hiba a 1 sorban"));
        EXPECT_TRUE(seam::fileDialogs().empty());
        EXPECT_TRUE(g.w.isVisible());
    }
    // read reports "<missing>" because no save ever reached the pointer file.
    EXPECT_EQ(g.read(QStringLiteral("filenev.txt")), "<missing>");
}

TEST(KeyRecordingWindow, InsertAndRemoveNeedAWholeRow) {
    GridWindow g;
    for (int r = 1; r <= 5; ++r) g.w.grid().setText(r, 1, std::to_string(r));
    // No whole row is selected yet, so the insert is refused with a message.
    g.click("Command3D1");
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Nincs sor kíválasztva !"));
    // A click on the row header selects the row.
    auto* vh = g.w.table()->verticalHeader();
    // The click hits the middle of the third row's header section, in viewport coordinates, which
    // selects row 3.
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, QPoint(vh->width() / 2, vh->sectionViewportPosition(2) + vh->sectionSize(2) / 2));
    g.click("Command3D1");
    EXPECT_EQ(seam::messages().size(), 1u);
    // Inserting at row 3 leaves it empty and moves rows 3..5 to 4..6.
    EXPECT_EQ(g.cell(3, 1), QString());
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("3"));
    EXPECT_EQ(g.cell(6, 1), QStringLiteral("5"));
    // Removing row 1 shifts everything up. The values 2, "", 3, 4, 5 leave row 5 as the last one
    // used.
    g.w.table()->selectRow(0);
    g.click("Command3D2");
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("2"));
    EXPECT_EQ(g.w.grid().lastUsedRow(), 5);
}

TEST(KeyRecordingWindow, LeavingAsksFirst) {
    GridWindow g;
    // Cancel on the question keeps the window open. Ok closes it as Rejected.
    seam::queueAnswer(dz::ui::Answer::Cancel);
    g.click("Command3D5");
    ASSERT_EQ(seam::messages().size(), 1u);
    EXPECT_EQ(seam::messages()[0].text, QStringLiteral("Biztos, hogy mentés nélkül lép ki ?"));
    EXPECT_EQ(seam::messages()[0].icon, dz::ui::Icon::Critical);
    EXPECT_EQ(seam::messages()[0].buttons, dz::ui::Buttons::OkCancel);
    EXPECT_TRUE(g.w.isVisible());
    seam::queueAnswer(dz::ui::Answer::Ok);
    g.click("Command3D5");
    EXPECT_FALSE(g.w.isVisible());
    EXPECT_EQ(g.w.result(), QDialog::Rejected);
}

// The workshop's "Uj kulcs rögzítése" opens the grid modally.
TEST(KeyRecordingWindow, TheWorkshopOpensIt) {
    // The workshop is built without GridWindow, so the folder and the seam are set up by hand
    // here.
    dz::testing::ProgramFolderFixture f;
    seam::enable();
    dz::csere::WorkshopWindow main;
    main.show();
    bool opened = false;
    // Command3D6_Click opens the grid modally and does not return until it closes. The zero-delay
    // timer fires inside that modal loop, finds the grid and closes it.
    QTimer::singleShot(0, &main, [&opened] {
        auto* k = qobject_cast<KeyRecordingWindow*>(QApplication::activeModalWidget());
        opened = k != nullptr;
        if (k) k->close();  // the close box does not ask
    });
    main.Command3D6_Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(seam::messages().empty());
}
