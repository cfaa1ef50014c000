#pragma once
// The colored memo's canvas: the font, colors and style in which the colored pass and OnDrawKey
// handlers draw, over the painter of the paint in progress. The toolkit draws only inside a paint,
// so outside one the canvas is unbound and its drawing does nothing.
#include "platform/codepage/codepage.h"
#include "platform/core/tcolor.h"

#include <QFont>
#include <QPainter>

#include <string_view>

class TMemoCanvas {
  public:
    // Texts are 8-bit in codePage, which must outlive the canvas.
    explicit TMemoCanvas(const platform::CodePage& codePage) : codePage_(&codePage) {}
    TMemoCanvas(const TMemoCanvas&) = delete;
    TMemoCanvas& operator=(const TMemoCanvas&) = delete;

    QFont Font;                      // the style (underline) is the font's
    TColor FontColor = clWindowText; // of the glyphs
    TColor BrushColor = clWindow;    // of the cells behind them

    bool IsBound() const { return painter_ != nullptr; }
    // The painter of the paint in progress; null while unbound.
    QPainter* Painter() const { return painter_; }

    // Draws Text with its top-left corner at (X, Y), opaquely: the cells are first filled with
    // BrushColor. Does nothing while unbound.
    void TextOut(qreal X, qreal Y, std::string_view Text);
    // The width of Text in Font.
    qreal TextWidth(std::string_view Text) const;

  private:
    friend class CanvasBinding;
    const platform::CodePage* codePage_;
    QPainter* painter_ = nullptr;
};

// Binds a canvas to a painter for the life of the binding, so that a pass that ends with an error
// still leaves the canvas unbound.
class CanvasBinding {
  public:
    CanvasBinding(TMemoCanvas& canvas, QPainter& painter) : canvas_(canvas) { canvas_.painter_ = &painter; }
    ~CanvasBinding() { canvas_.painter_ = nullptr; }
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;

  private:
    TMemoCanvas& canvas_;
};
