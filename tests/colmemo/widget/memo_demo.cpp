// Paints a colored memo holding a reply with quotes, a keyword rule and a hot spot, and saves it
// as a PNG: memo_demo <file.png>. The picture in the README is made this way.
#include "colmemo/widget/color_memo.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: memo_demo <file.png>\n");
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(520, 250);
    TColorMemo memo(&window);
    memo.setGeometry(0, 0, 520, 250);
    memo.setFocusPolicy(Qt::NoFocus);
    memo.setFont(QFont("Times New Roman", 12));

    TColorRule& quotes = memo.ColorRules().Add();
    quotes.KeyDrawingType = dtBeginLineEnd;
    quotes.SetKeyLineEndLst({"> >;purple", ">"});
    TColorRule& keywords = memo.ColorRules().Add();
    keywords.KeyDrawingType = dtKeyShow;
    keywords.ZOrder = 1;
    keywords.SetKeywords({"Plovix;green", "Friday;#FF8000"});
    memo.HotSpot().Active = true;

    memo.Lines().Add("Hi Anna,");
    memo.Lines().Add("");
    memo.Lines().Add("> > Shall we meet on Friday?");
    memo.Lines().Add("> Yes, and bring the Plovix notes.");
    memo.Lines().Add("> They are on the wiki, see a > b below.");
    memo.Lines().Add("");
    memo.Lines().Add("Friday it is. The notes: \x1Ehttps://plovix.example/notes\x1F");
    memo.Lines().Add("(a > b: the quote rule finds a \">\" anywhere in a line)");
    // A selection inside a quote keeps the toolkit's look.
    memo.SetSelStart(static_cast<std::int32_t>(memo.Text().find("bring")));
    memo.SetSelLength(9);

    window.show();
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "memo_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
