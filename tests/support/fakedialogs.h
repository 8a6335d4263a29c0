/*
 * Stands in for the program's dialogs in window tests, so that nothing waits for a user. The base
 * class turns a call for a dialog the window should not open into a test failure and gives back an
 * empty or negative result. The derived class replaces this for the dialogs the window does open:
 * a call records what was asked, then takes the next answer from that dialog's queue, or fails if
 * the queue is empty. A test therefore fills the queues before it acts and reads the records
 * afterwards.
 */
#pragma once

#include "app/dialogs.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace cercles::testing {

// The window's dialogs only: the window's tests open none of the preview's, each of which is a
// failure.
class WindowDialogs : public Dialogs {
public:
    std::optional<FileChoice> askSaveFile(QWidget*, const FileQuestion&) override
    {
        // ADD_FAILURE marks the test as failed without stopping it, so the caller still needs a
        // result to go on with.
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
    std::optional<drill::DrillParameters> askDrillParameters(QWidget*, const drill::DrillParameters&,
                                                             LengthUnit) override
    {
        ADD_FAILURE() << "unexpected drilling program dialog";
        return std::nullopt;
    }
};

// Answers the window's modal dialogs from queues, and keeps what it was asked.
class FakeDialogs final : public WindowDialogs {
public:
    std::optional<QColor> askColour(QWidget*, const QColor& initial) override
    {
        // Recorded before the queue is looked at, so that an unexpected call also leaves its
        // starting colour behind.
        colourAsked.push_back(initial);
        if (colourAnswers.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        // Copied out first, because pop_front destroys the element. A queued nullopt is an answer
        // like any other and raises no failure, unlike an empty queue.
        const std::optional<QColor> answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }

    std::optional<QString> askSavePath(QWidget*, const SaveQuestion& question) override
    {
        // Each call adds one entry to all three lists, so the same index in them describes the
        // same question.
        pathProposed.push_back(question.proposed);
        suffixes.push_back(question.defaultSuffix);
        filters.push_back(question.filter);
        if (pathAnswers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        const std::optional<QString> answer = pathAnswers.front();
        pathAnswers.pop_front();
        return answer;
    }

    void showError(QWidget*, const QString& title, const QString& message) override
    {
        // Showing an error does not fail the test by itself: a test that expects none must check
        // that the list is empty.
        errorTitles.push_back(title);
        errors.push_back(message);
    }

    void showAbout(QWidget*, const QString& title, const QString& text) override
    {
        aboutTitles.push_back(title);
        abouts.push_back(text);
    }

    std::optional<drill::DrillParameters> askDrillParameters(QWidget*, const drill::DrillParameters& initial,
                                                             LengthUnit) override
    {
        drillOffered.push_back(initial);
        if (drillAnswers.empty()) {
            ADD_FAILURE() << "unexpected drilling program dialog";
            return std::nullopt;
        }
        const std::optional<drill::DrillParameters> answer = drillAnswers.front();
        drillAnswers.pop_front();
        return answer;
    }

    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        // Title and question are kept as one string, "Title|Question", so one comparison checks
        // both.
        questions.push_back(title + QLatin1Char('|') + question);
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << question.toStdString();
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    // Answers are used from the front, one per call, and any left over raise no failure here.
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<QString>> pathAnswers;
    std::deque<std::optional<drill::DrillParameters>> drillAnswers;
    std::vector<drill::DrillParameters> drillOffered;
    std::vector<QColor> colourAsked;
    std::vector<QString> pathProposed;
    std::vector<QString> suffixes;
    std::vector<QString> filters;
    std::deque<bool> yesNoAnswers;
    std::vector<QString> questions;
    std::vector<QString> errorTitles;
    std::vector<QString> errors;
    std::vector<QString> aboutTitles;
    std::vector<QString> abouts;
};

} // namespace cercles::testing
