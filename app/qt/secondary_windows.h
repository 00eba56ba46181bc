#pragma once
// The windows opened from the main window: large view, business card, about, other versions.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/role.h"
#include "core/vcard.h"

class QLineEdit;
class QPlainTextEdit;

namespace pixmond::app {

class PictureBox;

// The current picture enlarged; modal.
class LargeView : public QDialog {
    Q_OBJECT
public:
    // menuChosen: told an item of the picture's context menu and the picture's side.
    LargeView(const PictureBox& source, int screenHeight, std::function<void(Role, int)> menuChosen, QWidget* owner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureBox* picture_ = nullptr;
};

// A form that writes a vCard 3.0 text of everything filled in into the main edit box; modeless,
// gone once used.
class BusinessCard : public QDialog {
    Q_OBJECT
public:
    // made: told what the form holds when "生成代码" is pressed; true closes the form.
    BusinessCard(std::function<bool(const CardFields&)> made, QWidget* owner);

private:
    std::function<bool(const CardFields&)> made_;
    QLineEdit* name_ = nullptr;
    QLineEdit* mobile_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* organisation_ = nullptr;
    QLineEdit* address_ = nullptr;
};

// The program's name and a box for feedback to the developers; modal.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // send: told the feedback's text when "发送给开发者" is pressed.
    AboutWindow(std::function<void(std::string_view feedback)> send, QWidget* owner);

private:
    std::function<void(std::string_view)> send_;
    QPlainTextEdit* feedback_ = nullptr;
};

// A QR code that leads to the mobile version; modal.
class OtherVersions : public QDialog {
    Q_OBJECT
public:
    // picture: the BMP bytes of that code, 200 by 200.
    OtherVersions(std::vector<std::uint8_t> picture, QWidget* owner);
};

}  // namespace pixmond::app
