#include "runreport.h"

#include "report/reportcontent.h"
#include "report/reportfile.h"
#include "report/reportoutput.h"

#include <QGuiApplication>

#include <memory>

namespace cercles::cli {

namespace {

// The fonts that lay the report out need a QGuiApplication.
std::unique_ptr<QGuiApplication> startGuiApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cercles-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

void writeRunReport(const std::string& path, const LayoutParameters& parameters,
                    std::string_view decimalSeparator, const LineStore& rings,
                    const LineStore& coordinates)
{
    const auto application = startGuiApplication();
    report::writeReport(path, report::makeReportContent(parameters, decimalSeparator, rings,
                                                        coordinates));
}

void convertSavedReport(const std::string& source, const std::string& path)
{
    const report::ReportContent content = report::readReportFile(source);
    const auto application = startGuiApplication();
    report::writeReport(path, content);
}

} // namespace cercles::cli
