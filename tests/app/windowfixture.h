#pragma once

#include "app/activationrule.h"
#include "app/platecanvas.h"
#include "app/tablepane.h"
#include "app/tform1.h"
#include "app/updown.h"

#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"

#include "support/fakedialogs.h"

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
