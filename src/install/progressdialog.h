// The progress dialog: a status line, a percentage gauge and Cancel, over the
// install steps, which it runs on its timer.
#pragma once

#include <QDialog>
#include <QTimer>

#include "install/core/progress.h"

class InstallWindow;
class QLabel;
class QProgressBar;

class InstallProgressDialog : public QDialog, public ProgressView {
    Q_OBJECT
public:
    InstallProgressDialog(InstallWindow* parent, InstallData* settings);

    // Starts the steps.
    void SetupWindow() { steps_.SetupWindow(); }
    InstallProgress& Steps() { return steps_; }

    void SetStatus(const std::string& text) override;
    void SetGauge(int percent) override;
    void StartTimer(int periodMs) override { timer_.start(periodMs); }
    void StopTimer() override { timer_.stop(); }
    bool AskDisk(const std::string& text) override;
    Overwrite AskOverwrite(const std::string& path) override;
    void ShowFailure(const std::string& text) override;

protected:
    void reject() override { steps_.CmCancel(); }

private:
    QLabel* status_;
    QProgressBar* gauge_;
    QTimer timer_;
    InstallProgress steps_;
};
