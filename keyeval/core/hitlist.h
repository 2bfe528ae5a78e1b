// The hit list of "Kezdés" as records: one Hit a listed play, a few bytes each, its line made when
// a view, a copy or assistive technology reads it. "Találat" and "Húzás" sort the records.
#pragma once
#include "keyeval/core/evaluation.h"

#include "common/core/linesource.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace dz::keyeval {

// Text of a hit list line: date "0000 00 00", the draw piece, the mark, the row in signed form.
QString hitLine(std::string_view drawKey, const Hit& hit);
// The date piece ("0000 00 00" of the key's first 8 characters by value) and the draw piece (its
// last 4 characters) that begin a hit list line: 14 characters for a full key.
QString keyPieces(std::string_view drawKey);
// The tally lines of List2 (before sorting).
QStringList tallyLines(const EvaluationResult& r);

// The indexes of hit list lines in the order of "Találat" (by hit class, characters 18 and 19, then
// by the whole line) or of "Húzás" (by the whole line); lines of equal text keep their order.
std::vector<size_t> textOrder(const QStringList& lines, bool byClass);

class HitList : public LineSource {
public:
    HitList(std::shared_ptr<const PeriodDraws> draws, std::vector<Hit> hits);

    int count() const override { return int(hits_.size()); }
    QString line(int i) const override;
    // From the records: the lines of one draw begin alike, with its date and draw pieces, and no
    // line of a key whose date part is eight digits begins with anything but a date.
    int findPrefix(QStringView prefix, int from, int to, Qt::CaseSensitivity cs) const override;
    const std::vector<Hit>& hits() const { return hits_; }
    // Characters 18 and 19 of line i: the hit count and "+" or a blank, the class the lines
    // are ordered and selected by.
    QString classText(int i) const;

    // "Találat": by class (characters 18 and 19), then by the whole line. "Húzás": by the whole
    // line, that is by date and draw, then mark and row text. Lines of equal text keep their order.
    std::shared_ptr<const HitList> byClass() const { return sorted(true); }
    std::shared_ptr<const HitList> byDraw() const { return sorted(false); }

private:
    std::shared_ptr<const HitList> sorted(bool classFirst) const;
    // Whether every line's key has eight digits for its date (found at the first search).
    bool allPlain() const;
    std::shared_ptr<const PeriodDraws> draws_;
    std::vector<Hit> hits_;
    mutable std::once_flag plainFound_;
    mutable bool allPlain_ = false;
};

}  // namespace dz::keyeval
