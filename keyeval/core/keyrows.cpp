// The key read once for a run: its lines parsed into row masks, and the hits of the rows that
// name a number twice.
#include "keyeval/core/evaluation.h"

#include "common/core/textfile.h"
#include "common/core/textfmt.h"

#include <algorithm>
#include <bit>

namespace dz::keyeval {

namespace {

// Longest line kept whole when reading a key; a longer one cannot be a key line.
constexpr size_t kMaxKeyLine = kLineTextLimit;

int numberValue(std::string_view field) {
    // Two digits and a blank (or the line's end), as every generated row has them: their value.
    if (field.size() >= 2 && unsigned(field[0] - '0') <= 9 && unsigned(field[1] - '0') <= 9 &&
        (field.size() == 2 || field[2] == ' '))
        return (field[0] - '0') * 10 + (field[1] - '0');
    return static_cast<int>(roundHalfEven(std::clamp(val(field), -1000.0, 1000.0)));
}

}  // namespace

std::optional<ParsedRow> parseKeyLine(std::string_view line) {
    size_t b = 0, e = line.size();
    while (b < e && line[b] == ' ') ++b;
    while (e > b && line[e - 1] == ' ') --e;
    if (e - b != size_t(kKeyLineLength)) return std::nullopt;
    // The fields are read from the line without its leading blanks, so that any indent reads alike.
    const std::string_view t = line.substr(b);
    ParsedRow r;
    r.fields.fill(0);
    for (int i = 0; i < 8; ++i) {
        const int n = numberValue(mid(t, size_t(3 * i + 1), 3));
        if (n < 0 || n > 20) {
            r.fields[size_t(i)] = -1;  // not a number of the game: passed over
            continue;
        }
        if (n == 0) break;  // a 00 field ends the row
        const uint32_t bit = 1u << n;
        if (r.mask & bit) r.repeats = true;
        r.mask |= bit;
        r.fields[size_t(i)] = static_cast<int8_t>(n);
    }
    return r;
}

std::optional<KeyRows> readKey(const QString& path) {
    KeyRows k;
    // A key holds at most the rows a list takes (the key choice loads no more); what a file holds
    // past them is not read, nor more of it than those rows can take.
    const bool opened = forEachLine(path, kMaxKeyLine, readBudget(size_t(kRowLimit) + 1, kMaxKeyLine),
                                    [&](std::string_view line, bool cut) {
        if (!line.empty() && k.masks.size() >= size_t(kRowLimit)) return false;
        ++k.fileLines;
        if (line.empty() && !cut) return true;
        const auto row = cut ? std::nullopt : parseKeyLine(line);
        if (!row) {
            k.badLine = true;
            return false;
        }
        if (row->repeats) k.repeats.emplace_back(uint32_t(k.masks.size()), row->fields);
        k.masks.push_back(row->mask);
        k.numbers |= row->mask;
        if (k.shown->count() < kRowLimit) {
            // line is at most kMaxKeyLine long here (a longer one is cut, no key line)
            std::array<char, kMaxKeyLine + 2> text;
            text[0] = text[1] = ' ';
            const size_t n = std::min(line.size(), kMaxKeyLine);
            std::copy(line.begin(), line.begin() + long(n), text.begin() + 2);
            k.shown->append(std::string_view(text.data(), n + 2));
        }
        return true;
    });
    if (!opened) return std::nullopt;
    return k;
}

int KeyRows::fieldHits(const std::array<int8_t, 8>& fields, uint32_t drawMask) {
    int h = 0;
    for (int8_t n : fields)
        if (n > 0 && (drawMask >> n & 1u)) ++h;
    return h;
}

int KeyRows::hitsAmongRepeats(size_t i, uint32_t drawMask) const {
    auto it = std::lower_bound(repeats.begin(), repeats.end(), uint32_t(i),
                               [](const auto& r, uint32_t row) { return r.first < row; });
    if (it != repeats.end() && it->first == i) return fieldHits(it->second, drawMask);
    return std::popcount(masks[i] & drawMask);
}

}  // namespace dz::keyeval
