#pragma once

#include "exportfilter.h"
#include "recentfile.h"
#include "reportpreview.h"

#include "app/dialogs.h"

#include "engine/linestore.h"
#include "report/reportcontent.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace cercles {

// A single-line text of the report's page header (QRLabel1..QRLabel3).
class ReportLabel {
public:
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& caption() const { return caption_; }

private:
    std::string caption_;
};

// A stretching multi-line text of the report (QrM1, QrM2).
class ReportMemo {
public:
    void setLines(const LineStore& lines) { report::copyLines(lines_, lines); }
    const LineStore& lines() const { return lines_; }

private:
    LineStore lines_;
};

class TF_Qr;

// Qr1, the report the form owns: a preview request lays its pages out afresh from the form's
// texts and shows them until the preview closes.
class BandedReport {
public:
    explicit BandedReport(TF_Qr& form) : form_(form) {}
    void preview();

private:
    TF_Qr& form_;
};

// The report form: never shown, it holds what the report prints and the formats its
// preview can save to. Its bands and their geometry are the report library's (PageHeaderBand1,
// DetailBand1, QRSubDetail1, QRSubDetail2 in report/reportgeometry.h).
class TF_Qr : public QWidget {
    Q_OBJECT

public:
    explicit TF_Qr(QWidget* parent = nullptr);
    ~TF_Qr() override;

    BandedReport Qr1{*this};
    ReportLabel QRLabel1;
    ReportLabel QRLabel2;
    ReportLabel QRLabel3;
    ReportMemo QrM1;
    ReportMemo QrM2;

    // In the order they were created; the preview's save offers the saved report first, then
    // these, then PDF.
    const ExportFilter QRTextFilter1;
    const ExportFilter QRCSVFilter1;
    const ExportFilter QRHTMLFilter1;

    // The report's current contents, copied.
    report::ReportContent content() const;

    // Lays the pages out afresh and shows them in the preview window, maximised and not
    // modal; returns once that window has closed, dispatching events meanwhile so that the
    // rest of the program stays usable. Called again while the preview is open, it shows the
    // refilled report in the same window, brings it forward and waits for it to close too.
    void preview();

    // The dialogs of the previews it opens from now on (Qt's own until set); they must
    // outlive the form.
    void setDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

    // The open preview window, if any.
    ReportPreview* previewWindow() const { return previewWindow_; }

private:
    QtDialogs qtDialogs_;
    Dialogs* dialogs_ = &qtDialogs_;
    // Where the next preview's file dialogs start.
    RecentFile recentFile_;
    QPointer<ReportPreview> previewWindow_;
};

// F_Qr: the report form, created at start-up right after the main window.
extern TF_Qr* F_Qr;

} // namespace cercles
