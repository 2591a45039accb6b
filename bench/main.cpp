// Runs the comparison benchmarks, then prints one summary row per operation:
// korvel's median, the best peer's median and their ratio, each median with
// the coefficient of variation of its repetitions; a row whose korvel or
// best peer varies by more than 10% is flagged.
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

struct Row {
    std::map<std::string, double> nanoseconds; // per implementation
    std::map<std::string, double> variation;   // coefficient of variation, a fraction
};

// Spread above which a row's figures are not to be trusted.
constexpr double kNoisyVariation = 0.10;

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

// "copy" is memcpy of the input, "loop" korvel's scalar operator in a loop,
// "call" korvel's product called through the library where the headers
// would inline it.
bool IsReference(const std::string& impl) {
    return impl == "copy" || impl == "loop" || impl == "call";
}

// Shows the usual console output, without colour codes, and keeps each
// benchmark's median (or its only run, without repetitions) and coefficient
// of variation for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv" &&
                !run.error_occurred) {
                RecordVariation(run);
                continue;
            }
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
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
            return first_.at(a) < first_.at(b);
        });
        std::printf("\nSummary (medians; peers compiled with %s; korvel as built)\n",
                    KORVEL_BENCH_FLAGS);
        std::printf("%-36s %12s %6s %12s %6s  %-20s %6s  %s\n", "operation", "korvel", "cv",
                    "best peer", "cv", "(peer)", "ratio", "reference");
        for (const std::string& op : order_) {
            Row& row = rows_.at(op);
            row.variation = variation_[op];
            PrintRow(op, row);
        }
        std::printf("(cv: coefficient of variation over the repetitions; ! marks a row whose "
                    "korvel or best peer varies by more than %.0f%%)\n",
                    100.0 * kNoisyVariation);
    }

private:
    // The operation (with its argument) and the implementation of a run.
    static bool Split(const Run& run, std::string& op, std::string& impl) {
        const std::string& name = run.run_name.function_name;
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos) {
            return false;
        }
        op = name.substr(0, slash);
        if (!run.run_name.args.empty()) {
            op += " n=" + run.run_name.args;
        }
        impl = name.substr(slash + 1);
        return true;
    }

    // The coefficient of variation is a ratio: the aggregate carries it as
    // its accumulated time, unscaled.
    void RecordVariation(const Run& run) {
        std::string op, impl;
        if (Split(run, op, impl)) {
            variation_[op][impl] = run.real_accumulated_time;
        }
    }

    void Record(const Run& run) {
        std::string op, impl;
        if (!Split(run, op, impl)) {
            return;
        }
        if (rows_.find(op) == rows_.end()) {
            order_.push_back(op);
            first_[op] = Position(run);
        } else {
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
            std::snprintf(ratio, sizeof ratio, "%.2f", korvel->second / best);
        }
        const auto variation = [&row](const std::string& impl) {
            const auto v = row.variation.find(impl);
            return v == row.variation.end() ? -1.0 : v->second;
        };
        const double korvelCv = variation("korvel"), peerCv = variation(bestName);
        const auto cvText = [](double cv) {
            char text[16] = "-";
            if (cv >= 0.0) {
                std::snprintf(text, sizeof text, "%.1f%%", 100.0 * cv);
            }
            return std::string(text);
        };
        const bool noisy = korvelCv > kNoisyVariation || peerCv > kNoisyVariation;
        std::printf("%-36s %12s %6s %12s %6s  %-20s %6s%s %s\n", op.c_str(), korvelText.c_str(),
                    cvText(korvelCv).c_str(), bestText.c_str(), cvText(peerCv).c_str(),
                    ("(" + bestName + ")").c_str(), ratio, noisy ? "!" : " ", references.c_str());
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
    std::map<std::string, std::map<std::string, double>> variation_;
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
