#include "application.h"

#include <QException>
#include <QThread>

#include "picture_box.h"
#include "platform.h"

namespace pixmond::app {

Message FailureShown(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException& carried) {
        if (carried.exception()) return FailureShown(carried.exception());
        return OtherFailure("后台任务失败");
    } catch (...) {
        return FailureMessage(std::current_exception());
    }
}

Application::Application(int& argc, char** argv, Platform& platform)
    : QApplication(argc, argv), platform_(platform) {
    InstallPictureAccessibility();
}

// Qt's own code between here and a handler does not expect to be unwound, so a handler should
// still leave its window consistent before anything that may fail; this is the net under all
// of them, so that no failure ends the program or the user's text. The event counts as handled:
// nothing else should act on what was left half done.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(FailureShown(std::current_exception()));
        return true;
    }
}

// A message box belongs to the window thread; a failure anywhere else is shown from there.
void Application::ShowFailure(const Message& message) {
    if (QThread::currentThread() == thread()) {
        platform_.ShowMessage(message);
    } else {
        QMetaObject::invokeMethod(this, [this, message] { platform_.ShowMessage(message); }, Qt::QueuedConnection);
    }
}

}  // namespace pixmond::app
