#pragma once
#include <QLabel>

// Label whose text is drawn turned by 90 degrees, reading downward.
class VLabel : public QLabel
{
    Q_OBJECT
  public:
    explicit VLabel(QWidget *parent = nullptr);
    VLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *e) override;
};
