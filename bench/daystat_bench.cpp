// daystat over a real-sized history: the two cuts of "vevud.dat", and each analysis with
// daystat's rules beside the same analysis with drawstat's, over the same 1.5 M-draw file.
#include "daystat/core/cut.h"
#include "drawstat/core/distributions.h"
#include "drawstat/core/intervals.h"
#include "daystat/core/profile.h"
#include "drawstat/core/skips.h"
#include "common/core/textfile.h"
#include "common/platform/widgets.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/backtestpass.h"
#include "bench/benchutil.h"

namespace {

// The drawstat rules are the defaults of Rules. The daystat rules are copied from daystat's
// profile when the program starts.
const dz::drawstat::Rules kDrawstat{};
const dz::drawstat::Rules kDaystat = dz::daystat::profile().rules;
// Benchmarks registered with Arg(0) and Arg(1) run each analysis twice: 0 selects drawstat's rules
// and any non-zero argument selects daystat's. Only call this from benchmarks that were given an
// argument.
const dz::drawstat::Rules& rulesOf(const benchmark::State& st) { return st.range(0) ? kDaystat : kDrawstat; }

QString outFile() {
    // The directory is created at the first call and kept until the program exits. Both cut
    // benchmarks therefore overwrite one file, and each checks it after its own loop.
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/vevud.dat");
}

// "Húzás szám" with 264: count, cut, replace.
void BM_CutLast264(benchmark::State& st) {
    for (auto _ : st) {
        const auto count = dz::daystat::countFileRecords(bench::historyFile());
        // Each iteration counts the records and then cuts. The loop stops at the first run where
        // the count comes back empty or the cut is not Written.
        const auto cut = dz::daystat::cutLast(bench::historyFile(), 264, outFile());
        if (!bench::require(st, count && cut.outcome == dz::daystat::CutOutcome::Written, "cut not written")) break;
        benchmark::DoNotOptimize(count);
    }
    // The file must hold 264 lines, or every draw when the history is shorter. For example, a
    // 100-draw history expects 100.
    bench::requireCount(st, bench::fileLines(outFile()), std::min(264LL, bench::historyDraws()), "draws cut");
}

// "Leválogat" over the last day of the history.
void BM_CutOneDayRange(benchmark::State& st) {
    const auto bounds = dz::daystat::fileHistoryBounds(bench::historyFile());
    // The history must be readable and must hold at least one draw.
    if (!bench::require(st, bounds && *bounds, "no draws to cut")) return;
    // The day is the first 8 characters of the last draw's key. The range from that day with "
    // 001" to that day with " 264" selects its draws.
    const std::string day = (*bounds)->last.key.substr(0, 8);
    long long count = 0;
    for (auto _ : st) {
        const auto cut = dz::daystat::cutRange(bench::historyFile(), day + " 001", day + " 264", outFile());
        // Only the last iteration's line count is kept. After the loop it must be non-zero and
        // equal to the lines in the written file.
        count = cut.lines;
        if (!bench::require(st, cut.outcome == dz::daystat::CutOutcome::Written, "cut not written")) break;
    }
    bench::requireSome(st, count, "draws of the day");
    bench::requireCount(st, bench::fileLines(outFile()), count, "draws cut");
}

// Arg 0: drawstat's rules (with its class lists); 1: daystat's. W as Start sets it.
template <class Pass>
void classPass(benchmark::State& st, Pass pass) {
    // The lists are built once, outside the loop. Each iteration only replaces their sources, so
    // building the widgets is not timed.
    dz::ui::ListBox list2;
    std::array<dz::ui::ListBox, 9> list5;
    for (auto _ : st) {
        const auto f = bench::openHistory();
        const dz::drawstat::ClassResult r = pass(f, bench::windowStart(), rulesOf(st));
        list2.setSource(r.lines);
        // The nine lists match the class results by index, 0 to 8.
        for (size_t k = 0; k < 9; ++k) list5[k].setSource(r.classes[k]);
        if (!bench::requireSome(st, static_cast<long long>(r.lines->records().size()), "draws listed")) break;
    }
}
void BM_Identity(benchmark::State& st) { classPass(st, dz::drawstat::identityDistribution); }
void BM_Runs(benchmark::State& st) { classPass(st, dz::drawstat::adhesionDistribution); }

void BM_Backtest(benchmark::State& st) { bench::backtestPass(st, rulesOf(st).backtestFromWindow); }

void BM_Interval(benchmark::State& st) {
    dz::ui::ListBox l1, l2, l3(nullptr, true);
    for (auto _ : st) {
        const auto f = bench::openHistory();
        auto r = dz::drawstat::intervalPatterns(f, bench::windowStart(), rulesOf(st).intervalTallyJoined);
        l1.setItems(std::move(r.draws));
        l2.setItems(std::move(r.byCode));
        l3.setItems(std::move(r.byFrequency));
        // The draw list must hold exactly the draws of the window.
        if (!bench::requireCount(st, l1.count(), bench::windowDraws(), "draws listed")) break;
    }
}

void BM_LifePath(benchmark::State& st) {
    dz::ui::ListBox l1, l2;
    for (auto _ : st) {
        const auto f = bench::openHistory();
        // This traces the number 7. When the rules list every draw, the trace starts at 0 instead
        // of at the window's start.
        auto r = dz::drawstat::lifePath(f, 7, rulesOf(st).lifePathListsAll ? 0 : bench::windowStart());
        l1.setSource(std::move(r.appearances));
        l2.setItems(std::move(r.distribution));
        // the closing line and at least one appearance
        if (!bench::require(st, l1.count() > 1 && l2.count() > 0, "no appearances")) break;
    }
}

}  // namespace

BENCHMARK(BM_CutLast264)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOneDayRange)->Unit(benchmark::kMillisecond);
// Each analysis is registered twice, once per rule set.
BENCHMARK(BM_Identity)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Runs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backtest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interval)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LifePath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
