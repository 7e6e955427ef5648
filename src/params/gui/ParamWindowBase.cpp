#include "ParamWindowBase.h"

#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

ParamWindowBase::ParamWindowBase(AppState &state, MonitorLink &link, const QString &objectName,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_state(state),
      m_link(link),
      m_prompt(this, [this](const QString &text) { ScreenStatus(text); },
               [this](bool waiting) { ScreenDisable(waiting); })
{
    setObjectName(objectName);
    // Keeps this window out of Qt's last-window test: left open, it does not hold the application
    // once the windows that count are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetWhiteBackground(this);
}

QHBoxLayout *ParamWindowBase::buildFrame(const FrameTexts &texts)
{
    QStyle *st = style();
    ButtonLire = MakeBigButton(QStringLiteral("ButtonLire"), texts.lire,
                               st->standardIcon(QStyle::SP_ArrowDown), this);
    ButtonEcrire = MakeBigButton(QStringLiteral("ButtonEcrire"), texts.ecrire,
                                 st->standardIcon(QStyle::SP_ArrowUp), this);
    m_writeHint = texts.writeHint;
    ButtonEcrire->setToolTip(m_writeHint);
    ButtonCharger = MakeBigButton(QStringLiteral("ButtonCharger"), texts.charger,
                                  st->standardIcon(QStyle::SP_DialogOpenButton), this);
    ButtonSauver = MakeBigButton(QStringLiteral("ButtonSauver"), texts.sauver,
                                 st->standardIcon(QStyle::SP_DialogSaveButton), this);
    auto *buttons = new QVBoxLayout;
    for (QWidget *b : {ButtonLire, ButtonEcrire, ButtonCharger, ButtonSauver})
        buttons->addWidget(b);
    buttons->addStretch();

    LabelStatut = new QLabel(texts.statut, this);
    LabelStatut->setObjectName(QStringLiteral("LabelStatut"));

    auto *top = new QHBoxLayout;
    top->addLayout(buttons);
    // The page keeps its size and scrolls when the screen is too small for the window.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PageParam"));
    SetWhiteBackground(page);
    auto *root = new QVBoxLayout(page);
    // The margins of a window's own layout, as before the page existed.
    root->setContentsMargins(st->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                             st->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                             st->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                             st->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    root->addLayout(top);
    root->addWidget(LabelStatut);
    root->setSizeConstraint(QLayout::SetFixedSize);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_area = ScreenFittingArea(this, page);
    frame->addWidget(m_area);
    FitToScreenWhenShown(this, m_area);

    connect(ButtonLire, &QToolButton::clicked, this, &ParamWindowBase::ButtonLireClick);
    connect(ButtonEcrire, &QToolButton::clicked, this, &ParamWindowBase::ButtonEcrireClick);
    connect(ButtonCharger, &QToolButton::clicked, this, &ParamWindowBase::ButtonChargerClick);
    connect(ButtonSauver, &QToolButton::clicked, this, &ParamWindowBase::ButtonSauverClick);
    CloseOnEscape(*this, *ButtonLire);
    return top;
}

// The listed buttons are disabled during an operation along with ButtonLire and ButtonEcrire; the
// panel, which may be null, only gets the wait cursor.
void ParamWindowBase::setBusyWidgets(const QList<QWidget *> &commandButtons, QWidget *fieldsPanel)
{
    m_commandButtons = commandButtons;
    m_fieldsPanel = fieldsPanel;
}

void ParamWindowBase::FormCreate() { ScreenStatus(QString()); }

void ParamWindowBase::FormShow()
{
    const bool level2 = m_state.AccessLevel == 2;
    prepareFields(level2);
    ButtonCharger->setVisible(level2);
    ButtonSauver->setVisible(level2);
    FitToScreen(this, m_area);
}

void ParamWindowBase::FormHide()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    emit FormHidden();
}

void ParamWindowBase::showEvent(QShowEvent *event)
{
    // Restoring a minimised window sends a spontaneous event; without this test it would prepare
    // the fields again and move the window back to the centre.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void ParamWindowBase::hideEvent(QHideEvent *event)
{
    // Minimising is no closing: without this test the main window would be enabled while this one
    // is still open.
    if (!event->spontaneous())
        FormHide();
    QWidget::hideEvent(event);
}

// While an operation runs: its buttons disabled, "Ecrire" explaining why, the wait cursor over
// the buttons, the window and its fields.
void ParamWindowBase::ScreenDisable(bool attente)
{
    // The return to idle enables ButtonEcrire unconditionally, so an operation that wants writing
    // disabled must say so after its session is closed.
    QList<QWidget *> buttons{ButtonLire, ButtonEcrire};
    buttons += m_commandButtons;
    for (QWidget *w : buttons)
        w->setEnabled(!attente);
    // The hint is only turned on here; going idle leaves it, and a successful write takes it away
    // through setWriteHintShown().
    if (attente)
        showWriteHint(true);
    QList<QWidget *> cursorOwners = buttons;
    cursorOwners << this;
    if (m_fieldsPanel)
        cursorOwners << m_fieldsPanel;
    for (QWidget *w : cursorOwners) {
        if (attente)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
}

void ParamWindowBase::ScreenStatus(const QString &stat) { LabelStatut->setText(stat); }
