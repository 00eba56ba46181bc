#pragma once
// The program's application object. Every event, and with it every handler of every window
// (button clicks, menu entries, text changes, a worker's picture coming back, queued calls),
// is delivered through notify(); a failure that escapes a handler ends there in a message box
// instead of ending the program. A handler added later is covered without doing anything.

#include <QApplication>

#include <exception>

#include "core/messages.h"

namespace pixmond::app {

class Platform;

// What a failure says to the user (the core's FailureMessage), with a worker's failure that Qt
// carried over to this thread unwrapped first. failure must not be null.
Message FailureShown(std::exception_ptr failure);

class Application : public QApplication {
    Q_OBJECT
public:
    // argc and argv as QApplication takes them; platform shows the failures and must outlive
    // the application.
    Application(int& argc, char** argv, Platform& platform);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowFailure(const Message& message);

    Platform& platform_;
};

}  // namespace pixmond::app
