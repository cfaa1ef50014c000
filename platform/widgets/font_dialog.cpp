#include "platform/widgets/font_dialog.h"

#include "platform/widgets/tcolor_qt.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

struct CharsetName {
    int charset;
    const char* name;
};

// The scripts a font's character set stands for, as font pickers name them.
constexpr CharsetName CharsetNames[] = {
    {0, "Western"},
    {1, "Default"},
    {2, "Symbol"},
    {77, "Mac"},
    {128, "Japanese"},
    {129, "Hangul"},
    {130, "Johab"},
    {134, "Chinese Simplified"},
    {136, "Chinese Traditional"},
    {161, "Greek"},
    {162, "Turkish"},
    {163, "Vietnamese"},
    {177, "Hebrew"},
    {178, "Arabic"},
    {186, "Baltic"},
    {204, "Cyrillic"},
    {222, "Thai"},
    {238, "Central European"},
    {255, "OEM/DOS"},
};

void fillCharsets(QComboBox& box, int current) {
    for (const CharsetName& entry : CharsetNames)
        box.addItem(QString::fromLatin1(entry.name), entry.charset);
    // A value that no script names (from a settings file) is offered as it is, so it survives.
    if (box.findData(current) < 0) box.addItem(QStringLiteral("Character set %1").arg(current), current);
    box.setCurrentIndex(box.findData(current));
}

// The toolkit's chooser keeps underline and strikeout in a group of check boxes.
QGroupBox* effectsGroup(QFontDialog& chooser) {
    for (QGroupBox* group : chooser.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty()) return group;
    return nullptr;
}

// The chooser lists only faces that are installed; a face that is not starts from the one the
// toolkit shows in its place.
QFont presentFace(QFont font) {
    if (!QFontDatabase::hasFamily(font.family())) font.setFamily(QFontInfo(font).family());
    return font;
}

} // namespace

FontDialog::FontDialog(const FontPicker& picker, QWidget* parent)
    : QDialog(parent), color_(picker.font.color) {
    setWindowTitle(QStringLiteral("Font"));

    chooser_ = new QFontDialog(this);
    chooser_->setObjectName(QStringLiteral("chooser"));
    // A dialog made a plain child: its keys would close it alone, so the outer dialog takes them.
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    chooser_->setCurrentFont(presentFace(picker.font.font));
    chooser_->installEventFilter(this);

    colorButton_ = new QPushButton(QStringLiteral("Pick..."));
    colorButton_->setObjectName(QStringLiteral("fontColor"));
    colorButton_->setAccessibleName(QStringLiteral("Font color"));
    colorButton_->setAutoDefault(false);
    connect(colorButton_, &QPushButton::clicked, this, &FontDialog::pickColor);
    showColor();

    charsetBox_ = new QComboBox;
    charsetBox_->setObjectName(QStringLiteral("charset"));
    fillCharsets(*charsetBox_, picker.font.charset & 0xFF);

    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("&Color:"), colorButton_);
    choices->addRow(QStringLiteral("Sc&ript:"), charsetBox_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addLayout(choices);
    layout->addWidget(buttons);

    if (!picker.showEffects) {
        if (QGroupBox* effects = effectsGroup(*chooser_)) {
            // Its room stays, or the sample beside it shrinks to nothing.
            QSizePolicy policy = effects->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            effects->setSizePolicy(policy);
            effects->hide();
        }
        choices->setRowVisible(colorButton_, false);
    }
}

FontRecord FontDialog::record() const {
    return {chooser_->currentFont(), color_, charsetBox_->currentData().toInt()};
}

bool FontDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chooser_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cancel)) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FontDialog::pickColor() {
    const QColor picked = QColorDialog::getColor(ToQColor(color_), this, QStringLiteral("Font color"),
                                                 QColorDialog::DontUseNativeDialog);
    if (!picked.isValid()) return;
    color_ = FromQColor(picked);
    showColor();
}

void FontDialog::showColor() {
    QPixmap swatch(28, 14);
    swatch.fill(ToQColor(color_));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setIconSize(swatch.size());
}

} // namespace platform
