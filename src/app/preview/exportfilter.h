#pragma once

#include "report/reportoutput.h"

#include <QString>

namespace cercles {

// A format the preview's save offers: its description in the file dialog and its extension.
struct ExportFilter {
    report::ReportFormat format;
    QString description;
    QString extension;

    QString dialogFilter() const { return description + QStringLiteral(" (*.") + extension + ')'; }
};

} // namespace cercles
