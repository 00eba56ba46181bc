#include "main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include "code_reading.h"
#include "core/edit_text.h"
#include "keys.h"
#include "core/layout.h"
#include "core/window_growth.h"
#include "picture_box.h"
#include "placing.h"
#include "screen_capture.h"
#include "platform.h"
#include "secondary_windows.h"
#include "texts.h"

namespace pixmond::app {

MainWindow::MainWindow(Platform& platform, AppSettings settings, QWidget* parent) : QMainWindow(parent) {
    const WindowLayout& layout = kMainWindow;
    setWindowTitle(FromUtf8(layout.title));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    MakeControls(layout, *client);
    picture_ = ControlOn<PictureBox>(*client, FormName(Role::Picture));
    edit_ = ControlOn<QPlainTextEdit>(*client, FormName(Role::EditBox));

    presenter_.emplace(platform, static_cast<View&>(*this), std::move(settings),
                       [this](Work work) { emit WorkHandedOver(static_cast<int>(work)); });
    connect(this, &MainWindow::WorkHandedOver, this, [this](int work) {
        presenter_->Finish(static_cast<Work>(work));
        if (static_cast<Work>(work) == Work::Generation)
            emit GenerationFinished();
        else
            emit ReadingFinished();
    }, Qt::QueuedConnection);

    for (const auto& [role, label] : kMenuItems) {
        if (role == Role::ProgramMenu) {
            QMenu* menu = menuBar()->addMenu(FromUtf8(label));
            // The key itself is the core's (WindowKeys); the menu only shows it.
            for (const MenuItem& item : kProgramMenuItems)
                connect(menu->addAction(FromUtf8(MenuLabel(kMainWindow, KeyAction::Press, item))), &QAction::triggered,
                        this, [this, pressed = item.role] { presenter_->Press(pressed); });
            continue;
        }
        QAction* entry = menuBar()->addAction(FromUtf8(label));
        connect(entry, &QAction::triggered, this, [this, role] { presenter_->Press(role); });
        // An entry this build cannot serve is greyed, and says why.
        if (const std::string why = presenter_->Unavailable(role); !why.empty()) {
            entry->setEnabled(false);
            entry->setToolTip(FromUtf8(why));
            entry->setStatusTip(FromUtf8(why));
        }
    }
    for (const Role role : kButtonRoles) {
        connect(ControlOn<QPushButton>(*client, FormName(role)), &QPushButton::clicked, this,
                [this, role] { presenter_->Press(role); });
    }
    picture_->TellGestures(*presenter_, kMainWindow);
    picture_->setAccessibleName(FromUtf8(presenter_->PictureName(kMainWindow)));
    new WindowKeys(*this, layout, *presenter_);
    SetUpFocus(layout, *client);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] { presenter_->EditChanged(Utf8(EditText())); });

    // A code read from a dropped picture only fills the edit box; the user generates when ready.
    auto* drops = new PictureDrops(
        [this](const QString& path) { presenter_->DropFile(Utf8(path)); },
        [this](const QImage& picture) { presenter_->DropPicture(BgraOf(picture)); },
        this);
    drops->AcceptDropsOn(this);
    drops->AcceptDropsOn(edit_->viewport());

    // The window grows from its first size, and the controls with it (PlaceControls); it is no
    // smaller than the controls' first places, which with the frame of a desktop is the
    // original's 547 by 509.
    client->setMinimumSize(layout.clientWidth, layout.clientHeight);
    client->installEventFilter(this);
    setMinimumSize(sizeHint());
    resize(sizeHint());
    move(kMainWindowLeft, kMainWindowTop);
}

void MainWindow::UseSettingsFile(std::optional<std::filesystem::path> file) {
    const auto place = presenter_->LoadUserSettings(std::move(file));
    if (!place) return;
    resize(place->width, place->height);
    move(place->x, place->y);
    if (place->maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) PlaceControls();
    return QMainWindow::eventFilter(watched, event);
}

// Every control where the core's rule puts it for the client's size; the next generation draws
// at the picture box's side.
void MainWindow::PlaceControls() {
    QWidget* client = centralWidget();
    for (const app::Control& control : MainControlsAt(client->width(), client->height()))
        if (QWidget* widget = ControlOn(*client, control.name))
            widget->setGeometry(control.x, control.y, control.width, control.height);
    presenter_->SetPictureSide(picture_->width());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const bool maximised = isMaximized();
    const QRect normal = maximised ? normalGeometry() : geometry();
    const QPoint corner = maximised ? normal.topLeft() : frameGeometry().topLeft();
    presenter_->WindowClosing(WindowPlace{corner.x(), corner.y(), normal.width(), normal.height(), maximised});
    QMainWindow::closeEvent(event);
}

MainWindow::~MainWindow() { presenter_.reset(); }

QWidget* MainWindow::Control(Role role) const { return ControlOn(*centralWidget(), FormName(role)); }

QString MainWindow::EditText() const { return EditBoxText(*edit_); }

// As the user's own edit: select all, then insert, so that undo brings the old text back.
void MainWindow::SetEditText(const QString& text) {
    QTextCursor cursor(edit_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(FromUtf8(AsPlainLines(Utf8(text))));
}

void MainWindow::SetText(Role control, std::string_view utf8) {
    if (control == Role::EditBox)
        SetEditText(FromUtf8(utf8));
    else if (auto* label = qobject_cast<QLabel*>(Control(control)))
        label->setText(FromUtf8(utf8));
}

void MainWindow::ShowPicture(const BgraPicture& picture) {
    picture_->SetPicture(picture);
    picture_->setAccessibleName(FromUtf8(presenter_->PictureName(kMainWindow)));
}

// The presenter holds a button back while its work runs: then the work has started.
void MainWindow::Enable(Role control, bool enabled) {
    if (QWidget* widget = Control(control)) widget->setEnabled(enabled);
    if (!enabled && control == Role::Generate) emit GenerationStarted();
    if (!enabled && control == Role::ReadCode) emit ReadingStarted();
}

void MainWindow::SetVisible(Role control, bool visible) {
    if (QWidget* widget = Control(control)) widget->setVisible(visible);
}

// A window opened takes the keyboard at once.
void MainWindow::OpenLargeView(int screenHeight) {
    auto* view = new LargeView(*picture_, screenHeight, *presenter_, this);
    view->show();
    view->activateWindow();
}

// One form of a kind at a time: asked again, the open one comes forward.
void MainWindow::OpenForm(const WindowLayout& form, const BgraPicture& picture) {
    for (FormWindow* open : findChildren<FormWindow*>(Qt::FindDirectChildrenOnly)) {
        if (&open->Layout() == &form && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto* opened = new FormWindow(form, picture, *presenter_, this);
    opened->show();
    opened->activateWindow();
}

// The window leaves the screen before the picture is taken, and comes back where it was,
// whatever the user chose; the picture stays in memory.
void MainWindow::CaptureScreen() {
    if (capturing_) return;
    capturing_ = true;
    const QPoint place = pos();
    hide();
    // Time for the window system to take the window off the screen.
    constexpr int kHidingMilliseconds = 300;
    QTimer::singleShot(kHidingMilliseconds, this, [this, place] {
        const auto back = [this, place] {
            show();
            move(place);
            raise();
            activateWindow();
            capturing_ = false;
        };
        DesktopCapture capture = CaptureDesktop();
        if (!capture.failure.empty()) {
            back();
            BgraPicture refused;
            refused.failure = capture.failure;
            presenter_->ScreenCaptured(std::move(refused), {});
            return;
        }
        auto* window = new CaptureWindow(capture, [this, back, picture = capture.picture](CaptureChoice choice) {
            back();
            presenter_->ScreenCaptured(BgraOf(picture), choice);
        });
        window->show();
        window->raise();
        window->activateWindow();
        window->grabKeyboard();
        emit CaptureShown();
    });
}

}  // namespace pixmond::app
