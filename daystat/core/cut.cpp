#include "daystat/core/cut.h"

#include "common/core/suite.h"
#include "common/core/draws.h"
#include "common/core/textfile.h"
#include "common/core/textfmt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dz::daystat {

namespace {

// A whole value as plain digits, any other in up to 15 significant digits; no blank before either.
QString plain(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

long long whole(double v) { return dz::roundHalfEven(std::clamp(v, -1e15, 1e15)); }

// The pieces of a cut gathered into blocks before they go on, so that a history of short lines is
// not passed on a line at a time.
class Out {
public:
    explicit Out(const CutPut& put) : put_(put) { buf_.reserve(kBlock); }
    bool ok() const { return ok_; }
    // Room for reading the rest of a long line, made at the first such line of a cut.
    std::vector<char>& block() {
        if (block_.empty()) block_.resize(kBlock);
        return block_;
    }
    void add(std::string_view b) {
        if (!ok_) return;
        if (buf_.size() + b.size() > kBlock) {
            flush();
            if (b.size() > kBlock) {
                ok_ = ok_ && put_(b);
                return;
            }
        }
        buf_.append(b);
    }
    bool flush() {
        if (ok_ && !buf_.empty()) ok_ = put_(buf_);
        buf_.clear();
        return ok_;
    }

private:
    static constexpr size_t kBlock = size_t(1) << 16;
    const CutPut& put_;
    std::string buf_;
    std::vector<char> block_;
    bool ok_ = true;
};

// The rest of a line from byte offset at up to its end, read from the file a block at a time.
[[gnu::noinline]] void copyRest(const dz::DrawFile& file, uint64_t at, Out& out) {
    std::vector<char>& block = out.block();
    while (out.ok()) {
        const size_t n = file.readAt(at, block.data(), block.size());
        size_t len = 0;
        while (len < n && block[len] != '\r' && block[len] != '\n') ++len;
        out.add({block.data(), len});
        if (len < n || n == 0) break;
        at += n;
    }
}

// One line whole: the reader hands on a line's first kDrawLineKept bytes, the rest is read on.
void copyLine(const dz::DrawFile& file, const dz::DrawReader& reader, const dz::DrawLine& l, Out& out) {
    out.add(l.line);
    if (l.line.size() >= dz::kDrawLineKept) copyRest(file, reader.lineStart(l) + l.line.size(), out);
    out.add("\r\n");
}

// Every line a pass reads that keep() takes, each whole and CR LF ended.
template <class Keep>
CutCount copyLines(const dz::DrawFile& file, dz::DrawReader reader, const CutPut& put, Keep&& keep) {
    CutCount c;
    Out out(put);
    for (auto batch = reader.next(); !batch.empty() && out.ok(); batch = reader.next())
        for (const dz::DrawLine& l : batch) {
            if (!keep(l)) continue;
            copyLine(file, reader, l, out);
            ++c.lines;
            c.draws += isWholeDrawRecord(l);
        }
    out.flush();
    return c;
}

bool inRange(const dz::DrawLine& l, std::string_view from, std::string_view to) {
    const std::string_view key = dz::drawKey(l.item);
    return key >= from && key <= to;
}

// A cut over "vevud.dat" from the history, or nothing where it would hold no draw.
template <class Copy>
CutResult cutInto(const QString& history, const QString& partial, Copy&& copy) {
    CutResult r;
    const auto f = dz::DrawFile::load(history);
    if (!f) return r;
    CutCount c;
    bool copied = false;  // the whole cut went to the temporary file
    const bool written = dz::writeOwnStream(partial, [&](const dz::BytePut& put) {
        copied = true;
        c = copy(*f, [&](std::string_view b) { return (copied = copied && put(b)); });
        return copied && c.draws > 0;  // a failed write gives the file up as well
    });
    r.lines = c.lines;
    r.outcome = written ? CutOutcome::Written : copied && c.draws == 0 ? CutOutcome::NoDraw : CutOutcome::WriteFailed;
    return r;
}

}  // namespace

bool isWholeDrawRecord(const dz::DrawLine& l) {
    const std::string_view key = dz::drawKey(l.item);
    if (l.item.size() < 39 || key[8] != ' ') return false;
    for (size_t i = 0; i < 12; ++i)
        if (i != 8 && (key[i] < '0' || key[i] > '9')) return false;
    return std::all_of(l.record.num.begin(), l.record.num.end(), [](int8_t v) { return v >= 1 && v <= 20; });
}

CutCount copyLast(const dz::DrawFile& history, size_t n, const CutPut& put) {
    // the file is read from its end: only the lines copied are read
    return copyLines(history, dz::DrawReader::tail(history, n), put, [](const dz::DrawLine&) { return true; });
}

CutCount copyRange(const dz::DrawFile& history, std::string_view from, std::string_view to, const CutPut& put) {
    return copyLines(history, dz::DrawReader(history), put, [&](const dz::DrawLine& l) { return inRange(l, from, to); });
}

CutResult cutLast(const QString& history, size_t n, const QString& partial) {
    return cutInto(history, partial, [n](const dz::DrawFile& f, const CutPut& put) { return copyLast(f, n, put); });
}

CutResult cutRange(const QString& history, std::string_view from, std::string_view to, const QString& partial) {
    return cutInto(history, partial,
                   [&](const dz::DrawFile& f, const CutPut& put) { return copyRange(f, from, to, put); });
}

std::optional<HistoryBounds> boundsOf(const dz::DrawFile& history) {
    dz::DrawReader head(history);
    const auto firstBatch = head.next();
    if (firstBatch.empty()) return std::nullopt;
    HistoryBounds b;
    b.first = keyFields(firstBatch.front().line);
    b.first.wholeRecord = isWholeDrawRecord(firstBatch.front());
    dz::DrawReader tail = dz::DrawReader::tail(history, 1);
    const auto lastBatch = tail.next();
    if (lastBatch.empty()) {
        b.last = b.first;
    } else {
        b.last = keyFields(lastBatch.back().line);
        b.last.wholeRecord = isWholeDrawRecord(lastBatch.back());
    }
    b.count = static_cast<long long>(history.size());
    return b;
}

std::optional<size_t> countFileRecords(const QString& path) {
    const auto f = dz::DrawFile::load(path);
    if (!f) return std::nullopt;
    return f->size();
}

std::optional<std::optional<HistoryBounds>> fileHistoryBounds(const QString& path) {
    const auto f = dz::DrawFile::load(path);
    if (!f) return std::nullopt;
    return boundsOf(*f);
}

QString lastCountPrompt(long long count) {
    return QStringLiteral("Kérem adja meg , hogy az utolsó hány húzást válogassam le !\rMaximum : ") + dz::str(count);
}

std::optional<long long> lastCountAnswer(const std::optional<QString>& answer, long long count) {
    if (!answer || !dz::isNumeric(*answer)) return std::nullopt;
    const double n = dz::val(QStringView(*answer));
    if (n < 1 || n != std::floor(n) || n > double(count)) return 0;
    return static_cast<long long>(n);
}

KeyFields keyFields(std::string_view record) {
    KeyFields k;
    const std::string_view item = dz::firstItem(record);
    k.year = whole(dz::val(dz::mid(item, 1, 4)));
    k.month = whole(dz::val(dz::mid(item, 5, 2)));
    k.day = whole(dz::val(dz::mid(item, 7, 2)));
    k.draw = whole(dz::val(dz::mid(item, 10, 3)));
    k.key = std::string(item.substr(0, 12));
    return k;
}

std::string buildKey(double year, double month, double day, double draw) {
    const QString k = dz::format(whole(year), "0000") + dz::format(whole(month), "00") + dz::format(whole(day), "00") +
                      QLatin1Char(' ') + dz::format(whole(draw), "000");
    return k.toStdString();
}

RangeCheck checkRange(RangeBoxes& b, const std::optional<HistoryBounds>& bounds) {
    RangeCheck r;
    auto fill = [](QString* boxes, const KeyFields& k) {
        boxes[0] = QString::number(k.year);
        boxes[1] = QString::number(k.month);
        boxes[2] = QString::number(k.day);
        boxes[3] = QString::number(k.draw);
    };
    double f[4], t[4];
    for (;;) {
        for (int i = 0; i < 4; ++i) {
            f[i] = dz::val(QStringView(b.from[i]));
            t[i] = dz::val(QStringView(b.to[i]));
        }
        r.toKey = buildKey(t[0], t[1], t[2], t[3]);
        r.fromKey = buildKey(f[0], f[1], f[2], f[3]);
        if (!bounds) break;  // an empty history: no record bounds the range
        // Each side is pulled in at most once, TO and FROM alike: a record that is not a draw record never
        // rebuilds its own key, and a TO still above it must not keep FROM from its pull.
        if (r.toKey > bounds->last.key && !r.toClamped) {
            fill(b.to, bounds->last);
            r.toClamped = true;
            continue;
        }
        if (r.fromKey < bounds->first.key && !r.fromClamped) {
            fill(b.from, bounds->first);
            r.fromClamped = true;
            continue;
        }
        break;
    }
    const bool wrong = r.fromKey > r.toKey || f[1] > 12 || t[1] > 12 || f[2] > 31 || t[2] > 31 || f[3] > 264 ||
                       t[3] > 264;
    r.ok = bounds.has_value() && bounds->first.wholeRecord && bounds->last.wholeRecord && !wrong;
    return r;
}

QString spinStep(const QString& text, int step, long long lower, long long upper) {
    double v = dz::val(QStringView(text)) + step;
    if (step < 0 && v < double(lower)) v = double(lower);
    if (step > 0 && v > double(upper)) v = double(upper);
    return plain(v);
}

QString cutFailedMessage() { return QStringLiteral("Hiba a vevud.dat mentésekor - sikertelen mentés !"); }
QString badRangeMessage() { return QStringLiteral("Hibás tól-; ig- beállítás !"); }
QString missingHistoryMessage() { return QStringLiteral("Nincs *vevud.txt* állomány !"); }
QString title() { return dz::signature(); }

}  // namespace dz::daystat
