/*
 * Both functions end in report::writeReport(), one with content built from the run's tables, the
 * other with content read back from a saved report. needGuiApplication() comes before that call in
 * each.
 */
#include "runreport.h"

#include "guiapplication.h"

#include "report/reportcontent.h"
#include "report/reportfile.h"
#include "report/reportoutput.h"

namespace cercles::cli {

void writeRunReport(const std::string& path, const LayoutParameters& parameters,
                    std::string_view decimalSeparator, const LineStore& rings,
                    const LineStore& coordinates)
{
    needGuiApplication();
    report::writeReport(path, report::makeReportContent(parameters, decimalSeparator, rings,
                                                        coordinates));
}

void convertSavedReport(const std::string& source, const std::string& path)
{
    // Read first: if this throws, neither the application nor the output is touched.
    const report::ReportContent content = report::readReportFile(source);
    needGuiApplication();
    report::writeReport(path, content);
}

} // namespace cercles::cli
