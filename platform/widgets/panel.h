#pragma once
// A panel with a raised bevel one pixel wide and one line of text, centered both ways; a text
// wider than the panel is cut off at both sides. Its text is also its accessible name.
#include <QString>
#include <QWidget>

namespace platform {

class Panel : public QWidget {
    Q_OBJECT
  public:
    explicit Panel(QWidget* parent);

    const QString& text() const { return text_; }
    void setText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
};

} // namespace platform
