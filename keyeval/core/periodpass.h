// The passes over the draw file through a period: the period's span, the keys a run keeps of its
// draws, and the pass itself.
#pragma once
#include "common/core/draws.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz::keyeval {

// The draws of a period: the first record whose key is not less than the from key, and every
// record after it while its key is not greater than the to key.
struct Span {
    bool reached = false;           // some record is not less than the from key
    bool any = false;               // some draw lies in the period
    size_t first = 0, last = 0;     // 0-based line indexes, inclusive
    size_t recordsRead = 0;         // lines a sequential reader has read when the run ends
};

// What a run keeps of the draws of its period: the keys of the draws that listed plays (the line's
// first 12 characters) by their line indexes in the file, and the period's first numbers part.
struct PeriodDraws {
    Span span;
    std::vector<std::array<char, 12>> keys;
    std::vector<uint8_t> keySizes;
    std::vector<size_t> keyLines;             // the line of each key, ascending
    std::string firstNumbers;                 // the first line's numbers part
    bool stopped = false;                     // the user stopped the run while the file was read

    // The key of a line; empty for a line whose key is not kept.
    std::string_view key(size_t line) const {
        const auto it = std::lower_bound(keyLines.begin(), keyLines.end(), line);
        if (it == keyLines.end() || *it != line) return {};
        const size_t i = size_t(it - keyLines.begin());
        return {keys[i].data(), keySizes[i]};
    }
};

// Progress of a running evaluation, read by the window's timer.
struct Progress {
    std::atomic<int64_t> recordsRead{0};
    std::atomic<bool> stop{false};
};

// The record of a draw's whole line as the evaluations read it: the item's record when the item is
// the line, else the line parsed (leading blanks or a comma make them differ).
inline DrawRecord wholeLineRecord(const DrawLine& l) {
    const bool sameAsItem = l.item.data() == l.line.data() && l.item.size() == std::min(l.line.size(), kDrawItemKept);
    return sameAsItem ? l.record : parseDrawRecord(l.line);
}

// One pass over the draw file through a period: its first draw is the first whose key is not less
// than from, and it goes on while the keys are not greater than to. onDraw(line, key) sees each
// draw of the period and returns false to end the pass at that draw (read, but not the period's
// last). A progress, when given, is polled for a stop a batch at a time and counts the lines read:
// every line, or with countInPeriod false only up to the period (the caller counts within it).
struct PeriodPass {
    Span span;
    bool stopped = false;
    std::string reachedKey;  // the key of the line at span.first, once reached
};
template <class OnDraw>
PeriodPass passPeriod(const DrawFile& draws, std::string_view from, std::string_view to, Progress* progress,
                      bool countInPeriod, OnDraw&& onDraw) {
    PeriodPass out;
    Span& s = out.span;
    size_t lines = 0;
    bool done = false;
    DrawReader reader(draws);
    for (auto batch = reader.next(); !batch.empty() && !done; batch = reader.next()) {
        if (progress) {
            if (countInPeriod || !s.reached)
                progress->recordsRead.store(int64_t(batch.back().index + 1), std::memory_order_relaxed);
            if (progress->stop.load(std::memory_order_relaxed)) {
                out.stopped = true;
                break;
            }
        }
        for (const DrawLine& l : batch) {
            lines = l.index + 1;
            const std::string_view key = drawKey(l.line);
            if (!s.reached) {
                if (key < from) continue;
                s.reached = true;
                s.first = l.index;
                out.reachedKey = std::string(key);
            }
            if (key > to) {
                // past the period, or no draw lies in it
                s.recordsRead = l.index + 1;
                done = true;
                break;
            }
            s.any = true;
            if (!onDraw(l, key)) {
                s.recordsRead = l.index + 1;
                done = true;
                break;
            }
            s.last = l.index;
        }
    }
    if (!done) s.recordsRead = lines;
    return out;
}

}  // namespace dz::keyeval
