/*
 * Reads a period of draws whole into memory and runs keyeval's evaluations over it, as the
 * reference the streamed runs are checked against. readPeriod keeps each line of the period as a
 * record with its key; gatherInput pairs that period with the key file in an EvaluationInput,
 * which evaluate and the second evaluateWinnings consume. The records-based evaluateWinnings does
 * the money count and shifts its indexes by the period's first line. hitLines and resultLines turn
 * results back into text using each draw's own key, and hitHistogram builds a one-draw input to
 * reuse evaluate.
 */
#include "keyeval/tests/support/reference.h"

#include "common/core/keyfile.h"
#include "common/core/random.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace dz::keyeval::testing {

PeriodRecords readPeriod(const DrawFile& draws, const QString& fromKey, const QString& toKey, Progress* progress) {
    const QByteArray from = fromKey.toLatin1(), to = toKey.toLatin1();
    PeriodRecords p;
    const PeriodPass pass = passPeriod(
        draws, std::string_view(from.constData(), size_t(from.size())), std::string_view(to.constData(), size_t(to.size())),
        progress, true, [&p](const DrawLine& l, std::string_view key) {
            // The numbers part of the period's first line is kept once, when the first record
            // arrives.
            if (p.records.empty()) p.firstNumbers = std::string(numbersPart(l.line));
            p.records.push_back(wholeLineRecord(l));
            // The key is copied into a zero-filled 12-byte array, so a shorter key leaves trailing
            // zeros; keySizes keeps its true length.
            std::array<char, 12> k{};
            std::copy(key.begin(), key.end(), k.begin());
            p.keys.push_back(k);
            p.keySizes.push_back(uint8_t(key.size()));
            p.keyLines.push_back(l.index);
            return true;
        });
    p.span = pass.span;
    p.stopped = pass.stopped;
    return p;
}

std::optional<EvaluationInput> gatherInput(const RunSettings& settings, const DrawFile& draws, Progress* progress) {
    auto key = readKey(settings.keyFile);
    if (!key) return std::nullopt;
    EvaluationInput in;
    in.settings = settings;
    in.key = std::make_shared<const KeyRows>(std::move(*key));
    // The period is read only once the key file has opened; a failed key returns before any draw
    // is read.
    auto period = std::make_shared<PeriodRecords>(readPeriod(draws, settings.fromKey, settings.toKey, progress));
    in.span = period->span;
    in.draws = std::move(period);
    return in;
}

EvaluationResult evaluate(const EvaluationInput& in, Progress* progress) {
    EvaluationResult r;
    r.recordsRead = in.span.recordsRead;
    // With nothing to evaluate the result stays empty, but a progress still reports the records
    // the period pass read.
    if (!in.draws || !in.key || !in.span.any || in.draws->records.empty()) {
        if (progress) progress->recordsRead = int64_t(r.recordsRead);
        return r;
    }
    const PeriodRecords& draws = *in.draws;
    const KeyRows& key = *in.key;
    // The run's span, within the draws read for it.
    const size_t base = draws.span.first, stop = base + draws.records.size();
    // The run's first draw must lie among the records read, since draws.record(d) indexes
    // records[d - span.first].
    if (in.span.first < base || in.span.first >= stop) {
        if (progress) progress->recordsRead = int64_t(r.recordsRead);
        return r;
    }
    const size_t first = in.span.first, last = std::min(in.span.last, stop - 1);
    // Check the stop flag about every million row evaluations.
    const size_t chunk = std::max<size_t>(1, (size_t(1) << 20) / std::max<size_t>(1, key.rowCount()));
    // A bad key line ends the run inside the first draw, after the rows before it.
    const size_t end = key.badLine ? first : last;
    // With a bad key line, end equals first, so the plan and the loop cover that one draw.
    DrawCounter counter(key, in.settings, r);
    counter.plan(end - first + 1);
    for (size_t d = first; d <= end; ++d) {
        // Polling happens when d - first is a multiple of chunk: a key of 3000 rows gives 1048576
        // / 3000 = 349 draws between polls.
        if (progress && (d - first) % chunk == 0) {
            progress->recordsRead.store(int64_t(d + 1), std::memory_order_relaxed);
            if (progress->stop.load(std::memory_order_relaxed)) {
                r.stopped = true;
                // On a stop, recordsRead is the draw it stopped at, and the tallies counted so far
                // are returned with it.
                r.recordsRead = d;
                return r;
            }
        }
        counter.count(d, draws.record(d));
    }
    if (key.badLine) {
        r.badLine = true;
        r.recordsRead = first + 1;
    }
    if (progress) progress->recordsRead = int64_t(r.recordsRead);
    return r;
}

// Each hit is formatted with the key of the draw it came from, keeping the order of the hits
// vector.
QStringList hitLines(const PeriodDraws& draws, const std::vector<Hit>& hits) {
    QStringList out;
    out.reserve(qsizetype(hits.size()));
    for (const Hit& h : hits) out << hitLine(draws.key(h.draw), h);
    return out;
}

namespace {
// Every index in order must be a valid line of lines; the output has as many lines as order has
// entries.
QStringList inOrder(const QStringList& lines, const std::vector<size_t>& order) {
    QStringList out;
    out.reserve(lines.size());
    for (size_t i : order) out << lines[qsizetype(i)];
    return out;
}
}  // namespace

QStringList orderByClass(QStringList hitLines) { return inOrder(hitLines, textOrder(hitLines, true)); }

QStringList orderByDraw(QStringList hitLines) { return inOrder(hitLines, textOrder(hitLines, false)); }

// Example: 10 records, first 3, last 99 clamps last to 9, giving count 7, keptFirst 3 and
// recordsRead lineBase + 10.
WinningsResult evaluateWinnings(std::span<const dz::DrawRecord> records, size_t first, size_t last,
                                std::span<const uint32_t> rowMasks, std::span<const RepeatRow> repeats,
                                const std::array<bool, 5>& extra, int minHits, Progress* progress, size_t lineBase,
                                HitMethod method, dz::Isa scan) {
    WinningsResult r;
    r.rows = static_cast<long long>(rowMasks.size());
    if (records.empty() || first >= records.size() || first > last) return r;
    last = std::min(last, records.size() - 1);
    r.any = true;
    // Counts the line after last as read when there is one: with last 4 of 10 records this is
    // min(10, 6) = 6 lines from records[0].
    r.recordsRead = lineBase + std::min(records.size(), last + 2);
    const size_t count = last - first + 1;
    const WinningsEngine engine(rowMasks, repeats, extra, minHits, count, method, scan);

    r.draws = static_cast<long long>(count);
    r.stake = r.draws * engine.drawCost();
    // Only the latest kRowLimit nets are kept; keptFirst = last + 1 - kept makes the kept block
    // end at last.
    const size_t kept = std::min<size_t>(count, size_t(dz::kRowLimit));
    r.keptFirst = last + 1 - kept;
    r.nets.assign(kept, 0);

    if (progress) progress->recordsRead = int64_t(lineBase + first);
    const auto sum = engine.run(records, first, last, r.nets.data(), r.keptFirst, progress);
    // An empty sum means the engine stopped; everything but the row count is discarded.
    if (!sum) {
        WinningsResult stopped;
        stopped.stopped = true;
        stopped.rows = r.rows;
        return stopped;
    }
    r.balance = *sum;
    // The engine counted keptFirst in record indexes; only after the run does it become a line
    // index of the draw file.
    r.keptFirst += lineBase;
    // The balance is the net over all draws, so a stake of 1 and a balance of 23 give winnings of
    // 24.
    r.winnings = r.stake + r.balance;
    if (progress) progress->recordsRead = int64_t(r.recordsRead);
    return r;
}

WinningsResult evaluateWinnings(const EvaluationInput& in, Progress* progress) {
    WinningsResult r;
    if (!in.draws || !in.key) return r;
    r.rows = static_cast<long long>(in.key->rowCount());
    if (!in.span.any) {
        r.recordsRead = in.span.recordsRead;
        return r;
    }
    // No draw is evaluated, matching evaluate, which with a bad key line reports first + 1 records
    // read.
    if (in.key->badLine) {
        // A reread per draw meets the bad line in the first draw, before any result is listed.
        r.any = true;
        r.badLine = true;
        r.recordsRead = in.span.first + 1;
        return r;
    }
    // The period's records, read whole as "Kezdés" reads them; their indexes start at the period.
    const std::span<const dz::DrawRecord> records(in.draws->records);
    if (records.empty()) return r;
    // The whole period is evaluated, with lineBase at the period's first line so that keptFirst
    // indexes the file.
    r = evaluateWinnings(records, 0, records.size() - 1, in.key->masks, in.key->repeats, in.settings.extra,
                         in.settings.minHits, progress, in.draws->span.first, in.settings.hitMethod,
                         in.settings.rowScan);
    // The span's own count replaces the inner function's recordsRead, which counts only one line
    // past the period.
    if (!r.stopped) r.recordsRead = in.span.recordsRead;
    if (progress && !r.stopped) progress->recordsRead = int64_t(r.recordsRead);
    return r;
}

QStringList resultLines(const PeriodDraws& draws, const WinningsResult& result) {
    QStringList lines;
    lines.reserve(qsizetype(result.nets.size()));
    // keptFirst + i is a line index of the draw file, matching the index that draws.key takes
    // here.
    for (size_t i = 0; i < result.nets.size(); ++i) lines << resultLine(draws.key(result.keptFirst + i), result.nets[i]);
    return lines;
}

Span findSpan(const DrawFile& draws, const QString& fromKey, const QString& toKey) {
    const QByteArray from = fromKey.toLatin1(), to = toKey.toLatin1();
    // No progress is given and the callback keeps no line, so only the span is computed.
    return passPeriod(draws, std::string_view(from.constData(), size_t(from.size())),
                      std::string_view(to.constData(), size_t(to.size())), nullptr, true,
                      [](const DrawLine&, std::string_view) { return true; })
        .span;
}

// The histogram is added into hist, so repeated calls accumulate over several draws.
void hitHistogram(const KeyRows& key, uint32_t drawMask, std::array<int64_t, 9>& hist, dz::Isa scan) {
    // One draw whose extra number is not played: each row makes one plain play of its class.
    auto draws = std::make_shared<PeriodRecords>();
    DrawRecord rec;
    rec.mask = drawMask;
    // The draw's extra is 0 while only extra 1 is ticked, so no play is a plus play and each row
    // scores exactly one plain play.
    rec.extra = 0;
    draws->records.push_back(rec);
    draws->keys.push_back({'2', '0', '1', '0', '0', '1', '0', '1', ' ', '0', '0', '1'});
    draws->keySizes.push_back(12);
    draws->keyLines.push_back(0);
    draws->span.reached = draws->span.any = true;
    draws->span.recordsRead = 1;
    EvaluationInput in;
    in.draws = draws;
    // The empty owner makes this a non-owning pointer: key must outlive in, which holds only for
    // this call.
    in.key = std::shared_ptr<const KeyRows>(std::shared_ptr<void>(), &key);
    in.span = draws->span;
    in.settings.extra[1] = true;
    in.settings.extraCount = 1;
    in.settings.minHits = 8;
    in.settings.hitMethod = HitMethod::Scan;
    in.settings.rowScan = scan;
    const EvaluationResult r = evaluate(in);
    // plainTally is read one slot higher than hist, so plainTally[h + 1] gives hist[h].
    for (size_t h = 0; h <= 8; ++h) hist[h] += r.plainTally[h + 1];
}

std::string randomRowsText(unsigned seed, int rows) {
    Random rng(seed);
    std::string out;
    for (int i = 0; i < rows; ++i) {
        uint32_t m = 0;
        while (std::popcount(m) < 8) m |= 1u << rng.drawNumber(20);
        out += std::string(key::generatedRowFromMask(m).toLatin1()) + "\r\n";
    }
    return out;
}

std::vector<PeriodCase> streamedPeriods(const std::string& history, size_t n, const std::string& key) {
    // Each history line is 41 bytes and starts with its 12-character key.
    auto keyAt = [&](size_t line) { return QString::fromLatin1(history.substr(line * 41, 12)); };
    return {
        {"long period ending before the file's end", keyAt(3), keyAt(n - 2), key},
        {"to the end of the file", keyAt(0), QStringLiteral("99999999 999"), key},
        {"one draw", keyAt(7), keyAt(7), key},
        {"no draw in the period", keyAt(10), keyAt(5), key},
        {"never reached", QStringLiteral("99999999 999"), QStringLiteral("99999999 999"), key},
        {"bad key line", keyAt(4), keyAt(9), key + "01 02 03\r\n"},
    };
}

RunSettings settings(const QString& keyFile, std::initializer_list<int> extras, int minHits, const QString& from,
                     const QString& to) {
    RunSettings s;
    s.keyFile = keyFile;
    for (int e : extras) {
        s.extra[size_t(e)] = true;
        ++s.extraCount;
    }
    s.minHits = minHits;
    s.fromKey = from;
    s.toKey = to;
    return s;
}

}  // namespace dz::keyeval::testing
