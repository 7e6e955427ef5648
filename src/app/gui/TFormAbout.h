#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;

// "A propos...": two questions on the monitor, the four elements of its logo, the program's
// licence, two buttons that only close the dialog.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 459;
    static constexpr int ClientHeight = 543;

    QLabel *ImageLogo = nullptr;
    QLabel *LabelQuestionNom = nullptr;
    QTextEdit *MemoReponseNom = nullptr;
    QLabel *LabelQuestionLogo = nullptr;
    QTextEdit *MemoReponseLogo = nullptr;
    QLabel *LabelSource = nullptr;
    QLabel *LabelLicence = nullptr;
    QPushButton *ButtonAhBon = nullptr;
    QPushButton *ButtonDejaSu = nullptr;

public slots:
    void ButtonAboutClick();
};
