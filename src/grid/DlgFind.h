#pragma once

// The find window: no caption, dragged by clicking anywhere on
// it. In find mode it is modeless and reused: "关键字:", "区分大小写",
// "全字匹配", "上一个", "下一个" (default) and "×". In filter mode it is
// shown modally with the keyword, "筛选" (accepts) and "×" (cancels).

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QLineEdit;

class CDlgFind : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Find, Filter };

    CDlgFind(Mode mode, QWidget *parent);

    Mode FindMode() const { return m_mode; }
    QString Keyword() const;
    bool CaseSensitive() const;
    bool WholeCell() const;
    // Moves the window so that its centre is over the centre of window.
    void CentreOver(const QWidget *window);
    // The find window's answer line: "找不到" after a search that found nothing.
    void ShowFound(bool found);
    QString AnswerText() const;

signals:
    // "下一个" (forward) or "上一个".
    void findRequested(bool forward);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Mode m_mode;
    QLineEdit *m_keyword = nullptr;
    QCheckBox *m_case = nullptr;
    QCheckBox *m_whole = nullptr;
    QLabel *m_answer = nullptr;
    QPoint m_dragOffset;
};
