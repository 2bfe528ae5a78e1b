// The figures of vazoz's recording grid and shipped keys window:
//   a 999-row key loaded into the grid                       < 50 ms
//   the same grid checked and saved (file and pointer)       < 50 ms
//   1000 descriptions read and listed sorted, and the count-first view built   < 50 ms each
#include "common/core/folder.h"
#include "common/core/keyfile.h"
#include "csere/core/recordgrid.h"
#include "csere/core/shipped.h"
#include "common/core/textfile.h"
#include "common/platform/widgets.h"
#include "csere/ui/shippedkeyswindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/benchutil.h"

namespace {

// Builds 999 identical rows, each of eight blank-separated two-digit fields ended by CR LF, so a
// correct load reports exactly 999 rows.
std::string fullKey() {
    std::string s;
    for (int r = 0; r < 999; ++r) s += "01 03 05 07 09 11 13 20 \r\n";
    return s;
}

void BM_GridLoad999(benchmark::State& state) {
    const std::string bytes = fullKey();
    // The grid is built once, outside the loop, so each iteration times only a reload into the
    // same grid.
    dz::csere::RecordGrid g;
    for (auto _ : state) {
        auto r = g.load(bytes);
        benchmark::DoNotOptimize(r.rows);
        // A wrong row count ends the run at once instead of timing a wrong result.
        if (!bench::requireCount(state, r.rows, 999, "rows read")) break;
    }
}
BENCHMARK(BM_GridLoad999)->Unit(benchmark::kMillisecond);

void BM_GridSave999(benchmark::State& state) {
    // The temporary directory is removed when the benchmark returns, taking the saved key and the
    // pointer with it.
    QTemporaryDir dir;
    dz::csere::RecordGrid g;
    g.load(fullKey());
    const QString path = dir.path() + QStringLiteral("/tkulcs.txt");
    for (auto _ : state) {
        // A false check() counts as passing; through the short-circuit a failed check skips the
        // save and leaves the loop.
        if (!bench::require(state, !g.check(), "check failed") ||
            !bench::require(state, dz::key::saveRows(path, g.keyRows()), "save failed"))
            break;
        dz::key::writeLastKeyPointer(dir.path(), path);
    }
    // Checked once after the loop: the file must hold 999 lines, and the pointer read back must
    // name the saved path.
    bench::requireCount(state, bench::fileLines(path), 999, "rows saved");
    bench::require(state, dz::key::readLastKeyPointer(dir.path()) == path, "pointer not written");
}
BENCHMARK(BM_GridSave999)->Unit(benchmark::kMillisecond);

// A temporary program folder whose kulcsp/vevud.inf holds 1000 description lines, written from
// index 999 down to 0, so that listing them sorted has work to do.
struct Descriptions {
    QTemporaryDir dir;
    Descriptions() {
        QDir(dir.path()).mkdir(QStringLiteral("kulcsp"));
        QStringList lines;
        // For i = 7 this gives "812k0007.txt 8-ös kulcs, leírás 0007": 5+7%4 is 8, and 5+7%16 is
        // 12.
        for (int i = 999; i >= 0; --i)
            lines << QStringLiteral("%1%2k%3.txt %4-ös kulcs, leírás %3")
                         .arg(5 + i % 4)
                         .arg(5 + i % 16, 2, 10, QLatin1Char('0'))
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .arg(5 + i % 4);
        dz::writeLines(dir.path() + QStringLiteral("/kulcsp/vevud.inf"), lines);
        dz::setProgramFolder(dir.path());
    }
    // Clearing the program folder keeps later benchmarks from using the removed directory.
    ~Descriptions() { dz::setProgramFolder(QString()); }
};

void BM_ShippedList1000(benchmark::State& state) {
    Descriptions d;
    for (auto _ : state) {
        // A fresh window each iteration times building and filling the list; processEvents lets
        // the show finish before the count.
        dz::csere::ShippedKeysWindow w;
        w.show();
        QApplication::processEvents();
        if (!bench::requireCount(state, w.findChild<dz::ui::ListBox*>(QStringLiteral("List1"))->count(), 1000, "descriptions listed"))
            break;
    }
}
BENCHMARK(BM_ShippedList1000)->Unit(benchmark::kMillisecond);

void BM_ShippedCountFirst1000(benchmark::State& state) {
    Descriptions d;
    // The window is built once, so only switching views is timed.
    dz::csere::ShippedKeysWindow w;
    w.show();
    QApplication::processEvents();
    auto* list = w.findChild<dz::ui::ListBox*>(QStringLiteral("List1"));
    for (auto _ : state) {
        // Each iteration rebuilds the list twice, into the count-first view and back.
        w.Option1_Click(1);
        QApplication::processEvents();
        if (!bench::requireCount(state, list->count(), 1000, "count-first rows")) break;
        w.Option1_Click(0);
        QApplication::processEvents();
    }
    bench::requireCount(state, list->count(), 1000, "descriptions listed");
}
BENCHMARK(BM_ShippedCountFirst1000)->Unit(benchmark::kMillisecond);

}  // namespace
