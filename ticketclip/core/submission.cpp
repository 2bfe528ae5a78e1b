/*
 * Checks the rows of a key for the one game ticketclip submits, prices a key against the stake
 * limit, cuts it into basket parts and turns a part into quick-ticket clipboard lines, with the
 * message text for each step. A KeyChecker holds the state of one load: checkKey feeds it items
 * from bytes in memory, readKeyFile feeds it items from a file, and both end with take(). Pricing
 * runs computePrice and, when a Limit is set, limitMessage. A part comes from takePart with
 * partSize rows, then quickTicketLines and quickTicketText build the clipboard text.
 */
#include "ticketclip/core/submission.h"

#include "common/core/cp1250.h"
#include "common/core/textfile.h"
#include "common/core/textfmt.h"

#include <algorithm>
#include <cmath>

namespace dz::ticketclip {

namespace {
// Messages break their lines with a lone CR, as the expected texts such as "...!\r01 02..." show.
const QString kCr = QStringLiteral("\r");

// The value of a two-character number field; a blank among the characters is skipped.
double fieldValue(std::string_view two) {
    // Blanks are dropped before val, so " 7" and "7 " both read as 7.
    char packed[2];
    size_t n = 0;
    for (char c : two)
        if (c != ' ') packed[n++] = c;
    return val(std::string_view(packed, n));
}

// Only spaces are trimmed; a tab or any other control character stays and counts in the length
// check.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A non-negative value gets a leading blank, which is the only separator after "miatt": 200000
// gives "miatt 200000 Ft.".
QString signedText(double v) { return (v >= 0 ? QStringLiteral(" ") : QString()) + numberText(v, 7); }
}  // namespace

namespace {
// The checks of one item after another, in the order the load runs them; add() is false once the
// load has stopped.
class KeyChecker {
public:
    // A negative capacity counts as 0, so the first good row already reports Full.
    explicit KeyChecker(qsizetype capacity) : capacity_(std::max<qsizetype>(capacity, 0)) {}
    // cut: the item stands longer than kLineTextLimit in the file, which no row of the game does.
    bool add(std::string_view item, bool cut) {
        // 8 × 3 − 1 = 23 characters: eight two-character fields with one blank between each, and
        // none after the last.
        constexpr size_t kRowLength = kNumbersPerRow * 3 - 1;
        if (cut) return reject(KeyCheck::Outcome::WrongType, item);
        // Quotes around an item are taken off; without a closing quote, everything after the
        // opening one stays.
        if (item.size() >= 2 && item.front() == '"') {
            const size_t close = item.find('"', 1);
            item = item.substr(1, close == item.npos ? item.size() - 1 : close - 1);
        }
        // Only the length is judged on the trimmed text. The fields are read from the untrimmed
        // item, so a trailing blank, as in "01 … 08 ", neither counts nor shifts a field.
        const std::string_view trimmed = trimBlanks(item);
        if (trimmed.empty()) return true;
        if (trimmed.size() != kRowLength) return reject(KeyCheck::Outcome::WrongType, item);
        // This is always (23 + 1) / 3 = 8, since only a row of the right length reaches this line.
        k_.lastCount = int((trimmed.size() + 1) / 3);
        for (int j = 1; j <= k_.lastCount; ++j) {
            // Field j starts at position (j−1)·3+1, counting from 1: j = 1 reads characters 1–2
            // and j = 8 reads 22–23.
            const double v = fieldValue(mid(item, size_t((j - 1) * 3 + 1), 2));
            // A negative number is no more a lottery number than 21 is; 0 ("00") passes.
            if (v > kHighestNumber || v < 0) return reject(KeyCheck::Outcome::BadNumber, item);
        }
        // Capacity is checked only after the row has passed, so a bad row still reports its own
        // outcome. With capacity 4, the fifth good row gives Full and the four rows before it are
        // kept, because this path does not clear the rows.
        if (k_.rows.size() >= capacity_) {
            k_.outcome = KeyCheck::Outcome::Full;
            return false;
        }
        k_.rows << cp1250::decode(item);
        return true;
    }
    qsizetype capacity() const { return capacity_; }
    KeyCheck take() { return std::move(k_); }

private:
    // A refusal drops every row accepted so far, so a stopped load yields none; only Full keeps
    // them.
    bool reject(KeyCheck::Outcome o, std::string_view item) {
        k_.outcome = o;
        k_.badRow = cp1250::decode(item);
        k_.rows.clear();
        return false;
    }
    qsizetype capacity_;
    KeyCheck k_;
};
}  // namespace

KeyCheck checkKey(std::string_view bytes, qsizetype capacity) {
    KeyChecker c(capacity);
    InputItemReader r(bytes);
    while (!r.atEnd()) {
        bool cut = false;
        const std::string_view item = r.next(kLineTextLimit, &cut);
        if (!c.add(item, cut)) break;
    }
    return c.take();
}

std::optional<KeyCheck> readKeyFile(const QString& path, qsizetype capacity) {
    KeyChecker c(capacity);
    // A row past the capacity tells that the list is full; no more of the file can be of use.
    const bool opened = forEachItem(path, kLineTextLimit, readBudget(size_t(c.capacity()) + 1, kLineTextLimit),
                                    [&](std::string_view item, bool cut) { return c.add(item, cut); });
    // A file that cannot be opened gives nullopt, which the caller can tell apart from an empty
    // key that loaded.
    if (!opened) return std::nullopt;
    return c.take();
}

// WrongType and BadNumber quote the refused row after a CR; the Full text names 32736 as a fixed
// number, whatever capacity was used.
QString keyMessage(const KeyCheck& k) {
    switch (k.outcome) {
    case KeyCheck::Outcome::WrongType:
        return QStringLiteral("A kijelölt játék és a betöltendő kulcs, nem azonos típusú !") + kCr + dz::quoted(k.badRow);
    case KeyCheck::Outcome::BadNumber:
        return QStringLiteral("A kijelölt játékban nem megengedett szám van !") + kCr + dz::quoted(k.badRow);
    case KeyCheck::Outcome::Full:
        return QStringLiteral("Maximum 32736 sorú kulcsot lehet betölteni !");
    case KeyCheck::Outcome::Loaded:
        break;
    }
    return {};
}

QString dialogFailedMessage(int error) { return QStringLiteral("Hiba a file kiválasztásakor !") + kCr + str(error); }

QString openFailedMessage(int error, const QString& fullName) {
    return QStringLiteral("Hiba a file megnyitásakor !") + kCr + str(error) + QStringLiteral(" - ") + dz::quotedPath(fullName);
}

// With no box ticked the count is 1, so the price is never multiplied by zero.
int Choices::extraCount() const {
    const int n = int(std::count(extras.begin(), extras.end(), true));
    return n == 0 ? 1 : n;
}

// Worked example: 37 fields at 200, stake 1, 1 draw and no extras give a price of 7400.
// ticketsFor(37, 4) = 10 tickets × 200 gives a Joker of 2000, and withJoker is 9400. At stake 2,
// 10 draws and two extras the price is 296000 and the Joker is 10 × 200 × 2 = 4000.
Price computePrice(long long fields, const Params& p, const Choices& c, bool withJokerFactor) {
    Price r;
    const int fpt = p.fieldsPerTicket[kGameIndex];
    r.price = double(fields) * p.pricePerField[kGameIndex] * c.stake * c.draws * c.extraCount();
    r.joker = ticketsFor(fields, fpt) * p.jokerPrice * (withJokerFactor ? jokerFactor(c.draws) : 1);
    r.withJoker = r.price + double(r.joker);
    // Price takes precedence, so PriceWithJoker is set only when the price alone stays within
    // maxStake; 296000 against 200000 gives Price.
    if (static_cast<float>(r.price) > p.maxStake) r.limit = Limit::Price;
    else if (r.withJoker > p.maxStake) r.limit = Limit::PriceWithJoker;
    return r;
}

QString limitMessage(Limit l, float maxStake) {
    if (l == Limit::None) return {};
    return (l == Limit::Price ? QStringLiteral("A teljes kulcsot az SZRT. limit miatt")
                              : QStringLiteral("A teljes kulcsot jokerrel az SZRT. limit miatt")) +
           signedText(maxStake) + QStringLiteral(" Ft.") + kCr +
           QStringLiteral("egy menetben, egy azonosítóra nem lehet feladni !");
}

// 4 fields per ticket × basket 7 = 28 rows. A zero or negative product is lifted to 1, so
// totalParts never divides by zero.
long long partSize(const Params& p) {
    return std::max<long long>(1, (long long)p.fieldsPerTicket[kGameIndex] * p.basketSize);
}

// 70 rows at 28 a part give 69 / 28 + 1 = 3 parts; 32736 rows give 32735 / 28 + 1 = 1170.
long long totalParts(long long rows, const Params& p) {
    // Integer division truncates towards zero: an empty key is one part.
    return (rows - 1) / partSize(p) + 1;
}

// 37 rows at 4 a ticket give 36 / 4 + 1 = 10. Zero rows give 1, so an empty key still prices one
// Joker ticket.
long long ticketsFor(long long rows, int fieldsPerTicket) { return (rows - 1) / std::max(1, fieldsPerTicket) + 1; }

// The size is clamped to 0..rest.size(): 70 rows taken 28 at a time give parts of 28, 28 and 14,
// and an empty rest yields an empty part.
QStringList takePart(QStringList& rest, long long size) {
    const qsizetype n = qsizetype(std::clamp<long long>(size, 0, rest.size()));
    QStringList part = rest.mid(0, n);
    rest.erase(rest.begin(), rest.begin() + n);
    return part;
}

// With 50 draws, stake 2 and extras 1 and 4, every line starts "PT50,2," and every field ends
// "B,1,4,".
QStringList quickTicketLines(const QStringList& rows, const Choices& c, int fieldsPerTicket) {
    const QString drawItem = QStringLiteral("PT") + QString::number(c.draws);
    const QString stakeItem = QString::number(c.stake);
    const QString lineStart = drawItem + QLatin1Char(',') + stakeItem + QLatin1Char(',');
    // What stands before a further field: the comma after the last extra number is already there,
    // then an empty item and the stake item with its comma.
    const QString nextField = QLatin1Char(',') + stakeItem + QLatin1Char(',');
    QString fieldEnd = QStringLiteral("B,");
    for (int k = 0; k < 4; ++k)
        if (c.extras[size_t(k)]) fieldEnd += QString::number(k + 1) + QLatin1Char(',');

    QStringList lines;
    QString line = lineStart;
    int fields = 0;
    for (const QString& row : rows) {
        for (int j = 1; j <= kNumbersPerRow; ++j) {
            // A non-finite value is written as 0, and a fractional one is truncated.
            const double v = val(QStringView(mid(row, 3 * j - 2, 2)).toString().remove(QLatin1Char(' ')));
            line += QString::number(std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0LL);
            line += QLatin1Char(',');
        }
        line += fieldEnd;
        // A full ticket drops its trailing comma and starts a new line. Otherwise ",2," follows,
        // so the next field comes after "B,1,4,,2,".
        if (++fields == fieldsPerTicket) {
            line.chop(1);
            lines << line;
            line = lineStart;
            fields = 0;
        } else {
            line += nextField;
        }
    }
    // For 5 rows at 4 a ticket, the second line holds one field: "…,B,1,4,,2," loses its last four
    // characters and ends "…,B,1,4".
    if (fields != 0) {
        // Drop what was appended for a next field that does not come: the final comma, the empty
        // item and the stake item with its comma.
        line.chop(1 + nextField.size());
        lines << line;
    }
    return lines;
}

QString quickTicketText(const QStringList& lines) {
    QString text;
    // CR LF follows the last line too.
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    return text;
}

QString instructionMessage() {
    return QStringLiteral("A program most icon állapotban a TÁLCÁRA kerül !") + kCr + kCr +
           QStringLiteral("A vágólap tartalmát a  Ctrl/V  billentyűk egyidejű lenyomásával, vagy az egér jobb") + kCr +
           QStringLiteral("gomb, beillesztést választva, másolhatja az SZRT. gyors szelvény kitöltési fogadó") + kCr +
           QStringLiteral("mezőjébe, a beviteli mezőre klikkelést követően.") + kCr + kCr +
           QStringLiteral("Ezek után klikkeljen a KOSÁRBA TESZEM nyomógombra, majd térjen vissza a FŐOLDALra") + kCr +
           QStringLiteral("és klikkeljen A KOSÁR TARTALMÁNAK JÁTÉKBA KÜLDÉSE nyomógombra.") + kCr + kCr +
           QStringLiteral("Visszatérés a programba: a tálcán lévő iconra történő klikkeléssel.");
}

}  // namespace dz::ticketclip
