#pragma once
// The font picker's dialog: the toolkit's font chooser (face, style, size, underline, strikeout)
// with the font color and the character set beside it, which the toolkit's chooser does not offer.
#include "platform/widgets/font_picker.h"

#include <QDialog>

class QComboBox;
class QFontDialog;
class QPushButton;

namespace platform {

class FontDialog : public QDialog {
    Q_OBJECT
  public:
    FontDialog(const FontPicker& picker, QWidget* parent);

    // The font as the dialog shows it now.
    FontRecord record() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pickColor();
    void showColor();

    QFontDialog* chooser_;
    QPushButton* colorButton_;
    QComboBox* charsetBox_;
    TColor color_;
};

} // namespace platform
