/*
 * Tests how often numbers 1..20, their pairs and their triples are drawn over the latest draws,
 * and the text lists made from those counts. firstCountedDraw turns N draws and a span L into the
 * index of the first draw counted, countFrequencies tallies from that index in each
 * instruction-set variant, and frequencyLists formats the counts into number-order and ranked
 * lists. Counts are checked against a plain loop over record masks, against hand-written records
 * with repeated and bad fields, and against crafted counts that test the formatting.
 */
#include "drawstat/core/mostfrequent.h"
#include "common/core/synth.h"
#include "common/tests/drawref.h"
#include "common/tests/variants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the three steps in order for n draws and span l, returning the formatted lists.
dz::drawstat::FrequencyLists listsFor(const dz::DrawFile& f, long long n, double l) {
    return dz::drawstat::frequencyLists(dz::drawstat::countFrequencies(f, dz::drawstat::firstCountedDraw(n, l)));
}

TEST(MostFrequent, WhichDrawsCount) {
    struct Case {
        long long n;
        double l;
        size_t first;
    };
    // The first index is n - l, clamped to 0: 10 and 1 give 9, the last draw only; l of n or more
    // gives 0; 10 and -3 give 13, past the last draw, so nothing counts; 2.5 gives 7.
    for (const Case& c : {Case{10, 1, 9}, Case{10, 10, 0}, Case{10, 25, 0}, Case{10, -3, 13}, Case{10, 2.5, 7},
                          Case{0, 5, 0}, Case{10, 1e300, 0}, Case{10, -1e300, size_t(1e15)}})
        EXPECT_EQ(dz::drawstat::firstCountedDraw(c.n, c.l), c.first) << c.n << " " << c.l;
}

TEST(MostFrequent, LastDrawOneToEight) {
    const int other[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    const int last[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto f = dz::DrawFile::fromBytes(dz::drawRecordLine(2010, 1, 1, 1, other, 1) + "\r\n" +
                                           dz::drawRecordLine(2010, 1, 1, 2, last, 1) + "\r\n");
    // n = 2 and l = 1 count only the second draw, so 1..8 have count 1 and every other number has
    // 0.
    const auto r = listsFor(f, 2, 1);
    // 20 numbers, 190 = 20·19/2 pairs and 1140 triples.
    ASSERT_EQ(r.numbers.size(), 20);
    EXPECT_EQ(r.numbers[0], " 01     1");
    EXPECT_EQ(r.numbers[8], " 09     0");
    // Ranked lists go by rising count, with ties in number order, so 09, the first number never
    // drawn, comes first and 08 comes last.
    EXPECT_EQ(r.numbersRanked.first(), "    0   09");
    EXPECT_EQ(r.numbersRanked.last(), "    1   08");
    ASSERT_EQ(r.pairs.size(), 190);
    EXPECT_EQ(r.pairs[0], "  01  02    1");
    EXPECT_EQ(r.pairs.last(), "  19  20    0");
    ASSERT_EQ(r.triples.size(), 1140);
    EXPECT_EQ(r.triples[0], "  01  02  03    1");
    EXPECT_EQ(r.triples.last(), "  18  19  20    0");
    // The 28 pairs and 56 triples inside 1..8 are last in the rankings, in ascending number order.
    EXPECT_EQ(r.pairsRanked[190 - 28], "     1   01  02");
    EXPECT_EQ(r.pairsRanked.last(), "     1   07  08");
    EXPECT_EQ(r.pairsRanked[190 - 29], "     0   19  20");
    EXPECT_EQ(r.triplesRanked[1140 - 56], "     1   01  02  03");
    EXPECT_EQ(r.triplesRanked.last(), "     1   06  07  08");
    // The first zero-count triple in number order is 01 02 09, since every triple inside 1..8 has
    // count 1.
    EXPECT_EQ(r.triplesRanked.first(), "     0   01  02  09");
    EXPECT_EQ(r.numbersRanked[0].size(), 10);
    EXPECT_EQ(r.pairsRanked[0].size(), 15);
    EXPECT_EQ(r.triplesRanked[0].size(), 19);
}

class MostFrequentVariant : public ::testing::TestWithParam<dz::Isa> {};
INSTANTIATE_TEST_SUITE_P(Variants, MostFrequentVariant, ::testing::ValuesIn(dz::drawstat::kFrequencyVariants),
                         dz::testing::variantName);

TEST_P(MostFrequentVariant, AgreesWithPlainCountingOverABlockBoundary) {
    DZ_SKIP_UNLESS_RUN(GetParam());
    // 10000 draws cross the counting blocks and end in a shorter one; L greater than N and equal
    // to N give the same lists.
    const auto f = dz::DrawFile::fromBytes(dz::synthDrawHistory(10000));
    // Counted from draw index 123 on, the same start as the plain loop below.
    const auto c = dz::drawstat::countFrequencies(f, 123, GetParam());
    std::array<int32_t, 21> nums{};
    std::vector<int32_t> pairs(190), triples(1140);
    const auto recs = dz::testing::allRecords(f);
    for (size_t d = 123; d < recs.size(); ++d) {
        // Bit i of the mask is set when number i is in the record.
        const uint32_t m = recs[d].mask;
        size_t p = 0, t = 0;
        for (int i = 1; i <= 20; ++i) nums[size_t(i)] += (m >> i) & 1;
        // p and t walk the pairs and triples in ascending order, the order of the counter vectors:
        // pair 1-2 is 0, 1-3 is 1, 2-3 is 19. t advances for every k even when the pair is absent,
        // so it stays the triple's position.
        for (int i = 1; i <= 19; ++i)
            for (int j = i + 1; j <= 20; ++j, ++p) {
                const bool ij = ((m >> i) & 1) && ((m >> j) & 1);
                pairs[p] += ij;
                for (int k = j + 1; k <= 20; ++k, ++t) triples[t] += ij && ((m >> k) & 1);
            }
    }
    EXPECT_EQ(c.numbers, nums);
    EXPECT_EQ(c.pairs, pairs);
    EXPECT_EQ(c.triples, triples);
    // L equal to N and L above N both start at draw 0.
    const auto all = listsFor(f, 10000, 10000);
    const auto more = listsFor(f, 10000, 99999);
    EXPECT_EQ(all.triplesRanked, more.triplesRanked);
    EXPECT_EQ(all.pairs, more.pairs);
}

TEST_P(MostFrequentVariant, ANumberNamedTwiceInARecordCountsTwicePairsOnce) {
    DZ_SKIP_UNLESS_RUN(GetParam());
    // Number counts go field by field; pairs and triples by the numbers a record holds.
    struct Case {
        const char* record;
        std::vector<std::pair<int, int>> numbers;  // the numbers counted, with their counts
        int pairs, triples;                        // pairs and triples counted once each
    };
    // In the first case, 5 appears twice and so gets count 2, and its 7 distinct numbers make 21
    // pairs and 35 triples. Fields 00, 99 and ab add nothing, while " 5" and "5 " both count as 5.
    const std::vector<Case> cases{
        {"20100101 001 05 05 06 07 08 09 10 11 01", {{5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}, 21, 35},
        {"20100101 001 05 05 05 05 05 05 05 05 01", {{5, 8}}, 0, 0},
        {"20100101 001  5 05 5  20 20 20 01 02 01", {{1, 1}, {2, 1}, {5, 3}, {20, 3}}, 6, 4},
        {"20100101 001 05 00 05 99 05 ab 07 07 01", {{5, 3}, {7, 2}}, 1, 0},
        {"20100101 001 19 20 01 02 03 04 05 06 01", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {19, 1}, {20, 1}}, 28, 56},
    };
    // Alone (a block of one draw), as the last draw of a full counting block, and inside the second
    // block, after ordinary draws (and a fresh line after it there).
    for (const size_t before : {size_t(0), size_t(4095), size_t(5000)}) {
        const std::string ordinary = dz::synthDrawHistory(before);
        // For 5000, a further ordinary draw follows the record, so the record is not the file's
        // last line.
        const std::string after = before == 5000 ? dz::synthDrawHistory(1) : std::string();
        // Counts of the file without the record; the differences below isolate the record's own
        // counts.
        const auto plain = dz::drawstat::countFrequencies(dz::DrawFile::fromBytes(ordinary + after), 0, GetParam());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.record) + " after " + std::to_string(before) + " draws");
            const auto f = dz::DrawFile::fromBytes(ordinary + c.record + "\r\n" + after);
            const auto got = dz::drawstat::countFrequencies(f, 0, GetParam());
            std::array<int32_t, 21> nums = plain.numbers;
            for (auto [n, k] : c.numbers) nums[size_t(n)] += k;
            EXPECT_EQ(got.numbers, nums);
            int32_t pairs = 0, triples = 0;
            // Summing the differences over all pairs gives how many pairs the record raised,
            // whichever they are.
            for (size_t p = 0; p < got.pairs.size(); ++p) pairs += got.pairs[p] - plain.pairs[p];
            for (size_t t = 0; t < got.triples.size(); ++t) triples += got.triples[t] - plain.triples[t];
            EXPECT_EQ(pairs, c.pairs);
            EXPECT_EQ(triples, c.triples);
        }
    }
    // " 05     2" in the number list
    const auto f = dz::DrawFile::fromBytes(std::string(cases[0].record) + "\r\n");
    EXPECT_EQ(listsFor(f, 1, 1).numbers[4], " 05     2");
}

// In number order, pair 5 is 01 07 and pair 6 is 01 08. Once a count needs six digits, every
// ranked pair line widens its count field, as the seven-place "      5" shows.
TEST(MostFrequent, RankingHoldsWhenCountsPassFiveDigits) {
    dz::drawstat::FrequencyCounts c;
    c.pairs.assign(190, 99999);
    c.triples.assign(1140, 0);
    c.pairs[5] = 100000;
    c.pairs[6] = 5;
    c.numbers[3] = 7;
    const auto r = dz::drawstat::frequencyLists(c);
    EXPECT_EQ(r.pairsRanked.first(), "      5   01  08");
    EXPECT_EQ(r.pairsRanked.last(), " 100000   01  07");
    EXPECT_EQ(r.pairs[5], "  01  07100000");  // the number-order lists keep "@@@@@"
    // Below six digits the ranked lines are the plain layout.
    EXPECT_EQ(r.numbersRanked.last(), "    7   03");
}

TEST(MostFrequent, NoDrawsCountedListsEveryCountAsZero) {
    const auto f = dz::DrawFile::fromBytes(dz::synthDrawHistory(50));
    // l = -4 starts at index 54, past all 50 draws, so nothing is counted.
    const auto r = listsFor(f, 50, -4);
    std::set<QString> counts;
    for (const QString& s : r.triples) counts.insert(s.right(5));
    EXPECT_EQ(counts, std::set<QString>{"    0"});
    EXPECT_EQ(r.numbers.size(), 20);
}

}  // namespace
