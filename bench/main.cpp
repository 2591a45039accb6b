// Runs the comparison benchmarks, then prints one summary row per operation:
// korvel's median, the best peer's median and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifndef KORVEL_BENCH_FLAGS
// Fallback when the build does not define the macro. A definition must be a string literal, since
// it is passed to a %s in the summary header.
#define KORVEL_BENCH_FLAGS "the build type's flags"
#endif

namespace {

// One summary line's data. The map iterates in name order, so references print alphabetically and,
// on an exact tie, the alphabetically first peer is named best.
struct Row {
    std::map<std::string, double> nanoseconds; // per implementation
};

// Benchmarks report in their own unit, so times must be brought to one unit before they are
// compared: 2.5 in microseconds becomes 2500.
double ToNanoseconds(double t, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return t;
    case benchmark::kMicrosecond:
        return t * 1e3;
    case benchmark::kMillisecond:
        return t * 1e6;
    case benchmark::kSecond:
        return t * 1e9;
    }
    return t;
}

// Picks the unit by magnitude: 1234.5 gives "1.23 us" and 4000000 gives "4.000 ms".
std::string FormatTime(double ns) {
    char text[32];
    if (ns < 1e3) {
        std::snprintf(text, sizeof text, "%.2f ns", ns);
    } else if (ns < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
    }
    return text;
}

// These implementations are shown in the reference column and never compete for best peer.
bool IsReference(const std::string& impl) {
    return impl == "copy" || impl == "loop";
}

// Shows the usual console output and keeps each benchmark's median (or its
// only run, without repetitions) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the individual runs are skipped and only the median aggregate is
            // kept; without them there is no aggregate, so the single run stands in.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // Tested before the filter below, so an error in any repetition is noticed and its run
            // never reaches the summary.
            if (run.error_occurred) {
                failed_ = true;
                continue;
            }
            if (!(median || single)) {
                continue;
            }
            Record(run);
        }
    }

    /// True when a benchmark stopped with an error, such as a peer whose
    /// result disagrees with korvel's.
    bool Failed() const { return failed_; }

    void PrintSummary() {
        // In the order the benchmarks were registered, whatever order the
        // repetitions ran in.
        std::sort(order_.begin(), order_.end(), [this](const std::string& a, const std::string& b) {
            // at() cannot miss, because Record adds an operation to order_ and first_ together.
            return first_.at(a) < first_.at(b);
        });
        std::printf("\nSummary (medians; peers compiled with %s; korvel as built)\n",
                    KORVEL_BENCH_FLAGS);
        std::printf("%-36s %12s %12s  %-20s %6s  %s\n", "operation", "korvel", "best peer",
                    "(peer)", "ratio", "reference");
        for (const std::string& op : order_) {
            PrintRow(op, rows_.at(op));
        }
    }

private:
    // Splits the name at its first slash: "TransformPoints/eigen-lazy" goes to row
    // "TransformPoints", entry "eigen-lazy". An argument of 8 would make the row "TransformPoints
    // n=8". Names without a slash are left out.
    void Record(const Run& run) {
        const std::string& name = run.run_name.function_name;
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos) {
            return;
        }
        std::string op = name.substr(0, slash);
        if (!run.run_name.args.empty()) {
            op += " n=" + run.run_name.args;
        }
        const std::string impl = name.substr(slash + 1);
        if (rows_.find(op) == rows_.end()) {
            order_.push_back(op);
            first_[op] = Position(run);
        } else {
            // Keeps the earliest position among the operation's implementations, whichever of them
            // reports first.
            first_[op] = std::min(first_[op], Position(run));
        }
        rows_[op].nanoseconds[impl] = ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit);
    }

    static void PrintRow(const std::string& op, const Row& row) {
        const auto korvel = row.nanoseconds.find("korvel");
        double best = std::numeric_limits<double>::infinity();
        std::string bestName = "-";
        std::string references;
        for (const auto& [impl, ns] : row.nanoseconds) {
            if (impl == "korvel") {
                continue;
            }
            if (IsReference(impl)) {
                references += impl + " " + FormatTime(ns);
                if (korvel != row.nanoseconds.end() && impl == "copy") {
                    char pct[32];
                    // Copy's time over korvel's: with copy at 500 ns and korvel at 1000 ns, korvel
                    // runs at 50% of the copy's speed.
                    std::snprintf(pct, sizeof pct, " (korvel at %.0f%%)",
                                  100.0 * ns / korvel->second);
                    references += pct;
                }
                references += "  ";
            } else if (ns < best) {
                best = ns;
                bestName = impl;
            }
        }
        const std::string korvelText =
            korvel == row.nanoseconds.end() ? "-" : FormatTime(korvel->second);
        const std::string bestText = bestName == "-" ? "-" : FormatTime(best);
        char ratio[16] = "-";
        if (korvel != row.nanoseconds.end() && bestName != "-") {
            // Below 1 means korvel is faster: 500 ns against a best peer of 1000 ns prints 0.50.
            // Without korvel or any peer the dash remains.
            std::snprintf(ratio, sizeof ratio, "%.2f", korvel->second / best);
        }
        std::printf("%-36s %12s %12s  %-20s %6s  %s\n", op.c_str(), korvelText.c_str(),
                    bestText.c_str(), ("(" + bestName + ")").c_str(), ratio, references.c_str());
    }

    // Registration order of a benchmark instance: its family, then its
    // argument.
    static std::pair<std::int64_t, std::int64_t> Position(const Run& run) {
        // Pairs compare by family first, then by instance within the family.
        return {run.family_index, run.per_family_instance_index};
    }

    bool failed_ = false;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> first_;
    std::vector<std::string> order_;
    std::map<std::string, Row> rows_;
};

} // namespace

// Initialize consumes the library's flags, and anything left over ends the program with 1. The
// summary must follow the run, which fills the reporter. A failed benchmark also yields exit code
// 1, after the summary is printed.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
