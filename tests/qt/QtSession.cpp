/*
 * Runs the real Qt front end for a test program and shows tests what Qt does with its windows,
 * message boxes and X events. The box watcher and the property listener hang on qApp, so the
 * application object must exist before either is used. Both only observe and let events pass on to
 * Qt. The watcher records a box in two steps: its contents at the show event, then its size and
 * place from a zero timer, which also presses its first button.
 */
#include "QtSession.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <xcb/xproto.h>

#include "QtFrontend.h"
#include "vcl/Frontend.h"

// ---- Events of the X server ----

bool QtHearsPropertyChange(std::uint32_t window, const std::function<std::uint32_t()>& change, int timeout) {
    struct Heard : QAbstractNativeEventFilter {
        std::uint32_t window = XCB_WINDOW_NONE;
        std::uint32_t atom = XCB_ATOM_NONE;
        bool heard = false;
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
            if (type != "xcb_generic_event_t") return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The top bit of the type marks events sent by another client, so it is masked off
            // before comparing.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && changed->window == window && changed->atom == atom)
                heard = true;
            return false;
        }
    } heard;
    // The filter is in place before change runs, so the notice cannot slip by. The atom is known
    // only once change returns, and Qt handles the notice in the wait that follows.
    heard.window = window;
    qApp->installNativeEventFilter(&heard);
    heard.atom = change();
    const bool done = QTest::qWaitFor([&] { return heard.heard; }, timeout);
    qApp->removeNativeEventFilter(&heard);
    return done;
}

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
    // Only a box that is a window of its own counts, and only at the moment it is shown.
    if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;

    SeenBox seen;
    seen.title = box->windowTitle().toStdString();
    seen.text = box->text().toStdString();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    // Found by the name Qt gives the label inside the box. Without such a label the format keeps
    // its default.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.format = label->textFormat();
    seen.modality = box->windowModality();
    seen.owner = box->parentWidget();
    if (box->windowHandle() != nullptr) seen.transientParent = box->windowHandle()->transientParent();
    boxes.push_back(seen);

    // Read where it stands and close it from the event loop the box runs, as a user would.
    QPointer<QMessageBox> open(box);
    // The timer keeps an index, not a reference, because another box opening first may make the
    // vector move its elements.
    std::size_t index = boxes.size() - 1;
    QTimer::singleShot(0, box, [this, open, index] {
        if (open == nullptr) return;
        boxes[index].width = open->width();
        if (open->windowHandle() != nullptr) boxes[index].frameTop = open->windowHandle()->frameMargins().top();
        if (QScreen* screen = open->screen())
            boxes[index].offCentre = open->frameGeometry().center() - screen->availableGeometry().center();
        // A box without buttons is recorded but stays open.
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

// ---- The front end ----

void QtFrontendEnvironment::SetUp() {
    Prepare();
    // An ASSERT in Prepare leaves only Prepare itself, so its failure has to be looked for here.
    if (::testing::Test::HasFatalFailure()) return;
    frontend_ = CreateQtFrontend(argc_, argv_, allowed_);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    ASSERT_NE(frontend_, nullptr) << "the Qt front end did not start; QT_QPA_PLATFORM=" << (platform ? platform : "");
    SetFrontend(frontend_.get());
}

// The shared pointer is cleared before the front end it points to is destroyed. Finish comes last,
// so whatever Prepare set up outlasts the front end.
void QtFrontendEnvironment::TearDown() {
    SetFrontend(nullptr);
    frontend_.reset();
    Finish();
}
