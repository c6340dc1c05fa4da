#pragma once
#include <QPushButton>

// Push button whose text is drawn turned by 90 degrees (reading downward), for narrow vertical
// places. The displayed text and the size hints come from `inner`, which is never shown.
class VPushButton : public QPushButton
{
    Q_OBJECT
  public:
    explicit VPushButton(QWidget *parent = nullptr);
    VPushButton(const QString &text, QWidget *parent = nullptr);

    QPushButton inner;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *e) override;
};
