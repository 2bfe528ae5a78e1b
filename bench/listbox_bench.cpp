// The list box over a million lines made when read (keyeval's hit list after "Kezdés"): a shown
// list given the source, left to settle, then cleared; and on keyeval's own hit list at its cap,
// a PageDown against typed characters that start no line (a letter, a digit no date begins with),
// each answered and drawn.
#include "common/core/linesource.h"
#include "common/platform/widgets.h"
#include "keyeval/core/evaluation.h"
#include "keyeval/core/hitlist.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <benchmark/benchmark.h>

#include "bench/benchutil.h"

#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kLines = 1'000'000;

// Handles events until none is left (layouts, paints).
void settle() {
    for (int i = 0; i < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

void BM_ListBoxMillionLines(benchmark::State& state) {
    std::vector<int> records(kLines);
    std::iota(records.begin(), records.end(), 0);
    const auto source = std::make_shared<dz::RecordLines<int>>(
        std::move(records), [](const int& r) { return QStringLiteral("%1  %2").arg(r + 1, 7).arg(r % 90 + 1, 2); });
    const QString first = source->line(0);
    dz::ui::ListBox list;
    list.resize(300, 400);
    list.show();
    settle();
    for (auto _ : state) {
        list.setSource(source);
        settle();
        const bool shown = list.count() == kLines && list.topIndex() == 0 &&
                           list.indexAt(QPoint(1, 1)).data().toString() == first;
        list.clear();
        settle();
        if (!bench::require(state, shown, "a million lines shown from the first")) break;
    }
}
BENCHMARK(BM_ListBoxMillionLines)->Unit(benchmark::kMillisecond);

// keyeval's hit list at its cap: 25 plays a draw over 40 000 draws of 200 a day, in the order
// "Kezdés" lists them.
std::shared_ptr<const dz::keyeval::HitList> fullHitList() {
    constexpr int kPerDraw = 25, kDraws = kLines / kPerDraw;
    auto draws = std::make_shared<dz::keyeval::PeriodDraws>();
    draws->span.reached = draws->span.any = true;
    draws->span.last = kDraws - 1;
    draws->span.recordsRead = kDraws;
    std::vector<dz::keyeval::Hit> hits;
    hits.reserve(kLines);
    for (int d = 0; d < kDraws; ++d) {
        const int day = d / 200;
        char key[13];
        std::snprintf(key, sizeof key, "%04d%02d%02d %03d", 2005 + day / 360, day / 30 % 12 + 1, day % 30 + 1, d % 200 + 1);
        std::array<char, 12> k;
        std::copy(key, key + 12, k.begin());
        draws->keys.push_back(k);
        draws->keySizes.push_back(12);
        draws->keyLines.push_back(size_t(d));
        for (int i = 0; i < kPerDraw; ++i)
            hits.emplace_back(uint32_t(d), uint32_t(i * 1301 % 32736), uint32_t(4 + i % 5), i % 3 == 0);
    }
    return std::make_shared<dz::keyeval::HitList>(std::move(draws), std::move(hits));
}

// The list shown over the hit list, its line 10 current; a key typed into it a round, answered
// and drawn.
void typeIntoHitList(benchmark::State& state, Qt::Key key, const QString& text) {
    const auto hits = fullHitList();
    if (!bench::require(state, hits->line(0).startsWith(QStringLiteral("2005 01 01")), "the hit lines carry their draws' dates"))
        return;
    dz::ui::ListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.resize(300, 400);
    list.show();
    list.setSource(hits);
    list.setListIndex(10);
    settle();
    const bool pages = key == Qt::Key_PageDown;
    int before = list.currentIndex().row();
    // Each key a search of its own: typed after the key search interval has passed.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(0);
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(2);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&list, &press);
        settle();
        const int now = list.currentIndex().row();
        const bool answered = pages ? now > before && now < kLines - 1 : now == before;
        if (!bench::require(state, list.count() == kLines && answered,
                            pages ? "PageDown moves a page down" : "a text no line starts with moves nothing"))
            break;
        before = now;
    }
    QApplication::setKeyboardInputInterval(interval);
}

void BM_HitListPageDown(benchmark::State& state) { typeIntoHitList(state, Qt::Key_PageDown, QString()); }
BENCHMARK(BM_HitListPageDown)->Unit(benchmark::kMillisecond);

void BM_HitListTypedLetter(benchmark::State& state) { typeIntoHitList(state, Qt::Key_K, QStringLiteral("k")); }
BENCHMARK(BM_HitListTypedLetter)->Unit(benchmark::kMillisecond);

void BM_HitListTypedDigitNoDateStartsWith(benchmark::State& state) {
    typeIntoHitList(state, Qt::Key_9, QStringLiteral("9"));
}
BENCHMARK(BM_HitListTypedDigitNoDateStartsWith)->Unit(benchmark::kMillisecond);

}  // namespace
