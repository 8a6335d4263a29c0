#include "runreport.h"

#include "report/reportcontent.h"
#include "report/reportoutput.h"

#include <QGuiApplication>

#include <memory>

namespace cercles::cli {

void writeRunReport(const std::string& path, const LayoutParameters& parameters,
                    std::string_view decimalSeparator, const LineStore& rings,
                    const LineStore& coordinates)
{
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "cercles-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    report::writeReport(path, report::makeReportContent(parameters, decimalSeparator, rings,
                                                        coordinates));
}

} // namespace cercles::cli
