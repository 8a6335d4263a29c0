#pragma once

// The preview's dialogs answered by the test, and a progress window that the test holds at a
// page or cancels.

#include "app/dialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace cercles::testing {

// What the worker thread told the progress window, and how it answers.
class HeldProgress {
public:
    // Pages after which the job is told to stop (0: never).
    void cancelAfter(std::size_t pages) { cancelAfter_ = pages; }

    // The worker waits at its first page until release().
    void holdAtFirstPage()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Waits (on the test's thread) until the worker has reached its first page.
    bool waitForFirstPage()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return pagesSeen_ > 0; });
    }

    bool advance(std::size_t done, std::size_t)
    {
        std::unique_lock lock(mutex_);
        ++pagesSeen_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        return cancelAfter_ == 0 || done < cancelAfter_;
    }

    std::size_t pagesSeen()
    {
        std::lock_guard lock(mutex_);
        return pagesSeen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::size_t pagesSeen_ = 0;
    std::size_t cancelAfter_ = 0;
};

class PreviewDialogs final : public Dialogs {
public:
    std::optional<QColor> askColour(QWidget*, const QColor&) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    std::optional<QString> askSavePath(QWidget*, const SaveQuestion&) override
    {
        ADD_FAILURE() << "unexpected table save dialog";
        return std::nullopt;
    }
    void showError(QWidget*, const QString&, const QString& message) override
    {
        errors.push_back(message);
    }

    // The preview never opens the about box.
    void showAbout(QWidget*, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected about box";
    }
    std::optional<FileChoice> askSaveFile(QWidget*, const FileQuestion& question) override
    {
        return answer(question);
    }
    std::optional<FileChoice> askOpenFile(QWidget*, const FileQuestion& question) override
    {
        return answer(question);
    }
    bool askYesNo(QWidget*, const QString&, const QString& question) override
    {
        questions.push_back(question);
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question " << question.toStdString();
            return false;
        }
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    bool askPrintSettings(QWidget*, QPrinter& printer, int pageCount) override
    {
        printPageCounts.push_back(pageCount);
        if (!printTo)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*printTo);
        return true;
    }
    std::unique_ptr<JobProgress> showProgress(QWidget*, const QString& title,
                                              const QString&) override
    {
        progressTitles.push_back(title);
        return std::make_unique<Forwarding>(progress);
    }

    // Answers for the file dialogs, in order; a thrower instead of an answer makes the
    // dialog throw it.
    std::deque<std::function<std::optional<FileChoice>()>> fileAnswers;
    std::vector<FileQuestion> fileQuestions;
    std::deque<bool> yesNoAnswers;
    std::vector<QString> questions;
    std::optional<QString> printTo; // the print dialog's answer: a PDF file, or cancel
    std::vector<int> printPageCounts;
    std::vector<QString> progressTitles;
    std::vector<QString> errors;
    HeldProgress progress;

private:
    class Forwarding final : public JobProgress {
    public:
        explicit Forwarding(HeldProgress& to) : to_(to) {}
        bool advance(std::size_t done, std::size_t count) override
        {
            return to_.advance(done, count);
        }

    private:
        HeldProgress& to_;
    };

    std::optional<FileChoice> answer(const FileQuestion& question)
    {
        fileQuestions.push_back(question);
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << question.title.toStdString();
            return std::nullopt;
        }
        const auto next = fileAnswers.front();
        fileAnswers.pop_front();
        return next();
    }
};

inline std::function<std::optional<FileChoice>()> choose(const QString& path,
                                                         const QString& filter = {})
{
    return [path, filter] { return std::optional<FileChoice>(FileChoice{path, filter}); };
}

} // namespace cercles::testing
