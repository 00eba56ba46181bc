#include "main_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "code_reading.h"
#include "core/batch_page.h"
#include "core/edit_text.h"
#include "core/layout.h"
#include "core/saving.h"
#include "logo.h"
#include "picture_box.h"
#include "placing.h"
#include "platform.h"
#include "secondary_windows.h"
#include "texts.h"

namespace pixmond::app {

MainWindow::MainWindow(Platform& platform, AppSettings settings, QWidget* parent)
    : QMainWindow(parent), platform_(platform), settings_(std::move(settings)) {
    const WindowLayout& layout = kMainWindow;
    setWindowTitle(FromUtf8(layout.title));
    connect(this, &MainWindow::GenerationHandedOver, this, &MainWindow::FinishGeneration, Qt::QueuedConnection);
    auto* client = new QWidget(this);
    setCentralWidget(client);

    picture_ = Place(new PictureBox(client), layout, "图片框1");
    picture_->SetImage(LogoImage());
    counter_ = PlaceLabel(client, layout, "标签1");
    loading_ = PlaceLabel(client, layout, "标签2");
    loading_->hide();
    edit_ = Place(new QPlainTextEdit(client), layout, "编辑框1");
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    generate_ = PlaceButton(client, layout, "按钮3");

    auto* extras = Place(new QGroupBox(Caption(layout, "分组框1"), client), layout, "分组框1");
    auto* clipboard = PlaceButton(extras, layout, "按钮1");
    randomColour_ = PlaceButton(extras, layout, "按钮2");
    auto* batch = PlaceButton(extras, layout, "按钮4");
    auto* card = PlaceButton(extras, layout, "按钮5");
    auto* recognise = PlaceButton(extras, layout, "按钮6");

    menuBar()->addAction(FromUtf8(kMenuEntries[0]));
    connect(menuBar()->addAction(FromUtf8(kMenuEntries[1])), &QAction::triggered, this, &MainWindow::OpenOtherVersions);
    connect(menuBar()->addAction(FromUtf8(kMenuEntries[2])), &QAction::triggered, this, &MainWindow::OpenAbout);

    connect(picture_, &PictureBox::LeftReleased, this, &MainWindow::ShowLargeView);
    connect(picture_, &PictureBox::RightReleased, this, &MainWindow::SavePicture);
    connect(edit_, &QPlainTextEdit::textChanged, this, &MainWindow::UpdateCounter);
    connect(generate_, &QPushButton::clicked, this, &MainWindow::Generate);
    connect(randomColour_, &QPushButton::clicked, this, &MainWindow::GenerateRandomColour);
    connect(clipboard, &QPushButton::clicked, this, &MainWindow::TakeClipboardText);
    connect(batch, &QPushButton::clicked, this, &MainWindow::OpenBatchPage);
    connect(card, &QPushButton::clicked, this, &MainWindow::OpenBusinessCard);

    // A code read from a picture only fills the edit box; the user generates when ready.
    auto* reading = new CodeReading(platform_, this);
    reading->setObjectName(QStringLiteral("识别二维码"));
    reading->AcceptDropsOn(this);
    reading->AcceptDropsOn(edit_->viewport());
    connect(recognise, &QPushButton::clicked, reading, &CodeReading::ReadClipboardOrFile);
    connect(reading, &CodeReading::ReadingStarted, recognise, [recognise] { recognise->setEnabled(false); });
    connect(reading, &CodeReading::ReadingFinished, recognise, [recognise] { recognise->setEnabled(true); });
    connect(reading, &CodeReading::TextFound, this, &MainWindow::SetEditText);

    // The controls keep fixed places, so the window keeps its size.
    client->setFixedSize(layout.clientWidth, layout.clientHeight);
    setFixedSize(sizeHint());
    move(kMainWindowLeft, kMainWindowTop);
}

MainWindow::~MainWindow() {
    if (worker_.valid()) worker_.wait();
}

QString MainWindow::EditText() const { return EditBoxText(*edit_); }

void MainWindow::SetEditText(const QString& text) { SetEditBoxText(*edit_, text); }

// A text the module's code page cannot hold fails in the conversion; the failure reaches the
// application's guard before anything has changed.
void MainWindow::UpdateCounter() { counter_->setText(FromUtf8(CounterCaption(Utf8(EditText())))); }

void MainWindow::Generate() { StartGeneration(Ink::Black); }

void MainWindow::GenerateRandomColour() { StartGeneration(Ink::RandomColour); }

// The module keeps one process-wide record, so one generation at a time: the buttons stay
// disabled until the worker has handed its picture back. The worker is a thread of the standard
// library and its picture travels in a std::future, a hand-over that ThreadSanitizer can follow;
// the window only hears through its event queue that the picture is there, by a signal connected
// on this thread: the worker makes nothing that the window's thread reads after it, as a call
// queued from the worker would (Qt's queue hands it over out of ThreadSanitizer's sight).
void MainWindow::StartGeneration(Ink ink) {
    if (generating_) return;
    auto asked = AskGeneration(Utf8(EditText()), ink, platform_.TickMilliseconds());
    if (const auto* refused = std::get_if<Message>(&asked)) {
        Show(platform_, *refused);
        return;
    }
    GenerationRequest request = std::get<GenerationRequest>(std::move(asked));
    if (request.colourSeed) lastSeed_ = request.colourSeed;
    request.width = picture_->width();
    request.height = picture_->height();
    worker_ = std::async(std::launch::async, [this, request = std::move(request)] {
        const auto tell = qScopeGuard([this] { emit GenerationHandedOver(); });
        return pixmond::app::Generate(request);
    });
    SetGenerating(true);
    emit GenerationStarted();
}

// A module failure is shown and the window goes on: the user's text stays for mending. Anything
// else the worker threw comes out of get() on this thread, after the buttons are back, and the
// application's guard shows it.
void MainWindow::FinishGeneration() {
    SetGenerating(false);
    const auto finished = qScopeGuard([this] { emit GenerationFinished(); });
    GenerationResult result = worker_.get();
    if (result.failure) {
        Show(platform_, *result.failure);
    } else {
        picture_->SetPictureBytes(std::move(result.picture));
    }
}

void MainWindow::SetGenerating(bool generating) {
    generating_ = generating;
    generate_->setEnabled(!generating);
    randomColour_->setEnabled(!generating);
    loading_->setVisible(generating);
}

void MainWindow::TakeClipboardText() {
    const QString text = FromUtf8(AsEditBoxText(Utf8(platform_.ClipboardText())));
    if (text != EditText()) SetEditText(text);
}

void MainWindow::ShowLargeView() {
    if (EditText().isEmpty()) return;
    auto* view = new LargeView(*picture_, platform_.ScreenHeight(), this);
    view->show();
}

void MainWindow::SavePicture() {
    const auto& bytes = picture_->PictureBytes();
    const auto shown = SaveShownPicture(Utf8(EditText()), bytes ? &*bytes : nullptr, Utf8(platform_.DesktopFolder()),
                                        platform_.Now());
    if (shown) Show(platform_, *shown);
}

void MainWindow::OpenBatchPage() {
    OpenAddress(platform_, BatchPageAddress(settings_.batchPageAddress, Utf8(platform_.ProgramFolder())),
                kBatchPageWhat);
}

void MainWindow::OpenBusinessCard() {
    auto* card = new BusinessCard(this);
    connect(card, &BusinessCard::CardMade, this, &MainWindow::SetEditText);
    card->show();
}

void MainWindow::OpenAbout() { (new AboutWindow(platform_, settings_, this))->show(); }

void MainWindow::OpenOtherVersions() {
    auto picture = OtherVersionsPicture(settings_.mobileAddress);
    if (const auto* refused = std::get_if<Message>(&picture)) {
        Show(platform_, *refused);
        return;
    }
    (new OtherVersions(std::get<std::vector<std::uint8_t>>(std::move(picture)), this))->show();
}

}  // namespace pixmond::app
