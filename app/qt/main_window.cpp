#include "main_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "code_reading.h"
#include "core/layout.h"
#include "logo.h"
#include "picture_box.h"
#include "placing.h"
#include "platform.h"
#include "secondary_windows.h"
#include "texts.h"

namespace pixmond::app {

MainWindow::MainWindow(Platform& platform, AppSettings settings, QWidget* parent) : QMainWindow(parent) {
    const WindowLayout& layout = kMainWindow;
    setWindowTitle(FromUtf8(layout.title));
    auto* client = new QWidget(this);
    setCentralWidget(client);

    picture_ = Place(new PictureBox(client), layout, FormName(Role::Picture));
    picture_->SetImage(LogoImage());
    Control(Role::Picture) = picture_;
    Control(Role::Counter) = PlaceLabel(client, layout, FormName(Role::Counter));
    Control(Role::Loading) = PlaceLabel(client, layout, FormName(Role::Loading));
    edit_ = Place(new QPlainTextEdit(client), layout, FormName(Role::EditBox));
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Control(Role::EditBox) = edit_;
    Control(Role::Generate) = PlaceButton(client, layout, FormName(Role::Generate));
    auto* extras = Place(new QGroupBox(Caption(layout, "分组框1"), client), layout, "分组框1");
    for (const Role role : {Role::ClipboardText, Role::RandomColour, Role::BatchPage, Role::BusinessCard, Role::ReadCode})
        Control(role) = PlaceButton(extras, layout, FormName(role));

    presenter_.emplace(platform, static_cast<View&>(*this), std::move(settings),
                       [this](Work work) { emit WorkHandedOver(static_cast<int>(work)); });
    connect(this, &MainWindow::WorkHandedOver, this, [this](int work) {
        presenter_->Finish(static_cast<Work>(work));
        if (static_cast<Work>(work) == Work::Generation)
            emit GenerationFinished();
        else
            emit ReadingFinished();
    }, Qt::QueuedConnection);

    for (std::size_t i = 0; i < std::size(kMenuRoles); ++i) {
        const Role role = kMenuRoles[i];
        connect(menuBar()->addAction(FromUtf8(kMenuEntries[i])), &QAction::triggered, this,
                [this, role] { presenter_->Press(role); });
    }
    for (const Role role : {Role::Generate, Role::ClipboardText, Role::RandomColour, Role::BatchPage,
                            Role::BusinessCard, Role::ReadCode}) {
        connect(static_cast<QPushButton*>(Control(role)), &QPushButton::clicked, this, [this, role] {
            const bool generating = presenter_->IsBusy(Work::Generation);
            const bool reading = presenter_->IsBusy(Work::Reading);
            presenter_->Press(role);
            if (!generating && presenter_->IsBusy(Work::Generation)) emit GenerationStarted();
            if (!reading && presenter_->IsBusy(Work::Reading)) emit ReadingStarted();
        });
    }
    connect(picture_, &PictureBox::LeftReleased, this, [this] { presenter_->ClickPicture(); });
    connect(picture_, &PictureBox::RightReleased, this, [this] { presenter_->RightClickPicture(); });
    picture_->SetPictureMenu([this](Role item, int side) { presenter_->PictureMenu(item, side); }, true);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] { presenter_->EditChanged(Utf8(EditText())); });

    // A code read from a dropped picture only fills the edit box; the user generates when ready.
    auto* drops = new PictureDrops(
        [this](const QString& path) {
            presenter_->DropFile(Utf8(path));
            if (presenter_->IsBusy(Work::Reading)) emit ReadingStarted();
        },
        [this](const QImage& picture) {
            presenter_->DropPicture(BgraOf(picture));
            if (presenter_->IsBusy(Work::Reading)) emit ReadingStarted();
        },
        this);
    drops->AcceptDropsOn(this);
    drops->AcceptDropsOn(edit_->viewport());

    // The controls keep fixed places, so the window keeps its size.
    client->setFixedSize(layout.clientWidth, layout.clientHeight);
    setFixedSize(sizeHint());
    move(kMainWindowLeft, kMainWindowTop);
}

MainWindow::~MainWindow() { presenter_.reset(); }

QString MainWindow::EditText() const { return EditBoxText(*edit_); }

// As the user's own edit: select all, then insert, so that undo brings the old text back.
void MainWindow::SetEditText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(edit_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(lines);
}

void MainWindow::SetText(Role control, std::string_view utf8) {
    if (control == Role::EditBox)
        SetEditText(FromUtf8(utf8));
    else if (auto* label = qobject_cast<QLabel*>(Control(control)))
        label->setText(FromUtf8(utf8));
}

void MainWindow::ShowPicture(const std::vector<std::uint8_t>& bmp) { picture_->SetPictureBytes(bmp); }

void MainWindow::Enable(Role control, bool enabled) {
    if (QWidget* widget = Control(control)) widget->setEnabled(enabled);
}

void MainWindow::SetVisible(Role control, bool visible) {
    if (QWidget* widget = Control(control)) widget->setVisible(visible);
}

void MainWindow::OpenLargeView(int screenHeight) {
    (new LargeView(*picture_, screenHeight, [this](Role item, int side) { presenter_->PictureMenu(item, side); }, this))
        ->show();
}

void MainWindow::OpenBusinessCard() {
    (new BusinessCard([this](const CardFields& fields) { return presenter_->MakeCard(fields); }, this))->show();
}

void MainWindow::OpenAbout() {
    (new AboutWindow([this](std::string_view feedback) { presenter_->SendFeedback(feedback); }, this))->show();
}

void MainWindow::OpenOtherVersions(std::vector<std::uint8_t> picture) {
    (new OtherVersions(std::move(picture), this))->show();
}

}  // namespace pixmond::app
