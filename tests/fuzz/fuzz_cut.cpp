// libFuzzer target over the cut of the partial-day file: counting, the last N records, the key
// range, the first and last record's key fields and the range check with its clamps. The records
// a cut writes must be the history's lines, whole and in order.
#include "tests/fuzz/fuzzfault.h"
#include "daystat/core/cut.h"
#include "daystat/tests/support/cutbytes.h"

#include "common/core/textfile.h"


namespace {
[[noreturn]] void fail(const char* what) { dz::fuzz::fault("cut", what); }

// The history an input stands for: its bytes, where each of the first few bytes 0x01 and 0x02
// stands for a run of blanks or of zeros, so that short inputs make lines longer than a reader
// hands on at once (4096 bytes) and the cut must read them on.
std::string expand(std::string_view in) {
    constexpr size_t kRun = 3000;
    constexpr int kRuns = 4;
    std::string out;
    int runs = 0;
    for (const char c : in) {
        if ((c == '\x01' || c == '\x02') && runs < kRuns) {
            out.append(kRun, c == '\x01' ? ' ' : '0');
            ++runs;
        } else {
            out.push_back(c);
        }
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // the first bytes choose N and the range boxes; the rest is the history
    const size_t n = size > 0 ? size_t(data[0]) : 0;
    const std::string expanded = expand(size > 1 ? bytes.substr(1) : std::string_view{});
    const std::string_view history = expanded;
    // splitLines drops a byte order mark at the start, as the cut does, and only that one
    const auto lines = dz::splitLines(history);
    if (dz::daystat::testing::countRecords(history) != lines.size()) fail("count");
    std::string all;
    for (auto l : lines) all.append(l).append("\r\n");
    if (dz::daystat::testing::lastRecords(history, lines.size()) != all) fail("whole copy");
    std::string tail;
    for (size_t i = lines.size() - std::min(n, lines.size()); i < lines.size(); ++i) tail.append(lines[i]).append("\r\n");
    if (dz::daystat::testing::lastRecords(history, n) != tail) fail("tail");

    const auto bounds = dz::daystat::testing::historyBounds(history);
    if (bounds.has_value() != !lines.empty()) fail("bounds");
    dz::daystat::RangeBoxes boxes;
    const std::string_view f = history.substr(0, 16);
    for (int i = 0; i < 4; ++i) {
        boxes.from[i] = QString::fromLatin1(f.substr(std::min<size_t>(f.size(), size_t(i) * 2), 2).data(),
                                            qsizetype(f.substr(std::min<size_t>(f.size(), size_t(i) * 2), 2).size()));
        boxes.to[i] = QString::fromLatin1(f.substr(std::min<size_t>(f.size(), 8 + size_t(i) * 2), 2).data(),
                                          qsizetype(f.substr(std::min<size_t>(f.size(), 8 + size_t(i) * 2), 2).size()));
    }
    const auto check = dz::daystat::checkRange(boxes, bounds);
    if (check.fromKey.size() < 12 || check.toKey.size() < 12) fail("key layout");
    long long count = -1;
    const std::string cut = dz::daystat::testing::recordsInRange(history, check.fromKey, check.toKey, count);
    // every line whose key (the first 12 characters of the line read as one item) lies in the range
    std::string inRange;
    long long inRangeCount = 0;
    for (auto l : lines) {
        const std::string_view item = dz::firstItem(l);
        const std::string_view key = item.substr(0, std::min<size_t>(12, item.size()));
        if (key < check.fromKey || key > check.toKey) continue;
        inRange.append(l).append("\r\n");
        ++inRangeCount;
    }
    if (count != inRangeCount || cut != inRange) fail("range");
    (void)dz::daystat::spinStep(boxes.from[0], n % 2 ? 1 : -1, 1, 264);
    return 0;
}
