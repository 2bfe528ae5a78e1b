/*
 * Checks the key editor's text core against fixed inputs: how raw bytes or a file on disk become
 * rows, the row and line-length limits, the reading of description names and box numbers, the row
 * range taken from a list selection, and row deletion and column cuts with their refusals. Loading
 * is checked both from bytes (rowsOfText) and streamed from a file (loadText), and the two must
 * agree. A refused edit must leave its output exactly as it was, which the cut cases check by
 * seeding the output with "old".
 */
#include "keyedit/core/rowedits.h"
#include "common/core/textfile.h"
#include "common/tests/fedfile.h"
#include "common/tests/testutil.h"
#include "common/tests/unreadable.h"

#include <gtest/gtest.h>
#include <string>

using namespace dz::keyedit;
using dz::kLineTextLimit;

namespace {
// The cut limits follow from its length: taking 24 from either side is refused, while 23 from the
// left leaves only the trailing blank.
const QString kRow = "01 02 03 04 05 06 07 08 ";  // 24 characters, as the generators write rows

// Rows "1" to "n", so the values left after a deletion show which 1-based rows went.
QStringList numbered(int n) {
    QStringList rows;
    for (int i = 1; i <= n; ++i) rows << QString::number(i);
    return rows;
}
}  // namespace

TEST(KeyText, LinesAreRowsCharacterForCharacter) {
    // CR LF, a lone CR and a lone LF each end a row, and blank or all-space rows stay; the final
    // CR LF adds no empty row. The last bytes are not valid UTF-8 and must come out as the three
    // accented letters expected below.
    const LoadedText t = rowsOfText(" 01 02 \r\n\r\n  \r\nab\rcd\n\xf5\xe1\xfb\r\n");
    EXPECT_EQ(t.rows, QStringList({" 01 02 ", "", "  ", "ab", "cd", QString::fromUtf8("őáű")}));
    EXPECT_FALSE(t.overLimit);
    EXPECT_TRUE(rowsOfText("").rows.isEmpty());

    std::string full, over;
    // 32736 rows is the most a load keeps: exactly that many is not over the limit, and one row
    // more sets overLimit and is dropped, so the last row is still "1".
    for (int i = 0; i < 32736; ++i) full += "1\r\n";
    over = full + "2\r\n";
    EXPECT_EQ(rowsOfText(full).rows.size(), 32736);
    EXPECT_FALSE(rowsOfText(full).overLimit);
    const LoadedText o = rowsOfText(over);
    EXPECT_EQ(o.rows.size(), 32736);
    EXPECT_TRUE(o.overLimit);
    EXPECT_EQ(o.rows.last(), "1");

    // A line longer than a row may be refuses the file: the save would cut it.
    const std::string edge(kLineTextLimit, '7');
    // A line of exactly kLineTextLimit characters still loads whole.
    EXPECT_EQ(size_t(rowsOfText(edge + "\r\nx").rows[0].size()), kLineTextLimit);
    // One character more, here on the second line, refuses the whole file: tooLong is set and no
    // rows come back.
    const LoadedText tooLong = rowsOfText("01\r\n" + edge + "7\r\nx");
    EXPECT_TRUE(tooLong.tooLong);
    EXPECT_TRUE(tooLong.rows.isEmpty());
    // Past the row limit nothing counts: the file is cut there anyway.
    EXPECT_FALSE(rowsOfText(full + edge + "7").tooLong);
}

// The bound counts a line as it stands, blanks and tabs before it included, streamed or not.
TEST(KeyText, ALineOverTheBoundIsRefusedWhateverItStartsWith) {
    dz::testing::ProgramFolderFixture fx;
    // Each case is written to the same file and loaded both ways; l.key marks a case that must
    // load, and its second row is then exactly at the limit.
    for (const auto& l : dz::testing::linesAtTheBound()) {
        SCOPED_TRACE(l.what);
        fx.write("k.txt", l.file);
        const auto streamed = loadText(fx.path("k.txt"));
        ASSERT_TRUE(streamed);
        // The byte-based load must refuse the same cases as the streamed load and yield identical
        // rows.
        const LoadedText bytes = rowsOfText(l.file);
        EXPECT_EQ(streamed->tooLong, !l.key);
        EXPECT_EQ(bytes.tooLong, !l.key);
        EXPECT_EQ(streamed->rows, bytes.rows);
        if (l.key) {
            EXPECT_EQ(size_t(streamed->rows.at(1).size()), kLineTextLimit);
        }
    }
}

TEST(KeyText, DescriptionNamesAndBoxNumbers) {
    // The expected names fit taking the first twelve characters and trimming blanks: twelve
    // leading blanks give an empty name, and a longer word is cut to twelve characters.
    EXPECT_EQ(descriptionName("kulcs1.txt  nyolcas kulcs"), "kulcs1.txt");
    EXPECT_EQ(descriptionName("ab"), "ab");
    EXPECT_EQ(descriptionName("  x.txt"), "x.txt");
    EXPECT_EQ(descriptionName("            leírás név nélkül"), "");
    EXPECT_EQ(descriptionName(""), "");
    EXPECT_EQ(descriptionName("twelve_chars_and_more"), "twelve_chars");

    // Text that does not start with a number gives 0, a leading blank is skipped and trailing text
    // ignored. Halves round to the even neighbour (2.5 to 2, 3.5 to 4), and magnitudes are held at
    // one trillion either way.
    const std::pair<const char*, long long> boxes[] = {{"", 0},      {"abc", 0},  {"3", 3},    {" 7", 7},
                                                        {"12abc", 12}, {"-4", -4}, {"2.5", 2},  {"3.5", 4},
                                                        {"1e30", 1'000'000'000'000LL}, {"-1e30", -1'000'000'000'000LL}};
    for (const auto& [text, n] : boxes) EXPECT_EQ(boxNumber(QString::fromLatin1(text)), n) << text;
}

TEST(KeyText, SelectionGivesTheRowRange) {
    std::vector<bool> sel(10, false);
    // With no selected row there is no range, whatever the current row is.
    EXPECT_FALSE(rangeOfSelection(sel, 4));
    for (int i = 2; i <= 6; ++i) sel[size_t(i)] = true;  // rows 3..7 dragged downwards
    // The cases fit this reading: the range ends at the current row and starts at the top of the
    // selected rows directly above it. With 0-based rows 2..6 selected and 6 current, that is
    // 1-based 3..7.
    auto r = rangeOfSelection(sel, 6);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->from, 3);
    EXPECT_EQ(r->to, 7);
    r = rangeOfSelection(sel, 2);  // made upwards: the current row is the top
    EXPECT_EQ(r->from, 3);
    EXPECT_EQ(r->to, 3);
    r = rangeOfSelection(sel, 8);  // the current row counts even when it is not selected
    EXPECT_EQ(r->from, 9);
    EXPECT_EQ(r->to, 9);
    std::vector<bool> one(10, false);
    one[4] = true;
    r = rangeOfSelection(one, 4);
    EXPECT_EQ(r->from, 5);
    EXPECT_EQ(r->to, 5);
    // All three rows are selected with the last one current, so the range is the whole list, 1..3.
    std::vector<bool> top(3, true);
    r = rangeOfSelection(top, 2);
    EXPECT_EQ(r->from, 1);
    EXPECT_EQ(r->to, 3);
}

TEST(RowEdits, DeleteRows) {
    struct Case {
        long long from, to;
        Refusal refusal;
        QStringList left;
    };
    // Bounds are 1-based and inclusive. A negative start is clipped to the first row, and a range
    // wholly below 1 deletes nothing without a refusal. Zero in either bound, a reversed range, a
    // bound past the last row or a huge value are refused and leave the rows untouched.
    const Case cases[] = {
        {3, 5, Refusal::None, {"1", "2", "6", "7", "8", "9", "10"}},
        {1, 10, Refusal::None, {}},
        {-2, 3, Refusal::None, {"4", "5", "6", "7", "8", "9", "10"}},
        {-5, -2, Refusal::None, numbered(10)},
        {5, 4, Refusal::Range, numbered(10)},
        {0, 3, Refusal::Range, numbered(10)},
        {3, 0, Refusal::Range, numbered(10)},
        {3, 11, Refusal::Range, numbered(10)},
        {1'000'000'000'000LL, 1'000'000'000'000LL, Refusal::Range, numbered(10)},
    };
    for (const Case& c : cases) {
        QStringList rows = numbered(10);
        EXPECT_EQ(deleteRows(rows, c.from, c.to), c.refusal) << c.from << ".." << c.to;
        EXPECT_EQ(rows, c.left) << c.from << ".." << c.to;
    }
    QStringList none;
    // An empty list has no row 1, so even 1..1 is refused.
    EXPECT_EQ(deleteRows(none, 1, 1), Refusal::Range);
}

TEST(RowEdits, Cuts) {
    const QStringList rows = {kRow, "11 12 13 14 15 16 17 18 "};
    struct Case {
        const char* what;
        // All three cuts share one signature so one table drives them; the lambdas below drop the
        // unused second bound for the one-sided cuts.
        Refusal (*cut)(const QStringList&, long long, long long, QStringList*);
        long long a, b;
        Refusal refusal;
        QStringList out;
    };
    auto left = [](const QStringList& r, long long n, long long, QStringList* o) { return cutLeft(r, n, o); };
    auto right = [](const QStringList& r, long long n, long long, QStringList* o) { return cutRight(r, n, o); };
    // left or right n takes n characters off that side of every row, and 0 or less changes
    // nothing. middle a..b removes the 1-based inclusive characters a..b. A start below 1 is
    // clipped to 1, so -3..2 removes "01", and a bound past the first row's 24 characters is
    // refused.
    const Case cases[] = {
        {"left 3", left, 3, 0, Refusal::None, {"02 03 04 05 06 07 08 ", "12 13 14 15 16 17 18 "}},
        {"left 23", left, 23, 0, Refusal::None, {" ", " "}},
        {"left 24", left, 24, 0, Refusal::Left, {"old"}},
        {"left 0", left, 0, 0, Refusal::None, rows},
        {"left -5", left, -5, 0, Refusal::None, rows},
        {"right 3", right, 3, 0, Refusal::None, {"01 02 03 04 05 06 07 ", "11 12 13 14 15 16 17 "}},
        {"right 24", right, 24, 0, Refusal::Right, {"old"}},
        {"right -1", right, -1, 0, Refusal::None, rows},
        {"middle 4..6", cutMiddle, 4, 6, Refusal::None, {"01 03 04 05 06 07 08 ", "11 13 14 15 16 17 18 "}},
        {"middle 1..24", cutMiddle, 1, 24, Refusal::None, {"", ""}},
        {"middle -3..2", cutMiddle, -3, 2, Refusal::None, {" 02 03 04 05 06 07 08 ", " 12 13 14 15 16 17 18 "}},
        {"middle 4..25", cutMiddle, 4, 25, Refusal::Range, {"old"}},
        {"middle 0..3", cutMiddle, 0, 3, Refusal::Range, {"old"}},
        {"middle 6..4", cutMiddle, 6, 4, Refusal::Range, {"old"}},
    };
    for (const Case& c : cases) {
        // Seeded with "old" so that a refusal can be seen to leave the output untouched.
        QStringList out = {"old"};
        EXPECT_EQ(c.cut(rows, c.a, c.b, &out), c.refusal) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    // Each refusal kind has its own fixed message, expected word for word.
    EXPECT_EQ(refusalMessage(Refusal::Range), "Híbás tól: - ig: paraméterek !");
    EXPECT_EQ(refusalMessage(Refusal::Left), "Híbás bal: paraméter !");
    EXPECT_EQ(refusalMessage(Refusal::Right), "Híbás jobb: paraméter !");
}

TEST(RowEdits, ShortRowsBecomeEmptyAndNeverWhole) {
    // Later rows shorter than the first: what a cut takes beyond their end leaves them empty.
    const QStringList rows = {kRow, "01 02", ""};
    QStringList out;
    // Taking 10 from the right of a 5-character row leaves it empty rather than whole.
    ASSERT_EQ(cutRight(rows, 10, &out), Refusal::None);
    EXPECT_EQ(out, QStringList({"01 02 03 04 05", "", ""}));
    ASSERT_EQ(cutLeft(rows, 10, &out), Refusal::None);
    EXPECT_EQ(out, QStringList({"4 05 06 07 08 ", "", ""}));
    // Middle 7..24 leaves "01 02 " of the first row; the 5-character row has nothing at 7..24 and
    // stays as it is.
    ASSERT_EQ(cutMiddle(rows, 7, 24, &out), Refusal::None);
    EXPECT_EQ(out, QStringList({"01 02 ", "01 02", ""}));
    // The refusal compares n with the first row's length, and 0 is not below 0.
    EXPECT_EQ(cutLeft({"", "x"}, 0, &out), Refusal::Left);  // an empty first row refuses even 0
    // With no rows there is no first row to refuse against, and the cut succeeds.
    EXPECT_EQ(cutLeft({}, 3, &out), Refusal::None);
}

// The load reads a stream: a file without end costs no more than the rows it can take.
TEST(KeyText, EndlessFilesEndTheLoad) {
    dz::testing::ProgramFolderFixture fx;
    // With a link to a device, loadText returns no result instead of reading it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), fx.path("zero.txt")));
    EXPECT_FALSE(loadText(fx.path("zero.txt")));  // a device is not read
    {
        // A file of endless NUL bytes never ends its first line, so the load stops as too long
        // with no rows.
        dz::testing::FedFile nul(fx.path("nul.txt"), "", std::string(1, '\0'));
        const auto line = loadText(fx.path("nul.txt"));
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->tooLong);
        EXPECT_TRUE(line->rows.isEmpty());
    }

    // Endless copies of a 25-byte row: the load stops at 32736 rows with overLimit set.
    dz::testing::FedFile fed(fx.path("fed.txt"), "", "01 02 03 04 05 06 07 08\r\n");
    const auto rows = loadText(fx.path("fed.txt"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows.size(), 32736);
    EXPECT_TRUE(rows->overLimit);
    // The stream is read no further than needed: 32736 rows of 25 bytes come to 818400 bytes, well
    // under the 4 MiB bound.
    EXPECT_LT(fed.fed(), uint64_t(4) << 20);
}
