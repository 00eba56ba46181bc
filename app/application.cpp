#include "application.h"

#include <QException>
#include <QThread>

#include "platform.h"
#include "pixmond/failure.h"
#include "qr_picture.h"

namespace pixmond::app {

QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ModuleFailure& moduleFailure) {
        return QString::fromUtf8(moduleFailure.what());
    } catch (const QUnhandledException& carried) {
        // A worker's failure, carried over to this thread by its future.
        if (carried.exception()) return FailureText(carried.exception());
        return QStringLiteral("程序运行出错：后台任务失败");
    } catch (const std::exception& other) {
        return QStringLiteral("程序运行出错：") + QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("程序运行出错：未知的错误");
    }
}

Application::Application(int& argc, char** argv, Platform& platform)
    : QApplication(argc, argv), platform_(platform) {}

// Qt's own code between here and a handler does not expect to be unwound, so a handler should
// still leave its window consistent before anything that may fail; this is the net under all
// of them, so that no failure ends the program or the user's text. The event counts as handled:
// nothing else should act on what was left half done.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(FailureText(std::current_exception()));
        return true;
    }
}

// A message box belongs to the window thread; a failure anywhere else is shown from there.
void Application::ShowFailure(const QString& text) {
    if (QThread::currentThread() == thread()) {
        platform_.ShowMessage(text, kFailureTitle, BoxIcon::Error);
    } else {
        QMetaObject::invokeMethod(
            this, [this, text] { platform_.ShowMessage(text, kFailureTitle, BoxIcon::Error); }, Qt::QueuedConnection);
    }
}

}  // namespace pixmond::app
