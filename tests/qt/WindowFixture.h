#pragma once
// The program's window on the real widgets, shown for a test: the fixture and what the window
// tests share. Each screen set-up is a test program of its own (see CMakeLists.txt).

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesignedWindow.h"
#include "QtSession.h"
#include "Unit1.h"
#include "vcl/Frontend.h"

namespace window_test {

using Texts = std::vector<std::string>;

using designed::kCaption;
using designed::kControls;
using Control = designed::Control;

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator('.');
        application.CreateForm(&form);
        CurrentFrontend()->ShowForm(*form);
        window = FindWindow("Form1");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    template <class W>
    W* Child(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    // Clicks the real button and returns the boxes it showed.
    std::vector<SeenBox> Press(const char* name) {
        BoxWatcher watcher;
        QPushButton* button = Child<QPushButton>(name);
        EXPECT_NE(button, nullptr) << name;
        if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
        return watcher.boxes;
    }

    static Texts TextsOf(const std::vector<SeenBox>& boxes) {
        Texts texts;
        for (const SeenBox& box : boxes) texts.push_back(box.text);
        return texts;
    }

    TApplication application;  // destroys the form, and with it its window, last
    TForm1* form = nullptr;
    QWidget* window = nullptr;
};

// The form's outer rectangle as designed, at its own pixels per inch.
inline QRect FormRect() {
    const designed::Form& f = designed::kForm;
    return QRect(f.left, f.top, f.width, f.height);
}

// The names of the window's controls, in the order they were made.
inline std::vector<std::string> ChildNames(const QWidget* window) {
    std::vector<std::string> names;
    for (QObject* child : window->children())
        if (child->isWidgetType()) names.push_back(child->objectName().toStdString());
    return names;
}

inline std::vector<std::string> DesignedNames() {
    std::vector<std::string> names;
    for (const Control& c : kControls) names.push_back(c.name);
    return names;
}

// A rectangle in screen pixels, from one in Qt's units.
inline QRect InScreenPixels(const QRect& r, qreal ratio) {
    return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                 qRound(r.height() * ratio));
}

}  // namespace window_test
