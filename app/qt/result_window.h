#pragma once
// 识别结果: what a code read holds (see View::OpenResult), modal, gone once closed.

#include <QDialog>

#include "core/presenter.h"

namespace pixmond::app {

class ResultWindow : public QDialog {
    Q_OBJECT
public:
    // Its buttons go to the presenter, which must outlive it.
    ResultWindow(const ResultShown& result, MainPresenter& presenter, QWidget* owner);
};

}  // namespace pixmond::app
