#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace cercles::bench {

// The console report, followed by each benchmark's wall time as a ratio of the baseline's,
// both measured in this run: these machines are too noisy for absolute figures to compare.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline) : baseline_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            if (times_.count(name) == 0)
                order_.push_back(name);
            times_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string base;
        for (const std::string& name : order_)
            if (name.rfind(baseline_, 0) == 0)
                base = name;
        if (base.empty())
            return;
        std::printf("\nWall time against %s:\n", base.c_str());
        for (const std::string& name : order_)
            std::printf("  %-60s %.2fx\n", name.c_str(), times_[name] / times_[base]);
    }

private:
    std::string baseline_;
    std::vector<std::string> order_;
    std::map<std::string, double> times_;
};

} // namespace cercles::bench
