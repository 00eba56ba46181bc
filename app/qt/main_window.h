#pragma once
// The program's main window: places the controls, draws what the presenter says and forwards
// every event to it.

#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/presenter.h"

class QPlainTextEdit;

namespace pixmond::app {

class PictureBox;

class MainWindow : public QMainWindow, private View {
    Q_OBJECT
public:
    MainWindow(Platform& platform, AppSettings settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The edit box text, line breaks as "\r\n".
    QString EditText() const;
    void SetEditText(const QString& text);
    bool IsGenerating() const noexcept { return presenter_->IsBusy(Work::Generation); }
    bool IsReading() const noexcept { return presenter_->IsBusy(Work::Reading); }
    // The seed of the last random-colour generation.
    std::optional<std::uint32_t> LastColourSeed() const noexcept { return presenter_->LastColourSeed(); }
    MainPresenter& Presenter() noexcept { return *presenter_; }
    // Reads the user's settings (MainPresenter::LoadUserSettings) and takes the window's place
    // and size from them; they are written again as the window closes.
    void UseSettingsFile(std::optional<std::filesystem::path> file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

signals:
    void GenerationStarted();
    void GenerationFinished();
    void ReadingStarted();
    // The capture of the screen is shown, waiting for the user's choice.
    void CaptureShown();
    // After any message about the picture has been shown.
    void ReadingFinished();
    // Emitted by a worker alone, when its work is in its future: connected once, queued, to the
    // presenter's Finish.
    void WorkHandedOver(int work);

private:
    void SetText(Role control, std::string_view utf8) override;
    void ShowPicture(const BgraPicture& picture) override;
    void Enable(Role control, bool enabled) override;
    void SetVisible(Role control, bool visible) override;
    void OpenLargeView(int screenHeight) override;
    void OpenForm(const WindowLayout& form, const BgraPicture& picture) override;
    void CaptureScreen() override;

    QWidget* Control(Role role) const;
    void PlaceControls();

    PictureBox* picture_ = nullptr;
    QPlainTextEdit* edit_ = nullptr;
    bool capturing_ = false;  // hidden while the screen is captured and chosen on
    // Made once the controls are there, and gone (its workers with it) before they go.
    std::optional<MainPresenter> presenter_;
};

}  // namespace pixmond::app
