/*
 * Runs the random-draw key test. After validateKeyTest accepts the inputs, runKeyTest turns each
 * key row into a bit mask of its numbers with testRowMask. Each trial then draws h distinct
 * numbers from the chosen ones and counts how many rows miss 0, 1, 2 or 3 of their t numbers. The
 * count uses one of two builds of the same loop, picked once per run. trialLine writes each
 * trial's counts as a List4 line, its best class is tallied, and summaryLines turns the tallies
 * into List5.
 */
#include "keygen/core/keytest.h"

#include "common/core/suite.h"
#include "common/core/random.h"
#include "common/core/textfmt.h"

#include <bit>
#include <limits>

namespace dz::keygen {

// Only the first failing check is reported, so empty rows win over a zero hit count when both
// hold.
std::optional<Message> validateKeyTest(const KeyTestInputs& in) {
    auto fail = [](const char* text) { return Message{QString::fromUtf8(text), dz::signature(), MessageIcon::Critical}; };
    if (in.rows.isEmpty()) return fail("Nincs kombináció generálva !");
    if (in.hits == 0) return fail("Nincs megadva, hogy hány számot találtam el !");
    if (in.hits > countOf(in.chosen)) return fail("A találat nem lehet nagyobb a kiválasztott számok számától !");
    if (in.trials == 0) return fail("Nincs megadva, hogy hányszor teszteljem !");
    return std::nullopt;
}

// Counts {0, 2, 5, 1} append "0  2  5  1  " after the trial number and its three blanks.
QString trialLine(long long trial, const std::array<int, 4>& misses) {
    QString s = dz::format(trial, "00") + QStringLiteral("   ");
    for (int c : misses) s += QString::number(c) + QStringLiteral("  ");
    return s;
}

QStringList summaryLines(const std::array<long long, 4>& c) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << QString::number(i) + QStringLiteral(" hiba : ") + dz::str(c[size_t(i)]);
    return out;
}

// Bit n of the mask stands for number n, so bit 0 stays clear: a row whose first two cells read 1
// and 2 gives 0b110 = 6.
NumberMask testRowMask(const QString& row, long long type) {
    NumberMask m = 0;
    for (long long a = 1; a <= type; ++a) {
        const long long start = 3 * (a - 1) + 1;
        if (start > row.size()) break;  // the cells after the row's end are empty: value 0
        const double v = dz::val(QStringView(dz::mid(row, qsizetype(start), 3)));
        // The negated form also drops a NaN, since every comparison with NaN is false.
        if (!(v > -1e9 && v < 1e9)) continue;  // an overflowing cell: the fault is passed over
        // Rounds half to even: a cell reading 2.5 counts as 2, one reading 3.5 as 4.
        const long long n = dz::roundHalfEven(v);
        if (n >= 1 && n <= 20) m |= 1u << n;  // outside the table: skipped
    }
    return m;
}

namespace {
// The rows missing 0..3 numbers of a draw.
[[gnu::always_inline]] inline void countMissesBody(const NumberMask* masks, size_t n, NumberMask drawn, long long t,
                                                   int tableTop, std::array<int, 4>& misses) {
    for (size_t i = 0; i < n; ++i) {
        // With t = 5 and three of a row's numbers drawn, entry is 5 - 3 + 1 = 3, counted in
        // misses[2] as a row missing two.
        const long long entry = t - std::popcount(masks[i] & drawn) + 1;
        // entries 1..4 are the columns; an entry outside the table is not counted, and the
        // other entries are neither shown nor used
        if (entry >= 1 && entry <= 4 && entry <= tableTop) ++misses[size_t(entry - 1)];
    }
}

// Built plain and with the processor's popcount instruction.
using CountMisses = void (*)(const NumberMask*, size_t, NumberMask, long long, int, std::array<int, 4>&);
void countMissesPlain(const NumberMask* masks, size_t n, NumberMask drawn, long long t, int tableTop,
                      std::array<int, 4>& misses) {
    countMissesBody(masks, n, drawn, t, tableTop, misses);
}
#if DZ_X86_VARIANTS
DZ_TARGET_POPCNT void countMissesPopcnt(const NumberMask* masks, size_t n, NumberMask drawn, long long t, int tableTop,
                                        std::array<int, 4>& misses) {
    countMissesBody(masks, n, drawn, t, tableTop, misses);
}
#endif
// Both builds share one body, so the choice changes speed only; any ISA other than Popcnt falls
// back to the plain build.
CountMisses countMissesFor(dz::Isa isa) {
    switch (dz::chooseIsa(kKeyTestVariants, isa)) {
#if DZ_X86_VARIANTS
    case dz::Isa::Popcnt: return &countMissesPopcnt;
#endif
    default: return &countMissesPlain;
    }
}
}  // namespace

KeyTestResult runKeyTest(const KeyTestInputs& in, dz::Random& rng, dz::Isa isa) {
    KeyTestResult res;
    // Invalid inputs give an empty result; showing the message is left to the caller.
    if (validateKeyTest(in)) return res;
    const CountMisses countMisses = countMissesFor(isa);
    if (in.reseed) rng.reseedFromClock();

    std::vector<NumberMask> masks;
    masks.reserve(size_t(in.rows.size()));
    for (const QString& r : in.rows) masks.push_back(testRowMask(r, in.type));
    const NumberMask chosen = in.chosen & kAllNumbers;

    // T rounded to a whole number; the trial counter is 32-bit.
    const double tr = in.trials;
    long long trials = 0;
    // Values at or above the int32 maximum clamp to it; 2.5 rounds to 2; zero, negative or NaN
    // gives no trials.
    if (tr >= double(std::numeric_limits<int32_t>::max())) trials = std::numeric_limits<int32_t>::max();
    else if (tr > 0) trials = dz::roundHalfEven(tr);
    const long long t = in.type;
    const double h = in.hits;

    for (long long trial = 1; trial <= trials; ++trial) {
        NumberMask drawn = 0;
        int draws = 0, got = 0;
        bool gaveUp = false;
        do {
            // A draw that cannot reach h, such as a fractional h that got never equals, ends here
            // and the trial is given up.
            if (++draws > 10000) {
                gaveUp = true;
                break;
            }
            const int n = drawNumber(rng);
            const NumberMask bit = 1u << n;
            if ((chosen & bit) && !(drawn & bit)) {
                drawn |= bit;
                ++got;
            }
        } while (!(got == h));
        if (gaveUp) {
            ++res.givenUp;
            continue;
        }
        Trial tl;
        tl.number = trial;
        countMisses(masks.data(), masks.size(), drawn, t, in.tableTop, tl.misses);
        // The class is the lowest miss count any row reaches; with no row in 0..3 it stays -1,
        // tallies nothing, yet the trial still gets its line.
        for (int c = 0; c < 4; ++c)
            if (tl.misses[size_t(c)] > 0) {
                tl.missClass = c;
                ++res.classes[size_t(c)];
                break;
            }
        res.list4 << trialLine(trial, tl.misses);
        res.trials.push_back(tl);
    }
    // Given-up trials appear in neither list, only in givenUp.
    res.list5 = summaryLines(res.classes);
    return res;
}

}  // namespace dz::keygen
