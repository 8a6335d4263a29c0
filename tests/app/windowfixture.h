#pragma once

#include "app/activationrule.h"
#include "app/dialogs.h"
#include "app/platecanvas.h"
#include "app/tablepane.h"
#include "app/tform1.h"
#include "app/updown.h"

#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cercles::testing {

// Answers the window's modal dialogs from queues, and keeps what it was asked.
class FakeDialogs final : public Dialogs {
public:
    std::optional<QColor> askColour(QWidget*, const QColor& initial) override
    {
        colourAsked.push_back(initial);
        if (colourAnswers.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        const std::optional<QColor> answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }

    std::optional<QString> askSavePath(QWidget*, const SaveQuestion& question) override
    {
        pathProposed.push_back(question.proposed);
        suffixes.push_back(question.defaultSuffix);
        overwriteConfirmed.push_back(question.confirmOverwrite);
        if (pathAnswers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        const std::optional<QString> answer = pathAnswers.front();
        pathAnswers.pop_front();
        return answer;
    }

    // The window's tests open none of the preview's dialogs.
    std::optional<FileChoice> askSaveFile(QWidget*, const FileQuestion&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    std::optional<FileChoice> askOpenFile(QWidget*, const FileQuestion&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected question";
        return false;
    }
    bool askPrintSettings(QWidget*, QPrinter&, int) override
    {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    std::unique_ptr<JobProgress> showProgress(QWidget*, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected progress window";
        return nullptr;
    }
    void showError(QWidget*, const QString& title, const QString& message) override
    {
        errorTitles.push_back(title);
        errors.push_back(message);
    }

    void showAbout(QWidget*, const QString& title, const QString& text) override
    {
        aboutTitles.push_back(title);
        abouts.push_back(text);
    }

    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<QString>> pathAnswers;
    std::vector<QColor> colourAsked;
    std::vector<QString> pathProposed;
    std::vector<QString> suffixes;
    std::vector<bool> overwriteConfirmed;
    std::vector<QString> errorTitles;
    std::vector<QString> errors;
    std::vector<QString> aboutTitles;
    std::vector<QString> abouts;
};

// What the engine alone gives for a run, to compare the window with.
struct EngineRun {
    LineStore rings;
    LineStore coordinates;
    std::string caption;
    QImage picture{PlateCanvas::kSize, PlateCanvas::kSize, QImage::Format_RGB32};
};

std::unique_ptr<EngineRun> engineRun(Arrangement arrangement, const char* outer, const char* hole,
                                     const char* gap, Colour colour = kRed);

// The window as the program starts it, with a comma as the decimal separator, shown and
// activated once.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* find(const char* name) const
    {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    QPushButton* pushButton(const char* name) const { return find<QPushButton>(name); }
    TablePane* pane(const char* name) const { return find<TablePane>(name); }
    QString caption() const { return find<QLabel>("A_NbTrou")->text(); }
    const QImage& picture() const { return find<PlateCanvas>("Pb1")->picture(); }
    std::vector<std::string> paneLines(const char* name) const;
    void click(const char* name) { pushButton(name)->click(); }

    // Expects the window to show what the engine gives for these inputs.
    void expectShows(Arrangement arrangement, const char* outer, const char* hole,
                     const char* gap, Colour colour);

    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

std::vector<std::string> linesOf(const LineStore& store);

} // namespace cercles::testing
