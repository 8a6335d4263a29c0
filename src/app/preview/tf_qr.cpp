/*
 * Gathers the report form's labels and memos into one content value and shows it in a preview
 * window that is created on demand and reused while it exists. BandedReport::preview() forwards to
 * the form, whose preview() refills the window, then waits in a local event loop until it closes.
 */
#include "tf_qr.h"

#include "qtsupport/qtext.h"
#include "report/reportfile.h"

#include <QEventLoop>

namespace cercles {

TF_Qr* F_Qr = nullptr;

void BandedReport::preview()
{
    form_.preview();
}

TF_Qr::TF_Qr(QWidget* parent)
    : QWidget(parent),
      QRTextFilter1{report::ReportFormat::Text, QStringLiteral("Texte"), QStringLiteral("txt")},
      QRCSVFilter1{report::ReportFormat::Csv,
                   QStringLiteral("CSV (valeurs séparées par des virgules)"),
                   QStringLiteral("csv")},
      QRHTMLFilter1{report::ReportFormat::Html, QStringLiteral("HTML"), QStringLiteral("html")}
{
    setWindowTitle(QStringLiteral("Impression"));
    QRLabel1.setCaption("QRLabel1");
    QRLabel2.setCaption("QRLabel2");
    QRLabel3.setCaption("QRLabel3");
}

TF_Qr::~TF_Qr()
{
    // The window has no parent to delete it and keeps a pointer to recentFile_, so it must go
    // before the form's members do.
    delete previewWindow_.data();
}

report::ReportContent TF_Qr::content() const
{
    report::ReportContent content;
    content.labels = {QRLabel1.caption(), QRLabel2.caption(), QRLabel3.caption()};
    report::copyLines(content.rings, QrM1.lines());
    report::copyLines(content.coordinates, QrM2.lines());
    return content;
}

void TF_Qr::preview()
{
    if (!previewWindow_) {
        previewWindow_ = new ReportPreview(
            {{report::ReportFormat::Saved, QStringLiteral("Rapport Cercles"),
              toQString(report::kReportFileExtension)},
             QRTextFilter1,
             QRCSVFilter1,
             QRHTMLFilter1,
             {report::ReportFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("pdf")}},
            *dialogs_);
        previewWindow_->setRecentFile(&recentFile_);
    }
    QPointer<ReportPreview> window = previewWindow_;
    window->setContent(content());
    window->showMaximized();
    window->raise();
    window->activateWindow();

    QEventLoop loop;
    connect(window, &ReportPreview::closed, &loop, &QEventLoop::quit);
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window hidden while it was being shown may have sent closed() before the connections above
    // existed; waiting for it then would never end.
    if (window && window->isVisible())
        loop.exec();
}

} // namespace cercles
