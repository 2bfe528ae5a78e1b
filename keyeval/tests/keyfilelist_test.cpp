/*
 * Checks the key file list, key row recognition and the key choice helpers. Names are cut or
 * padded to a column measured by a width function and followed by a tab and a date. Only files
 * whose first line is a row of eight numbers are listed. The name and date views stay in step when
 * entries are removed. The last key pointer splits into a folder and a name. Key loading stops at
 * an empty line or at the row limit, and reading a first line stops early even on a file with no
 * end.
 */
#include "keyeval/core/keychoice.h"
#include "common/core/keyfile.h"
#include "keyeval/core/keyfilelist.h"
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/unreadable.h"

#include <gtest/gtest.h>

using namespace dz;
using namespace dz::keyeval;

namespace {
// Ten units a character: a limit of 320 fits 32 characters.
int tenEach(const QString& s) { return int(s.size()) * 10; }
// Every entry ends in a tab and this date text, which keeps its trailing blank.
const QString kDate = QStringLiteral("2010.05.12. ");
}  // namespace

TEST(KeyFileEntry, NameCutToTheColumn) {
    const QString name40 = QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123456789.txt");
    const QString name32 = QStringLiteral("abcdefghijklmnopqrstuvwxyz01.txt");
    struct Case {
        QString name;
        int limit;
        QString want;
    };
    // Names are shown in lower case, so the 'A' of name40 comes back as 'a'. A name that fits is
    // padded with blanks to the full width: "kulcs.txt" has 9 characters, and 23 blanks bring it
    // to the 32 that a limit of 320 allows.
    const Case cases[] = {
        // 32 characters fit: a 40-character name shows 30 and "..", a 32-character name is whole.
        {name40, 320, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123..")},
        {name32, 320, name32},
        {QStringLiteral("kulcs.txt"), 320, QStringLiteral("kulcs.txt") + QString(23, QLatin1Char(' '))},
        // 20 characters fit: long names end in "..", a short one keeps its blanks.
        {name32, 200, QStringLiteral("abcdefghijklmnopqr..")},
        {name40, 200, QStringLiteral("abcdefghijklmnopqr..")},
        {QStringLiteral("a.txt"), 200, QStringLiteral("a.txt") + QString(15, QLatin1Char(' '))},
    };
    for (const Case& c : cases) {
        const QString e = displayEntry(c.name, kDate, tenEach, c.limit);
        EXPECT_EQ(e, c.want + QLatin1Char('\t') + kDate) << c.name.toStdString() << " " << c.limit;
    }
}

// A row item is eight two-digit numbers each followed by one blank, and the last blank may be
// missing. Seven numbers, two numbers run together, a draw record line and an empty string are all
// refused.
TEST(KeyFileEntry, KeyRowItems) {
    EXPECT_TRUE(isKeyRowItem("01 02 03 04 05 06 07 08"));
    EXPECT_TRUE(isKeyRowItem("01 02 03 04 05 06 07 08 "));
    EXPECT_FALSE(isKeyRowItem("01 02 03 04 05 06 07"));
    EXPECT_FALSE(isKeyRowItem("0102 03 04 05 06 07 08 "));
    EXPECT_FALSE(isKeyRowItem("20100512 001 01 02 03 04 05 06 07 08 01"));
    EXPECT_FALSE(isKeyRowItem(""));
}

TEST(KeyFileList, ViewsOpenTheFileTheyShow) {
    // Equal dates and names that differ in case: each view position names the file it shows.
    KeyFileList l;
    // All entries share one date except zeta.txt, which is older, so it comes first in the date
    // view though it is last by name.
    const QString older = QStringLiteral("2010.05.11. ");
    l.add(QStringLiteral("Beta.txt"), kDate, tenEach, 320);
    l.add(QStringLiteral("alpha.txt"), kDate, tenEach, 320);
    l.add(QStringLiteral("ALPHA.txt"), kDate, tenEach, 320);
    l.add(QStringLiteral("zeta.txt"), older, tenEach, 320);
    for (auto v : {KeyFileList::View::Name, KeyFileList::View::Date}) {
        const QStringList shown = l.entries(v);
        ASSERT_EQ(shown.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(shown[i].startsWith(l.nameAt(v, i).toLower() + QLatin1Char(' '))) << shown[i].toStdString();
    }
    EXPECT_EQ(l.nameAt(KeyFileList::View::Date, 0), QStringLiteral("zeta.txt"));
    // Names equal but for case are kept apart, and the upper-case one sorts first.
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 0), QStringLiteral("ALPHA.txt"));
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 1), QStringLiteral("alpha.txt"));
    // A position past the end gives an empty name.
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 4), QString());

    // Deleting in the name view keeps the date view in step.
    l.removeFromNameView({0, 2});
    // Name view positions 0 and 2 hold ALPHA.txt and Beta.txt, so alpha.txt and zeta.txt remain.
    EXPECT_EQ(l.size(), 2);
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 0), QStringLiteral("alpha.txt"));
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 1), QStringLiteral("zeta.txt"));
    EXPECT_EQ(l.nameAt(KeyFileList::View::Date, 0), QStringLiteral("zeta.txt"));
    EXPECT_EQ(l.nameAt(KeyFileList::View::Date, 1), QStringLiteral("alpha.txt"));
}

// Only ".txt" files, in either case, whose first line is a key row are listed; a blank before the
// row is allowed.
TEST(KeyFileList, ScanTakesKeyFilesOnly) {
    dz::testing::ProgramFolderFixture fx;
    fx.write(QStringLiteral("kulcs.txt"), " 01 02 03 04 05 06 07 08 \r\n");
    fx.write(QStringLiteral("Upper.TXT"), "01 02 03 04 05 06 07 08\r\n");
    fx.write(QStringLiteral("seven.txt"), " 01 02 03 04 05 06 07 \r\n");  // 7 numbers: not listed
    fx.write(QStringLiteral("vevud.txt"), "20100512 001 01 02 03 04 05 06 07 08 01\r\n");
    fx.write(QStringLiteral("key.dat"), "01 02 03 04 05 06 07 08\r\n");
    fx.write(QStringLiteral("empty.txt"), "");
    KeyFileList l;
    l.scan(fx.dir.path(), tenEach, 320);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 0), QStringLiteral("kulcs.txt"));
    EXPECT_EQ(l.nameAt(KeyFileList::View::Name, 1), QStringLiteral("Upper.TXT"));
    // The date text is year, month and day with dots and a trailing blank; the time of day is
    // dropped.
    EXPECT_EQ(dateText(QDateTime(QDate(2010, 5, 12), QTime(13, 45))), QStringLiteral("2010.05.12. "));
}

// With no pointer written, the dialog starts in the program folder with no name. A pointer splits
// at its last slash or backslash, a comma stays in the name, and a bare name falls back to the
// program folder.
TEST(KeyChoice, PointerSplit) {
    dz::testing::ProgramFolderFixture fx;
    const QString folder = fx.dir.path();
    key::DialogStart d = key::dialogStart(folder);
    EXPECT_EQ(d.folder, folder);
    EXPECT_EQ(d.name, QString());
    struct Case {
        QString pointer, folder, name;
    };
    const Case cases[] = {
        {QStringLiteral("/home/u/keys/k1.txt"), QStringLiteral("/home/u/keys"), QStringLiteral("k1.txt")},
        {QStringLiteral("C:\\dizov\\a,b.txt"), QStringLiteral("C:\\dizov"), QStringLiteral("a,b.txt")},
        {QStringLiteral("kulcs.txt"), folder, QStringLiteral("kulcs.txt")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(key::writeLastKeyPointer(folder, c.pointer));
        d = key::dialogStart(folder);
        EXPECT_EQ(d.folder, c.folder);
        EXPECT_EQ(d.name, c.name);
    }
}

// Ten rows come before the empty line, and the row after it is not read. The leading blank of a
// row is dropped and its trailing blank kept.
TEST(KeyChoice, LoadStopsAtAnEmptyLineAndAtTheLimit) {
    dz::testing::ProgramFolderFixture fx;
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += " 01 02 03 04 05 06 07 08 \r\n";
    fx.write(QStringLiteral("a.txt"), ten + "\r\n01 02 03 04 05 06 07 08\r\n");
    auto k = loadKeyList(fx.path(QStringLiteral("a.txt")));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rows.size(), 10);
    EXPECT_FALSE(k->overLimit);
    EXPECT_EQ(k->rows[0], QStringLiteral("01 02 03 04 05 06 07 08 "));

    std::string big;
    // With one row over the limit, 32736 rows are kept and the overflow is flagged. A missing file
    // gives no list.
    for (int i = 0; i < 32737; ++i) big += "01 02 03 04 05 06 07 08\r\n";
    fx.write(QStringLiteral("b.txt"), big);
    k = loadKeyList(fx.path(QStringLiteral("b.txt")));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rows.size(), 32736);
    EXPECT_TRUE(k->overLimit);
    EXPECT_FALSE(loadKeyList(fx.path(QStringLiteral("none.txt"))));
}

// A first line longer than any row as it stands (blanks before a row count) is no key row, as the
// key load refuses it; one at the bound may still be.
TEST(KeyFileList, AFirstLineOverTheBoundIsNoKeyRow) {
    dz::testing::ProgramFolderFixture f;
    const std::string good = " 01 02 03 04 05 06 07 08 \r\n";
    int rows = 0;
    for (const auto& l : dz::testing::linesAtTheBound()) {
        SCOPED_TRACE(l.what);
        // The file loses its first good.size() bytes, the length of one padded row, so the case's
        // line under test is read first.
        f.write("k.txt", l.file.substr(good.size()));
        const auto item = firstLineItem(f.path("k.txt"));
        ASSERT_TRUE(item);
        const QByteArray bytes = item->toLatin1();
        const bool row = isKeyRowItem(std::string_view(bytes.constData(), size_t(bytes.size())));
        // Only lines the key load refuses are checked; an accepted line may or may not count as a
        // row.
        if (!l.key) {
            EXPECT_FALSE(row);
        }
        rows += row;
    }
    EXPECT_EQ(rows, 2);  // the rows after blanks, at the bound
}

// A key file without end in the folder's list: its first item is read, and no more of the file.
TEST(KeyFileList, EndlessFileGivesItsFirstItemOnly) {
    dz::testing::ProgramFolderFixture f;
    // The file is fed as it is read, once with endless junk and once with endless rows after the
    // first.
    for (const std::string& filler : {std::string("x"), std::string(" 01 02 03 04 05 06 07 08\r\n")}) {
        dz::testing::FedFile feed(f.path("nagy.txt"), " 01 02 03 04 05 06 07 08 \r\n", filler);
        EXPECT_EQ(firstLineItem(f.path("nagy.txt")), QStringLiteral("01 02 03 04 05 06 07 08 "));
        // Less than a mebibyte fed shows the read stopped after the first line.
        EXPECT_LT(feed.fed(), uint64_t(1) << 20);
    }
}
