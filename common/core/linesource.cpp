/*
 * Default line-source helpers: copying all lines out, and a prefix search that formats each line
 * in turn.
 */
#include "common/core/linesource.h"

#include <algorithm>

namespace dz {

QStringList allLines(const LineSource& s) {
    QStringList out;
    out.reserve(s.count());
    for (int i = 0; i < s.count(); ++i) out.append(s.line(i));
    return out;
}

int LineSource::findPrefix(QStringView prefix, int from, int to, Qt::CaseSensitivity cs) const {
    // Bounds are clamped to 0..count().
    for (int i = std::max(from, 0); i < std::min(to, count()); ++i)
        if (line(i).startsWith(prefix, cs)) return i;
    return -1;
}

}  // namespace dz
