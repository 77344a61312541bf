#include "QtSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "QtFrontend.h"
#include "vcl/Frontend.h"

// ---- BoxWatcher ----

BoxWatcher::BoxWatcher() { qApp->installEventFilter(this); }

BoxWatcher::~BoxWatcher() { qApp->removeEventFilter(this); }

std::vector<std::string> BoxWatcher::Texts() const {
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes) texts.push_back(box.text);
    return texts;
}

bool BoxWatcher::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;

    SeenBox seen;
    seen.title = box->windowTitle().toStdString();
    seen.text = box->text().toStdString();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.format = label->textFormat();
    seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
    boxes.push_back(seen);

    // Read where it stands and close it from the event loop the box runs, as a user would.
    QPointer<QMessageBox> open(box);
    std::size_t index = boxes.size() - 1;
    QTimer::singleShot(0, box, [this, open, index] {
        if (open == nullptr) return;
        if (QScreen* screen = open->screen())
            boxes[index].offCentre = open->frameGeometry().center() - screen->availableGeometry().center();
        if (open->buttons().isEmpty()) return;
        QAbstractButton* ok = open->buttons().front();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    return false;
}

// ---- Windows ----

QWidget* FindWindow(const QString& formName) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == formName && !qobject_cast<QMessageBox*>(widget)) return widget;
    return nullptr;
}

bool WaitUntilActive(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// ---- The test program ----

namespace {

// The front end lives for the whole test program: Qt's application object can be made once.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        frontend_ = CreateQtFrontend(argc_, argv_, QtPlatforms::Invisible);
        ASSERT_NE(frontend_, nullptr) << "the Qt front end did not start; QT_QPA_PLATFORM="
                                      << (std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "");
        SetFrontend(frontend_.get());
    }
    void TearDown() override {
        SetFrontend(nullptr);
        frontend_.reset();
    }

private:
    std::unique_ptr<Frontend> frontend_;
    char name_[16] = "qt_widget_test";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
};

}  // namespace

// Options --setenv=NAME=value set the environment the suite's screen needs before Qt starts.
int main(int argc, char** argv) {
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        constexpr std::string_view option = "--setenv=";
        std::size_t equals = argument.find('=', option.size());
        if (i > 0 && argument.substr(0, option.size()) == option && equals != std::string_view::npos) {
            std::string name(argument.substr(option.size(), equals - option.size()));
            setenv(name.c_str(), argv[i] + equals + 1, 1);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
