// The count of a run a draw at a time, and "Kezdés" streamed from the draw file through it.
#include "keyeval/core/evaluation.h"

#include "keyeval/core/rowindex.h"
#include "keyeval/core/rowscan.h"
#include "keyeval/core/subsetsums.h"

#include <algorithm>
#include <bit>

namespace dz::keyeval {

namespace {

// Rows that name a number twice: moved from their mask's class to their real one.
void moveRepeats(const KeyRows& key, uint32_t dm, uint32_t* hist) {
    for (const auto& [row, fields] : key.repeats) {
        --hist[std::popcount(key.masks[row] & dm)];
        ++hist[KeyRows::fieldHits(fields, dm)];
    }
}

// The rows with at least thr hits one by one, rows that name a number twice scored as they score.
size_t rowsByCount(const KeyRows& key, uint32_t dm, int thr, uint32_t* cand) {
    size_t c = 0;
    for (size_t i = 0; i < key.masks.size(); ++i)
        if (key.hits(i, dm) >= thr) cand[c++] = uint32_t(i);
    return c;
}

// One draw over the whole key: hist[h] = rows with h hits; cand (when set) gets the rows with at
// least thr hits, in row order; returns their count.
size_t scanDraw(rowscan::ScanFn scan, const KeyRows& key, uint32_t dm, int thr, uint32_t* hist, uint32_t* cand) {
    size_t c = scan(key.masks.data(), key.masks.size(), dm, thr, hist, cand);
    if (key.repeats.empty()) return c;
    // Rows that name a number twice: move them to their real class, and rebuild the candidates.
    moveRepeats(key, dm, hist);
    return cand ? rowsByCount(key, dm, thr, cand) : c;
}

// The rows of a draw with at least thr hits, in row order, into cand; returns their count.
size_t collectRows(rowscan::CollectFn collect, const KeyRows& key, uint32_t dm, int thr, uint32_t* cand) {
    if (key.repeats.empty()) return collect(key.masks.data(), key.masks.size(), dm, thr, cand);
    return rowsByCount(key, dm, thr, cand);
}

}  // namespace

bool useSubsetSums(HitMethod method, size_t rows, size_t draws) {
    return method == HitMethod::SubsetSums || (method == HitMethod::BySize && SubsetCounts::pays(rows, draws));
}

struct DrawCounter::State {
    State(const KeyRows& key, const RunSettings& st, EvaluationResult& r)
        : key_(key), st_(st), r_(r), k_(std::clamp(st.extraCount, 1, 4)), minHits_(std::clamp(st.minHits, 4, 8)),
          cand_(key.rowCount() + 16), kernels_(rowscan::kernelsFor(st.rowScan)) {}
    // The run's length, which tells whether the subset counts pay.
    void plan(size_t draws) {
        planned_ = draws;
        r_.hits.reserve(std::min<size_t>(kHitListCap, key_.rowCount() * draws * size_t(k_ + 1) / 4 + 16));
        if (useSubsetSums(st_.hitMethod, key_.rowCount(), draws)) subsets_.emplace(key_.masks);
    }
    // The index for the draw's minimum, when looking the rows up costs less than a scan; built
    // at the first draw where it saves more than it costs over the draws left to list (plays:
    // what this draw lists).
    const RowIndex* lookUp(uint32_t dm, int thr, const uint32_t hist[9], int64_t plays) {
        if (st_.rowLookup == RowLookup::Scan) return nullptr;
        std::optional<RowIndex>& index = index_[size_t(thr)];
        const bool forced = st_.rowLookup == RowLookup::Index;
        if (index) return forced || index->pays(dm, hist) ? &*index : nullptr;
        if (!forced) {
            size_t& entries = entries_[size_t(thr)];
            if (entries == SIZE_MAX) entries = RowIndex::entriesFor(key_, thr);
            const size_t drawsLeft = planned_ > r_.drawsEvaluated ? planned_ - r_.drawsEvaluated : 1;
            const size_t listing = (kHitListCap - r_.hits.size()) / size_t(std::max<int64_t>(1, plays)) + 1;
            if (!RowIndex::paysToBuild(key_, entries, thr, dm, hist, std::min(drawsLeft, listing))) return nullptr;
        }
        index.emplace(key_, thr);
        return &*index;
    }

    const KeyRows& key_;
    const RunSettings& st_;
    EvaluationResult& r_;
    const int k_, minHits_;
    std::vector<uint32_t> cand_;
    const rowscan::Kernels& kernels_;
    std::optional<SubsetCounts> subsets_;
    std::array<std::optional<RowIndex>, 9> index_;  // by minimum
    std::array<size_t, 9> entries_{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    size_t planned_ = 0;

    bool countDraw(size_t line, const DrawRecord& rec);
};

// One draw: the tallies, the listed count and the kept hits.
bool DrawCounter::State::countDraw(size_t line, const DrawRecord& rec) {
    State& c = *this;
    EvaluationResult& r = c.r_;
    const KeyRows& key = c.key_;
    const int k = c.k_;
    const uint32_t dm = rec.mask;
    const bool plus = c.st_.plusFor(rec.extra);
    const int thr = plus ? c.minHits_ : std::max(c.minHits_, 5);
    const bool collect = r.hits.size() < kHitListCap;
    uint32_t* cand = c.cand_.data();
    uint32_t hist[9];
    size_t found = 0;
    if (c.subsets_) {
        c.subsets_->histogram(dm, hist);
        moveRepeats(key, dm, hist);
        int64_t plays = 0;  // what the draw lists
        for (int h = thr; h <= 8; ++h) plays += int64_t(hist[h]) * ((plus ? 1 : 0) + (h > 4 ? (plus ? k - 1 : k) : 0));
        if (collect && plays > 0) {
            const RowIndex* index = c.lookUp(dm, thr, hist, plays);
            found = index ? index->find(key, dm, cand) : collectRows(c.kernels_.collect, key, dm, thr, cand);
        }
    } else {
        found = scanDraw(c.kernels_.scan, key, dm, thr, hist, collect ? cand : nullptr);
    }
    for (int h = 0; h <= 8; ++h) {
        if (plus) {
            r.plusTally[size_t(h + 1)] += hist[h];
            r.plainTally[size_t(h + 1)] += int64_t(k - 1) * hist[h];
        } else {
            r.plainTally[size_t(h + 1)] += int64_t(k) * hist[h];
        }
        if (h >= thr) {
            const int plain = h > 4 ? (plus ? k - 1 : k) : 0;
            r.listedCount += int64_t(hist[h]) * ((plus ? 1 : 0) + plain);
        }
    }
    const size_t before = r.hits.size();
    if (collect) {
        // A key that names a number twice scores row by row.
        if (key.repeats.empty())
            c.kernels_.listPlays(key.masks.data(), cand, found, dm, uint32_t(line), plus, k, r.hits);
        else
            rowscan::listPlaysBy(
                cand, found, [&](uint32_t row) { return key.hits(row, dm); }, uint32_t(line), plus, k, r.hits);
    }
    ++r.drawsEvaluated;
    r.lastDrawMask = dm;
    r.rowCounter = (long long)key.rowCount();
    return r.hits.size() != before;
}

DrawCounter::DrawCounter(const KeyRows& key, const RunSettings& settings, EvaluationResult& result)
    : s_(std::make_unique<State>(key, settings, result)) {}

DrawCounter::~DrawCounter() = default;

void DrawCounter::plan(size_t draws) { s_->plan(draws); }

bool DrawCounter::count(size_t line, const DrawRecord& rec) { return s_->countDraw(line, rec); }

StreamedEvaluation streamEvaluation(const DrawFile& file, const RunSettings& settings, const KeyRows& key,
                                    Progress* progress) {
    StreamedEvaluation out;
    EvaluationResult& r = out.result;
    auto draws = std::make_shared<PeriodDraws>();
    const QByteArray from = settings.fromKey.toLatin1(), to = settings.toKey.toLatin1();
    DrawCounter counter(key, settings, r);
    // The first draws wait until the run is long enough for the subset counts to pay (or ends):
    // the draws of a period are consecutive lines from its first on.
    constexpr size_t kPlanned = 1u << 16;
    bool planned = false, seen = false;
    size_t waitingFirst = 0;
    std::vector<DrawRecord> waiting;
    std::vector<std::array<char, 12>> waitingKeys;
    std::vector<uint8_t> waitingSizes;
    auto keep = [&](size_t line, const std::array<char, 12>& k, uint8_t size) {
        draws->keyLines.push_back(line);
        draws->keys.push_back(k);
        draws->keySizes.push_back(size);
    };
    auto flush = [&](size_t length) {
        counter.plan(length);
        planned = true;
        for (size_t i = 0; i < waiting.size(); ++i)
            if (counter.count(waitingFirst + i, waiting[i])) keep(waitingFirst + i, waitingKeys[i], waitingSizes[i]);
        std::vector<DrawRecord>().swap(waiting);
        std::vector<std::array<char, 12>>().swap(waitingKeys);
        std::vector<uint8_t>().swap(waitingSizes);
    };
    const PeriodPass pass = passPeriod(
        file, std::string_view(from.constData(), size_t(from.size())), std::string_view(to.constData(), size_t(to.size())),
        progress, true, [&](const DrawLine& l, std::string_view k) {
            if (!seen) draws->firstNumbers = std::string(numbersPart(l.line));
            seen = true;
            std::array<char, 12> kb{};
            std::copy(k.begin(), k.end(), kb.begin());
            out.lastKey = std::string(k);
            if (!planned) {
                if (waiting.empty()) waitingFirst = l.index;
                waiting.push_back(wholeLineRecord(l));
                waitingKeys.push_back(kb);
                waitingSizes.push_back(uint8_t(k.size()));
                if (key.badLine) return false;  // the key's bad line ends the run in its first draw
                if (waiting.size() == kPlanned || useSubsetSums(settings.hitMethod, key.rowCount(), waiting.size()))
                    flush(kPlanned * 2);
                return true;
            }
            if (counter.count(l.index, wholeLineRecord(l))) keep(l.index, kb, uint8_t(k.size()));
            return true;
        });
    out.span = pass.span;
    out.firstKey = pass.reachedKey;
    r.recordsRead = pass.span.recordsRead;
    if (pass.stopped) {
        r.stopped = true;
        return out;
    }
    if (!planned && !waiting.empty()) flush(waiting.size());
    if (key.badLine && pass.span.any) {
        r.badLine = true;
        r.recordsRead = pass.span.first + 1;
    }
    draws->span = pass.span;
    out.draws = std::move(draws);
    if (progress) progress->recordsRead = int64_t(r.recordsRead);
    return out;
}

}  // namespace dz::keyeval
