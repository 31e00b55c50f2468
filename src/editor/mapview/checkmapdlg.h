// The map check's findings: a modeless dialog listing the faulty objects;
// choosing one lists its findings and selects it in the map window.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class CheckMapDlg : public QDialog {
public:
    explicit CheckMapDlg(QWidget* parent = nullptr);

    QListWidget* Objects() const { return objects_; }
    QListWidget* Errors() const { return errors_; }
    // Fills the object list again from the findings (done on activation).
    void Refill();
    // The object at a row was chosen.
    void ObjectChosen(int row);

    // Installs the check's dialog hook: each showing check opens a new one
    // over the map window.
    static void Install();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QListWidget* objects_;
    QListWidget* errors_;
};
