// The evaluation of a key against the draws of a period: the key read once into row masks
// (keyrows.cpp), and the hit counts of every row for every draw of a pass over the draw file
// (evaluation.cpp, through the row scans of rowscan.h).
#pragma once
#include "common/core/isa.h"
#include "common/core/suite.h"

#include "common/core/cp1250.h"
#include "common/core/draws.h"
#include "common/core/linesource.h"
#include "keyeval/core/periodpass.h"

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz::keyeval {

// A key line must hold exactly this many characters once blanks are trimmed from both ends.
inline constexpr int kKeyLineLength = 23;
// The most lines the hit list keeps in memory; the listed count goes on past it.
inline constexpr size_t kHitListCap = 1'000'000;

// How the runs count a key's hits: by the size of the run (subset sums for a large key and many
// draws, the row scan else), or always one way (the tests compare the two).
enum class HitMethod { BySize, Scan, SubsetSums };
// How the rows a draw lists are found once its distribution is known: by looking up the number
// sets such rows can have where that costs less than a scan of every row, or always one way.
enum class RowLookup { BySize, Scan, Index };
// The instructions the hit counts of the rows use (a run's dz::Isa): the processor's best (the
// default), or one of these sets, so that the tests run each the processor has against the plain
// one. A run given a set that does not run takes the plain one.
inline constexpr dz::Isa kRowScanVariants[] = {dz::Isa::Avx512Popcnt, dz::Isa::Avx2, dz::Isa::Popcnt, dz::Isa::Plain};

// What a run reads from the window once the field defaults, the minimum, the period clamp and the
// range check are done.
struct RunSettings {
    QString keyFile;                // the file named by Label8
    std::array<bool, 5> extra{};    // extra[k]: extra number k (1..4) is played; extra[0] stays false
    int extraCount = 0;             // 1..4
    int minHits = 4;                // 4..8
    QString fromKey, toKey;         // "YYYYMMDD NNN"
    HitMethod hitMethod = HitMethod::BySize;
    RowLookup rowLookup = RowLookup::BySize;
    dz::Isa rowScan = dz::Isa::Best;

    // Whether a draw with this extra number has a plus play (the number is ticked).
    bool plusFor(int drawExtra) const { return drawExtra >= 1 && drawExtra <= 4 && extra[size_t(drawExtra)]; }
};

// A key file read once for a run. Rows are the non-empty lines up to the first line that is not
// 23 characters long after trimming; that line stops the run where a reread per draw would stop.
struct KeyRows {
    std::vector<uint32_t> masks;    // per row: bit n for each number that scores (fields before a 00)
    // Rows that name a number twice score it twice: their fields are kept here (0 ends a row).
    std::vector<std::pair<uint32_t, std::array<int8_t, 8>>> repeats;  // (row index, fields 1..20 or 0)
    uint32_t numbers = 0;           // bit n: n occurs in some row (the key's numbers, Label11)
    // The first 32736 rows as read, leading blanks kept, behind two blanks: as the file's bytes,
    // each decoded when it is shown.
    std::shared_ptr<ByteLines> shown = std::make_shared<ByteLines>(static_cast<ByteLines::Decode>(&cp1250::decode));
    bool badLine = false;           // reading stopped at a line of the wrong length
    long long fileLines = 0;        // lines read, blank ones included (up to the bad line, when one stopped it)

    size_t rowCount() const { return masks.size(); }
    // Hits of row i for a draw: popcount of the row mask against the draw mask, repeats counted.
    int hits(size_t i, uint32_t drawMask) const {
        return repeats.empty() ? std::popcount(masks[i] & drawMask) : hitsAmongRepeats(i, drawMask);
    }
    int hitsAmongRepeats(size_t i, uint32_t drawMask) const;
    // The hits of a row's fields as repeats keeps them.
    static int fieldHits(const std::array<int8_t, 8>& fields, uint32_t drawMask);
};

// Reads the key file; nullopt when it cannot be opened. Reading stops at the first bad line (one
// longer than kLineTextLimit is bad) and after the row limit's rows, so a huge file, key or not,
// is not read whole.
std::optional<KeyRows> readKey(const QString& path);
// Scores one key line (the line as read): nullopt when its trimmed length is not 23.
struct ParsedRow {
    uint32_t mask = 0;               // the numbers that score, also the row's share of the key's numbers
    std::array<int8_t, 8> fields{};  // 1..20 for a scoring field, 0 from a 00 on, -1 for a skipped one
    bool repeats = false;
};
std::optional<ParsedRow> parseKeyLine(std::string_view line);

// Whether a run of this many rows and draws counts by subset sums.
bool useSubsetSums(HitMethod method, size_t rows, size_t draws);

// One listed play of the hit list: the draw, and the row, its hits and its mark in one word, so
// that a new hit is two plain stores (no read of the fresh memory it goes to).
struct Hit {
    constexpr Hit() = default;
    constexpr Hit(uint32_t d, uint32_t r, uint32_t h, bool p)
        : draw(d), bits((r & 0xFFFFFFu) | (h & 0x7Fu) << 24 | uint32_t(p) << 31) {}
    uint32_t draw = 0;              // 0-based line index in the draw file
    uint32_t bits = 0;
    // The 0-based row of the key (a key holds at most kRowLimit rows), the hits, the plus mark.
    constexpr uint32_t row() const { return bits & 0xFFFFFFu; }
    constexpr uint32_t hits() const { return bits >> 24 & 0x7Fu; }
    constexpr bool plus() const { return bits >> 31; }
};
static_assert(sizeof(Hit) == 8);

struct EvaluationResult {
    bool stopped = false;           // the user stopped the run
    bool badLine = false;           // a key line of the wrong length ended it ("Hibás kulcsformátum !")
    size_t drawsEvaluated = 0;
    size_t recordsRead = 0;
    std::array<int64_t, 12> plainTally{}, plusTally{};  // indexed by hits + 1
    std::vector<Hit> hits;          // at most kHitListCap
    int64_t listedCount = 0;        // every listed play, also those past the cap
    long long rowCounter = 0;       // rows read for the last draw
    uint32_t lastDrawMask = 0;      // drawn numbers of the last draw evaluated
};

// The count of one run, a draw at a time, into a result: the tallies, the listed count and the
// kept hits. A large key's distributions come from its subset counts; its rows are then looked for
// only in a draw whose distribution holds rows to list: by their number sets where few sets can hold
// them, else by a scan. The key, the settings and the result are used where they lie.
class DrawCounter {
public:
    DrawCounter(const KeyRows& key, const RunSettings& settings, EvaluationResult& result);
    ~DrawCounter();
    DrawCounter(const DrawCounter&) = delete;
    DrawCounter& operator=(const DrawCounter&) = delete;
    // The run's length, which tells whether the subset counts pay; before the first draw.
    void plan(size_t draws);
    // One draw (its line index and record); true when it kept hits.
    bool count(size_t line, const DrawRecord& rec);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// "Kezdés" read straight from the draw file: the period found and evaluated in one pass, no record
// kept but the keys of the draws that listed plays (and the period's first numbers part).
struct StreamedEvaluation {
    Span span;
    std::string firstKey, lastKey;  // the draw keys of the period's first and last line
    EvaluationResult result;
    std::shared_ptr<const PeriodDraws> draws;  // null when the run was stopped
};
StreamedEvaluation streamEvaluation(const DrawFile& file, const RunSettings& settings, const KeyRows& key,
                                    Progress* progress = nullptr);

}  // namespace dz::keyeval
