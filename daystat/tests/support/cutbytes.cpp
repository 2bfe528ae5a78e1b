/*
 * Test helpers that run the cut routines over an in-memory history instead of a file. Each one
 * wraps the bytes in a DrawFile and passes it to copyLast, copyRange or boundsOf. The copied bytes
 * are collected in a returned string.
 */
#include "daystat/tests/support/cutbytes.h"

#include "common/core/draws.h"

namespace dz::daystat::testing {

namespace {
dz::DrawFile history(std::string_view bytes) { return dz::DrawFile::fromBytes(std::string(bytes)); }
// The sink appends each piece whole and returns true. It holds a reference to s, so s must outlive
// the copy; each caller's local string does.
CutPut appendTo(std::string& s) {
    return [&s](std::string_view b) {
        s.append(b);
        return true;
    };
}
}  // namespace

size_t countRecords(std::string_view bytes) { return history(bytes).size(); }

std::string lastRecords(std::string_view bytes, size_t n) {
    std::string out;
    copyLast(history(bytes), n, appendTo(out));
    return out;
}

// count receives the line total that copyRange reports, next to the bytes it copied.
std::string recordsInRange(std::string_view bytes, std::string_view from, std::string_view to, long long& count) {
    std::string out;
    count = copyRange(history(bytes), from, to, appendTo(out)).lines;
    return out;
}

std::optional<HistoryBounds> historyBounds(std::string_view bytes) { return boundsOf(history(bytes)); }

}  // namespace dz::daystat::testing
