// The main of the benchmarks that show windows or draw with Qt: the application object is main's own,
// made before the first benchmark and gone before the program's statics, which Qt's own teardown
// needs. Offscreen unless the caller chose a platform. varnel_bench's QT option links it in place of
// the benchmark library's main.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
