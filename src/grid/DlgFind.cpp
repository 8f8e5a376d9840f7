#include "grid/DlgFind.h"

#include "core/Messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

CDlgFind::CDlgFind(Mode mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_mode(mode)
{
    setObjectName(mode == Mode::Find ? QStringLiteral("findWindow") : QStringLiteral("filterWindow"));

    // Without a caption the window needs a visible edge of its own.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *keywordLine = new QHBoxLayout;
    keywordLine->addWidget(new QLabel(Msg(UiText::kKeyword), frame));
    m_keyword = new QLineEdit(frame);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    keywordLine->addWidget(m_keyword, 1);

    auto *close = new QPushButton(Msg(UiText::kClose), frame);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    close->setFixedWidth(close->fontMetrics().horizontalAdvance(QStringLiteral("××")) + 12);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(frame);
    if (mode == Mode::Filter) {
        auto *apply = new QPushButton(Msg(UiText::kFilter), frame);
        apply->setObjectName(QStringLiteral("filter"));
        apply->setDefault(true);
        connect(apply, &QPushButton::clicked, this, &QDialog::accept);
        keywordLine->addWidget(apply);
        keywordLine->addWidget(close);
        layout->addLayout(keywordLine);
    } else {
        keywordLine->addWidget(close);
        layout->addLayout(keywordLine);

        auto *options = new QHBoxLayout;
        m_case = new QCheckBox(Msg(UiText::kCaseSensitive), frame);
        m_case->setObjectName(QStringLiteral("caseSensitive"));
        m_whole = new QCheckBox(Msg(UiText::kWholeCell), frame);
        m_whole->setObjectName(QStringLiteral("wholeCell"));
        auto *previous = new QPushButton(Msg(UiText::kPrevious), frame);
        previous->setObjectName(QStringLiteral("previous"));
        previous->setAutoDefault(false);
        auto *next = new QPushButton(Msg(UiText::kNext), frame);
        next->setObjectName(QStringLiteral("next"));
        next->setDefault(true);
        connect(previous, &QPushButton::clicked, this, [this] { emit findRequested(false); });
        connect(next, &QPushButton::clicked, this, [this] { emit findRequested(true); });
        m_answer = new QLabel(frame);
        m_answer->setObjectName(QStringLiteral("answer"));
        m_answer->setStyleSheet(QStringLiteral("color: #b00000;"));
        // A new keyword is a new search: the old answer goes.
        connect(m_keyword, &QLineEdit::textChanged, m_answer, &QLabel::clear);
        options->addWidget(m_case);
        options->addWidget(m_whole);
        options->addStretch(1);
        options->addWidget(m_answer);
        options->addWidget(previous);
        options->addWidget(next);
        layout->addLayout(options);
    }
}

QString CDlgFind::Keyword() const
{
    return m_keyword->text();
}

bool CDlgFind::CaseSensitive() const
{
    return m_case && m_case->isChecked();
}

bool CDlgFind::WholeCell() const
{
    return m_whole && m_whole->isChecked();
}

void CDlgFind::ShowFound(bool found)
{
    if (m_answer)
        m_answer->setText(found ? QString() : Msg(UiText::kNothingFound));
}

QString CDlgFind::AnswerText() const
{
    return m_answer ? m_answer->text() : QString();
}

void CDlgFind::CentreOver(const QWidget *window)
{
    if (!window)
        return;
    // The size must be settled first: before the first show, width() and height() would not yet
    // fit the contents.
    adjustSize();
    const QRect area = window->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void CDlgFind::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Pressing at (110,60) on a window at (100,50) stores (10,10); a move to (210,160) then
        // puts the window at (200,150).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CDlgFind::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button, so the held ones are tested.
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}
