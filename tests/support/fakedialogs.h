#pragma once

#include "app/dialogs.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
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
        filters.push_back(question.filter);
        overwriteConfirmed.push_back(question.confirmOverwrite);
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
        errorTitles.push_back(title);
        errors.push_back(message);
    }

    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<QString>> pathAnswers;
    std::vector<QColor> colourAsked;
    std::vector<QString> pathProposed;
    std::vector<QString> suffixes;
    std::vector<QString> filters;
    std::vector<bool> overwriteConfirmed;
    std::vector<QString> errorTitles;
    std::vector<QString> errors;
};

} // namespace cercles::testing
