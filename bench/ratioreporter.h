#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace cercles::bench {

// Google Benchmark's own report, in the format --benchmark_format asks for (--benchmark_out
// still writes its file), followed by each benchmark's wall time as a ratio of the
// baseline's, both measured in this run: these machines are too noisy for absolute figures to
// compare. After a console report the ratios go to the same output; after a JSON or CSV one
// they go to the error output, so that the standard output stays that format alone.
class RatioReporter final : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(std::string baseline)
        : standard_(*benchmark::CreateDefaultDisplayReporter()), baseline_(std::move(baseline))
    {
    }

    bool ReportContext(const Context& context) override
    {
        return standard_.ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        standard_.ReportRuns(runs);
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
        standard_.Finalize();
        std::string base;
        for (const std::string& name : order_)
            if (name.rfind(baseline_, 0) == 0)
                base = name;
        if (base.empty())
            return;
        const bool console = dynamic_cast<benchmark::ConsoleReporter*>(&standard_) != nullptr;
        std::ostream& out = console ? standard_.GetOutputStream() : standard_.GetErrorStream();
        out << "\nWall time against " << base << ":\n";
        char line[128];
        for (const std::string& name : order_) {
            std::snprintf(line, sizeof line, "  %-60s %.2fx\n", name.c_str(),
                          times_[name] / times_[base]);
            out << line;
        }
        out.flush();
    }

private:
    benchmark::BenchmarkReporter& standard_; // owned by the library
    std::string baseline_;
    std::vector<std::string> order_;
    std::map<std::string, double> times_;
};

} // namespace cercles::bench
