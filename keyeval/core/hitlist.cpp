/*
 * Builds hit list lines from Hit records and the draw keys of a PeriodDraws, and sorts, searches
 * and classifies those lines mostly without building them. A key whose first eight characters are
 * digits is plain: its date piece then reproduces those digits, so findPrefix, classText and
 * sorted can work from the key bytes and the Hit fields. Any other key falls back to making each
 * line with hitLine and comparing its text. sorted returns a new HitList that shares the same
 * draws, and allPlain is worked out once per list, under a once_flag, and kept.
 */
#include "keyeval/core/hitlist.h"

#include "common/core/cp1250.h"
#include "common/core/textfmt.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace dz::keyeval {

namespace {

// A key whose date part is eight digits makes the pieces "YYYY MM DD" and its last four
// characters: 14 characters whose order as text is the order of the key's bytes.
bool plainKey(std::string_view key) {
    // Twelve characters: eight for the date part that keyPieces formats, and the last four, which
    // it appends as the draw piece.
    if (key.size() != 12) return false;
    for (size_t i = 0; i < 8; ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// The order of a row number's decimal text ("1" < "10" < "2"): each of its (at most ten) digits
// + 1 in base 11, the missing digits of a shorter number 0.
uint64_t rowTextRank(uint64_t n) {
    char d[24];
    int len = 0;
    do {
        d[len++] = char(n % 10);
        n /= 10;
    } while (n);
    uint64_t r = 0;
    // Digits are gathered least significant first and read back from the most significant, so the
    // leading digit weighs most. For example, 1 gives 2·11^9, 10 gives 2·11^9+1·11^8 and 2 gives
    // 3·11^9, which keeps 1 < 10 < 2. Ten places hold any row number up to 2^24.
    for (int i = 0; i < 10; ++i) r = r * 11 + (i < len ? uint64_t(d[len - 1 - i]) + 1 : 0);
    return r;
}

}  // namespace

QString keyPieces(std::string_view drawKey) {
    // The date part is read by value and zero-padded to eight digits. For example, "12345678"
    // gives "1234 56 78" and "00012345" gives "0001 23 45". A longer or negative value keeps its
    // extra digits or sign in the first piece.
    const long long v = intPart(std::clamp(val(mid(drawKey, 1, 8)), -1e15, 1e15));
    const QString d = format(v < 0 ? -v : v, "00000000");
    QString out = (v < 0 ? QStringLiteral("-") : QString()) + d.left(d.size() - 4) + QLatin1Char(' ') +
                  d.mid(d.size() - 4, 2) + QLatin1Char(' ') + d.right(2);
    // A key shorter than four characters is appended whole.
    out += cp1250::decode(drawKey.substr(drawKey.size() >= 4 ? drawKey.size() - 4 : 0));
    return out;
}

QString hitLine(std::string_view drawKey, const Hit& hit) {
    QString s = keyPieces(drawKey);
    s.reserve(s.size() + 12);
    // The count is a single character, so characters 18 and 19 (1-based, after the 14 pieces
    // characters and "  *") are the digit and the plus mark or a blank. classText and textOrder
    // read exactly that place.
    s += QStringLiteral("  *") + QChar(u'0' + hit.hits());
    s += hit.plus() ? QStringLiteral("+ ") : QStringLiteral("   ");
    s += str(hit.row() + 1LL);
    return s;
}

QStringList tallyLines(const EvaluationResult& r) {
    QStringList out;
    // Nine plain lines for 0..8 hits, then five plus lines for 4..8. Both tallies are indexed by
    // hits + 1.
    for (int h = 0; h <= 8; ++h) out << str(h) + QStringLiteral("   ") + str(r.plainTally[size_t(h + 1)]);
    for (int h = 4; h <= 8; ++h) out << str(h) + QStringLiteral("+ ") + str(r.plusTally[size_t(h + 1)]);
    return out;
}

std::vector<size_t> textOrder(const QStringList& lines, bool byClass) {
    std::vector<size_t> order(size_t(lines.size()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (byClass) {
        std::vector<QString> keyed(order.size());
        // Putting the two class characters in front lets one comparison order by class first and
        // then by the whole line.
        for (size_t i = 0; i < order.size(); ++i) keyed[i] = mid(lines[qsizetype(i)], 18, 2) + lines[qsizetype(i)];
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cp1250::less(keyed[a], keyed[b]); });
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return cp1250::less(lines[qsizetype(a)], lines[qsizetype(b)]); });
    }
    return order;
}

HitList::HitList(std::shared_ptr<const PeriodDraws> draws, std::vector<Hit> hits)
    : draws_(std::move(draws)), hits_(std::move(hits)) {}

QString HitList::line(int i) const {
    if (i < 0 || size_t(i) >= hits_.size() || !draws_) return {};
    const Hit& h = hits_[size_t(i)];
    return hitLine(draws_->key(h.draw), h);
}

bool HitList::allPlain() const {
    std::call_once(plainFound_, [this] {
        allPlain_ = draws_ != nullptr;
        uint32_t last = UINT32_MAX;
        // A key is checked only when the draw changes, so adjacent hits of one draw cost a single
        // check. A list without draws counts as not plain, and an empty list with draws counts as
        // plain.
        for (size_t i = 0; i < hits_.size() && allPlain_; ++i)
            if (hits_[i].draw != last) {
                last = hits_[i].draw;
                allPlain_ = plainKey(draws_->key(last));
            }
    });
    return allPlain_;
}

int HitList::findPrefix(QStringView prefix, int from, int to, Qt::CaseSensitivity cs) const {
    from = std::max(from, 0);
    to = std::min(to, count());
    if (!draws_ || from >= to) return LineSource::findPrefix(prefix, from, to, cs);
    // A plain key's date piece: "YYYY MM DD" of its first eight characters.
    const qsizetype dated = std::min<qsizetype>(prefix.size(), 10);
    bool shaped = true;
    for (qsizetype j = 0; j < dated && shaped; ++j)
        shaped = j == 4 || j == 7 ? prefix[j] == u' ' : prefix[j] >= u'0' && prefix[j] <= u'9';
    // A shaped prefix has only digits, with blanks at 4 and 7. A prefix without that shape can
    // begin no line of a plain key, so -1 follows without reading any line.
    if (!shaped && allPlain()) return -1;
    // Decided once a draw where its pieces decide; line by line where the text goes on past them.
    enum class Starts { No, Yes, ByLine };
    uint32_t draw = UINT32_MAX;
    Starts starts = Starts::No;
    for (int i = from; i < to; ++i) {
        const Hit& h = hits_[size_t(i)];
        if (h.draw != draw) {
            draw = h.draw;
            const std::string_view key = draws_->key(draw);
            if (!plainKey(key)) {
                starts = Starts::ByLine;
            } else {
                const char16_t date[10] = {char16_t(key[0]), char16_t(key[1]), char16_t(key[2]), char16_t(key[3]), u' ',
                                           char16_t(key[4]), char16_t(key[5]), u' ',           char16_t(key[6]),
                                           char16_t(key[7])};
                // For eight digits the formatted value reproduces the key's own digits, so the key
                // bytes with blanks inserted stand for the date piece.
                if (!shaped || QStringView(date, dated).compare(prefix.first(dated), cs) != 0) {
                    starts = Starts::No;
                } else if (prefix.size() <= dated) {
                    starts = Starts::Yes;
                } else {
                    // The prefix reaches past the date. It is checked against the 14 pieces
                    // characters, and left to each line's own text when it goes on into the mark
                    // and row.
                    const QString pieces = keyPieces(key);
                    const qsizetype n = std::min(prefix.size(), pieces.size());
                    starts = QStringView(pieces).first(n).compare(prefix.first(n), cs) != 0 ? Starts::No
                             : prefix.size() <= n                                          ? Starts::Yes
                                                                                           : Starts::ByLine;
                }
            }
        }
        // The decision is reused for every following hit of the same draw, since those lines begin
        // with the same pieces.
        if (starts == Starts::Yes || (starts == Starts::ByLine && line(i).startsWith(prefix, cs))) return i;
    }
    return -1;
}

QString HitList::classText(int i) const {
    if (i < 0 || size_t(i) >= hits_.size() || !draws_) return {};
    const Hit& h = hits_[size_t(i)];
    if (!plainKey(draws_->key(h.draw))) return mid(line(i), 18, 2);
    return QString(QChar(u'0' + h.hits())) + (h.plus() ? QLatin1Char('+') : QLatin1Char(' '));
}

std::shared_ptr<const HitList> HitList::sorted(bool classFirst) const {
    const size_t n = hits_.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    bool plain = draws_ != nullptr;
    // The fast order needs every key plain and every hit count a single digit, so that the class
    // character sorts as the number does.
    for (size_t i = 0; i < n && plain; ++i) plain = plainKey(draws_->key(hits_[i].draw)) && hits_[i].hits() <= 9;

    if (plain && n > 0) {
        // The draws ranked by their key's bytes (equal keys share a rank), then each record's place
        // as a tuple: the class, the draw's rank and the row's text in the order a line's text has.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (const Hit& h : hits_) {
            lo = std::min(lo, h.draw);
            hi = std::max(hi, h.draw);
        }
        std::vector<uint32_t> draws;
        {
            // A bitmap over lo..hi yields the distinct draws in ascending order for the stable
            // sort.
            std::vector<bool> seen(size_t(hi - lo) + 1);
            for (const Hit& h : hits_) seen[h.draw - lo] = true;
            for (size_t d = 0; d < seen.size(); ++d)
                if (seen[d]) draws.push_back(uint32_t(lo + d));
        }
        auto keyOf = [this](uint32_t d) { return draws_->key(d); };
        std::stable_sort(draws.begin(), draws.end(), [&](uint32_t a, uint32_t b) { return keyOf(a) < keyOf(b); });
        std::vector<uint32_t> rank(size_t(hi - lo) + 1);
        uint32_t r = 0;
        for (size_t i = 0; i < draws.size(); ++i) {
            // Equal keys share a rank, so their hits tie on the draw and are ordered by the later
            // fields, as equal line text would be.
            if (i > 0 && keyOf(draws[i]) != keyOf(draws[i - 1])) ++r;
            rank[draws[i] - lo] = r;
        }
        struct Place {
            uint64_t major;  // class then rank, or rank then class
            uint64_t row;
            uint32_t index;
        };
        std::vector<Place> places(n);
        for (size_t i = 0; i < n; ++i) {
            const Hit& h = hits_[i];
            // cls puts the blank mark before '+' for the same count, as ' ' sorts before '+'. The
            // class fits in 8 bits and the rank in 32, so the two shift layouts never overlap.
            const uint64_t cls = uint64_t(h.hits()) * 2 + (h.plus() ? 1 : 0), dr = rank[h.draw - lo];
            places[i] = {classFirst ? cls << 32 | dr : dr << 8 | cls, rowTextRank(uint64_t(h.row()) + 1), uint32_t(i)};
        }
        std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
            if (a.major != b.major) return a.major < b.major;
            if (a.row != b.row) return a.row < b.row;
            // The original index breaks any remaining tie, which keeps lines of equal text in
            // their order.
            return a.index < b.index;
        });
        for (size_t i = 0; i < n; ++i) order[i] = places[i].index;
    } else if (n > 0) {
        // A key in another form: its lines sorted as text, as the lines themselves.
        QStringList lines;
        lines.reserve(qsizetype(n));
        // Every line is built here, so this path costs a string per hit.
        for (size_t i = 0; i < n; ++i) lines << line(int(i));
        const std::vector<size_t> o = textOrder(lines, classFirst);
        for (size_t i = 0; i < n; ++i) order[i] = uint32_t(o[i]);
    }
    std::vector<Hit> out;
    out.reserve(n);
    for (uint32_t i : order) out.push_back(hits_[i]);
    // The new list shares the draws and holds the records copied in the new order.
    return std::make_shared<HitList>(draws_, std::move(out));
}

}  // namespace dz::keyeval
